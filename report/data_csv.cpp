#include "report/data_csv.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "model/model_text.h"
#include "platform/cp437.h"
#include "ui/strings.h"

namespace pn {
namespace {

// A field as RFC 4180 writes it: quoted when it holds a comma, a quote, a line
// end or blanks at either end, its quotes doubled.
std::string Field(std::string_view text) {
  const bool quoted = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                      (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quoted) return std::string(text);
  std::string field = "\"";
  for (const char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

// A text of the model (UTF-8): never a formula to a spreadsheet.
std::string TextField(std::string text) {
  if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
    text.insert(0, 1, '\'');
  return Field(text);
}

std::string NameText(std::string_view name) { return Cp437TextUtf8(TrimTrailingBlanks(name)); }

void WriteRow(std::ostream& out, const std::vector<std::string>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) out << (i == 0 ? "" : ",") << fields[i];
  out << "\r\n";
}

}  // namespace

void writeDataCsv(const Model& model, const ChoiceSet& choices, std::ostream& out) {
  struct Column {
    const Factor* factor;
    bool ranged;
  };
  std::vector<Column> columns;
  std::vector<std::string> header{"Choice"};
  for (const Factor* factor = model.factors; factor != nullptr; factor = factor->next) {
    bool ranged = false;
    for (const Choice* c = choices.choices; c != nullptr && !ranged; c = c->next) {
      const DataCell* cell = FindCell(*c, factor->code);
      ranged = cell != nullptr && cell->low != cell->high;
    }
    columns.push_back({factor, ranged});
    const std::string name = NameText(factor->name.view());
    if (!ranged) {
      header.push_back(TextField(name));
    } else {
      header.push_back(TextField(name + " low"));
      header.push_back(TextField(name + " high"));
    }
  }
  WriteRow(out, header);
  for (const Choice* choice = choices.choices; choice != nullptr; choice = choice->next) {
    std::vector<std::string> row{TextField(NameText(choice->name.view()))};
    for (const Column& column : columns) {
      const DataCell* cell = FindCell(*choice, column.factor->code);
      auto value = [&](float end) {
        return cell == nullptr ? std::string() : Field(ValueEndText(column.factor->type, end));
      };
      row.push_back(value(cell != nullptr ? cell->low : 0.0f));
      if (column.ranged) row.push_back(value(cell != nullptr ? cell->high : 0.0f));
    }
    WriteRow(out, row);
  }
}

}  // namespace pn
