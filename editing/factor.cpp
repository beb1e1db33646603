#include "editing/factor.h"

#include <array>

#include "platform/memory.h"
#include "ui/screen.h"

namespace pn {

// --- Factor types -----------------------------------------------------------

namespace {

constexpr std::array<std::string_view, kHighestFactorType + 1> kTypeCodes = {
    "---", "HV ", "LV ", "OV ", "R  ", "S1\x18", "S1\x19", "S2\x18", "S2\x19", "YN ", "NY "};

constexpr std::uint8_t Value(FactorType type) { return static_cast<std::uint8_t>(type); }

bool InRange(FactorType type, FactorType first, FactorType last) {
  return Value(type) >= Value(first) && Value(type) <= Value(last);
}

// Where the first two characters of a type text start in kTypeTexts.
std::size_t TypeTextPosition(std::string_view text) {
  text = text.substr(0, 2);
  if (text.empty()) return std::string_view::npos;
  return kTypeTexts.find(text);
}

void SetLimits(Factor& factor, float maximum, float minimum) {
  factor.maxLimit = maximum;
  factor.minLimit = minimum;
}

}  // namespace

std::string_view FactorTypeCode(FactorType type) {
  return Value(type) <= kHighestFactorType ? kTypeCodes[Value(type)] : kTypeCodes[0];
}

void WriteFactorTypeCode(int column, int row, FactorType type) {
  WriteAt(column, row, FactorTypeCode(type));
}

bool IsNumberType(FactorType type) { return InRange(type, FactorType::HV, FactorType::OV); }
bool IsScaleType(FactorType type) { return InRange(type, FactorType::S1Hi, FactorType::S2Lo); }
bool IsYesNoType(FactorType type) { return InRange(type, FactorType::YN, FactorType::NY); }

FactorType NextFactorType(FactorType type) {
  switch (type) {
    case FactorType::HV: return FactorType::LV;
    case FactorType::LV: return FactorType::OV;
    case FactorType::OV: return FactorType::S1Hi;  // R is never offered
    case FactorType::S1Hi: return FactorType::S1Lo;
    case FactorType::S1Lo: return FactorType::S2Hi;
    case FactorType::S2Hi: return FactorType::S2Lo;
    case FactorType::S2Lo: return FactorType::YN;
    case FactorType::YN: return FactorType::NY;
    default: return FactorType::HV;
  }
}

void ApplyTypeDefaults(Factor& factor) {
  auto zeroOrOne = [](float limit) { return limit == 0.0f || limit == 1.0f; };
  switch (factor.type) {
    case FactorType::S1Hi:
    case FactorType::S1Lo:
      SetLimits(factor, 3.0f, 1.0f);
      factor.limited = 1;
      break;
    case FactorType::S2Hi:
    case FactorType::S2Lo:
      SetLimits(factor, 5.0f, 1.0f);
      factor.limited = 1;
      break;
    case FactorType::YN:
    case FactorType::NY:
      if (!zeroOrOne(factor.maxLimit)) factor.maxLimit = 1.0f;
      if (!zeroOrOne(factor.minLimit)) factor.minLimit = 0.0f;
      factor.limited = 1;
      break;
    default:
      if (factor.maxLimit == 0.0f && factor.minLimit == 0.0f) factor.limited = 0;
      break;
  }
}

void CycleFactorType(Factor& factor) {
  factor.limited = 0;
  SetLimits(factor, 100.0f, 0.0f);
  factor.type = NextFactorType(factor.type);
  ApplyTypeDefaults(factor);
}

bool IsValidTypeText(std::string_view text) {
  return TypeTextPosition(text) != std::string_view::npos;
}

void TypeTextOf(const Factor& factor, Text<10>& typeText, char& answer) {
  const bool equalLimits = factor.maxLimit == factor.minLimit;
  std::string_view text;
  switch (factor.type) {
    case FactorType::HV:
      text = "HV ";
      answer = 'Y';
      break;
    case FactorType::LV:
      text = "LV ";
      answer = 'N';
      break;
    case FactorType::OV:
      text = "OV ";
      answer = '-';
      break;
    case FactorType::S1Hi:
      text = "S1 ";
      answer = 'Y';
      break;
    case FactorType::S1Lo:
      text = "S1 ";
      answer = 'N';
      break;
    case FactorType::S2Hi:
      text = "S2 ";
      answer = 'Y';
      break;
    case FactorType::S2Lo:
      text = "S2 ";
      answer = 'N';
      break;
    case FactorType::YN:
      text = "YN ";
      answer = equalLimits ? 'Y' : 'N';
      break;
    case FactorType::NY:
      text = "NY ";
      answer = equalLimits ? 'Y' : 'N';
      break;
    case FactorType::R: text = "R  "; break;
    default: text = ""; break;
  }
  Assign(text, typeText);
}

void ApplyTypeText(Factor& factor, std::string_view typeText, char answer) {
  const bool yes = answer == 'Y';
  switch (TypeTextPosition(typeText)) {
    case 0: factor.type = FactorType::HV; break;
    case 3: factor.type = FactorType::LV; break;
    case 6: factor.type = FactorType::OV; break;
    case 9: factor.type = yes ? FactorType::S1Hi : FactorType::S1Lo; break;
    case 12: factor.type = yes ? FactorType::S2Hi : FactorType::S2Lo; break;
    case 15:
      factor.type = FactorType::YN;
      SetLimits(factor, 1.0f, yes ? 1.0f : 0.0f);
      break;
    case 18:
      factor.type = FactorType::NY;
      SetLimits(factor, yes ? 0.0f : 1.0f, 0.0f);
      break;
    default: factor.type = FactorType::None; break;
  }
}

// --- Factor codes and the list of factors ---------------------------------------

namespace {

bool IsBlankName(std::string_view name) {
  return name.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace

bool NewFactorCode(Code& code) { return NewCode(OpenModel().factors, 'a', code); }

void DeleteFactor(Factor* factor) {
  if (factor == nullptr) return;
  // Every value of the factor goes (a choice should hold one, but a file may
  // hold more, and a later factor could take over this code).
  for (Choice* choice = OpenChoices().choices; choice != nullptr; choice = choice->next) {
    for (DataCell** link = &choice->cells; *link != nullptr;) {
      DataCell* cell = *link;
      if (CodeKey(cell->factorCode) == CodeKey(factor->code)) {
        *link = cell->next;
        DeleteRecord(cell);
      } else {
        link = &cell->next;
      }
    }
  }
  for (Factor** link = &OpenModel().factors; *link != nullptr; link = &(*link)->next) {
    if (*link == factor) {
      *link = factor->next;
      DeleteRecord(factor);
      return;
    }
  }
}

void PurgeUnnamedFactors() {
  for (Factor* factor = OpenModel().factors; factor != nullptr;) {
    Factor* next = factor->next;
    if (IsBlankName(factor->name.view())) DeleteFactor(factor);
    factor = next;
  }
}

void SortFactorsByImportance() {
  for (Factor* p = OpenModel().factors; p != nullptr; p = p->next) {
    for (Factor* q = p->next; q != nullptr; q = q->next) {
      if (q->importance > p->importance) {
        Factor* pNext = p->next;
        Factor* qNext = q->next;
        std::swap(*p, *q);
        p->next = pNext;
        q->next = qNext;
      }
    }
  }
}

}  // namespace pn
