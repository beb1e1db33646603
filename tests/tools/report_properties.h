// What the JSON record must hold against the plain-text record of the same
// model: it parses, and every number, name and finding in it is the one the
// text shows. Numbers are compared as the program reads them: a JSON number
// read as a 32-bit real equals the text's, and a score shows in the text as
// that real rounded to one decimal. The tables of the text are cut into
// cells by their rule lines.
#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "ui/strings.h"

namespace pn::test {

class ReportAgreement {
 public:
  // Empty when the JSON parses and agrees with the text; else the first
  // disagreement.
  static std::string Check(const std::string& json, const std::string& text) {
    ReportAgreement check(text);
    try {
      check.json_ = nlohmann::ordered_json::parse(json);
      check.Compare();
    } catch (const std::exception& failure) { return failure.what(); }
    return {};
  }

 private:
  using Json = nlohmann::ordered_json;
  using Row = std::vector<std::string>;

  struct Disagreement : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  explicit ReportAgreement(const std::string& text) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines_.push_back(line);
  }

  [[noreturn]] static void Fail(const std::string& what) { throw Disagreement(what); }
  static void Expect(bool holds, const std::string& what) {
    if (!holds) Fail(what);
  }

  // The glyph columns of a UTF-8 line as byte offsets: offsets[i] is where
  // column i starts.
  static std::vector<std::size_t> ColumnOffsets(const std::string& line) {
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) offsets.push_back(i);
    }
    offsets.push_back(line.size());
    return offsets;
  }

  // The line after the heading `name` and its rule of '='.
  std::size_t AfterHeading(std::string_view name) const {
    for (std::size_t i = 0; i + 1 < lines_.size(); ++i) {
      if (lines_[i] == name && lines_[i + 1] == std::string(name.size(), '=')) return i + 2;
    }
    Fail("no heading " + std::string(name));
  }

  // The table whose heading row is at `at`, of `count` rows (heading row left
  // out: a row of empty cells is an empty line), each cut at the columns of
  // the rule line under the heading row. `at` moves past the table, to the
  // empty line after it.
  std::vector<Row> TableAt(std::size_t& at, std::size_t count) const {
    Expect(at + 1 < lines_.size(), "a table cut short");
    const std::string& rule = lines_[at + 1];
    std::vector<std::pair<std::size_t, std::size_t>> columns;  // first column, width
    for (std::size_t i = 0; i < rule.size();) {
      if (rule[i] != '-') {
        ++i;
        continue;
      }
      const std::size_t start = i;
      while (i < rule.size() && rule[i] == '-') ++i;
      columns.emplace_back(start, i - start);
    }
    Expect(!columns.empty(), "a table without its rule line");
    std::vector<Row> rows;
    for (at += 2; rows.size() < count; ++at) {
      Expect(at < lines_.size(), "a table cut short");
      const std::vector<std::size_t> offsets = ColumnOffsets(lines_[at]);
      const std::size_t glyphs = offsets.size() - 1;
      Row row;
      for (auto [start, width] : columns) {
        const std::size_t from = offsets[std::min(start, glyphs)];
        const std::size_t to = offsets[std::min(start + width, glyphs)];
        std::string cell = lines_[at].substr(from, to - from);
        cell.erase(cell.find_last_not_of(' ') + 1);
        row.push_back(cell);
      }
      rows.push_back(row);
    }
    Expect(at < lines_.size() && lines_[at].empty(), "a table of more rows than JSON holds");
    return rows;
  }

  static std::string ScoreOf(const Json& value) {
    if (value.is_null()) return "?";
    Expect(value.is_number(), "not a number: " + value.dump());
    Text<32> text;
    if (!FormatFixed(static_cast<float>(value.get<double>()), 1, text)) return "?";
    return std::string(text.view());
  }
  // A number of the text and a JSON number read as the same 32-bit real ("?"
  // and null for what is no number). The sign of a zero is not compared: a
  // JSON reader may drop it.
  static void ExpectNumber(const std::string& cell, const Json& value, const std::string& what) {
    float read = 0.0f;
    const bool same = cell == "?" ? value.is_null()
                                  : value.is_number() && TextToReal(cell, read) &&
                                        read == static_cast<float>(value.get<double>());
    Expect(same, what + ": the text has " + cell + ", JSON " + value.dump());
  }

  void Compare() {
    const Json& factors = json_.at("factors");
    std::size_t at = AfterHeading("Factors");
    const std::vector<Row> factorRows = TableAt(at, factors.size());
    for (std::size_t i = 0; i < factors.size(); ++i) {
      const Json& f = factors[i];
      const Row& row = factorRows[i];
      Expect(row[0] == f.at("code").get<std::string>(), "factor code " + row[0]);
      Expect(row[1] == f.at("name").get<std::string>(), "factor name " + row[1]);
      ExpectNumber(row[2], f.at("importance"), "importance of " + row[1]);
      Expect(row[3] == (f.at("type").is_null() ? "?" : f.at("type").get<std::string>()),
             "factor type " + row[3]);
      Expect(row[4] == f.at("limits").get<std::string>(), "limits " + row[4]);
      if (f.contains("optimal")) ExpectNumber(row[5], f.at("optimal"), "optimal of " + row[1]);
      else Expect(row[5].empty(), "an optimal value JSON lacks");
    }

    const Json& choices = json_.at("choices");
    at = AfterHeading("Data");
    const std::vector<Row> dataRows = TableAt(at, choices.size());
    for (std::size_t c = 0; c < choices.size(); ++c) {
      const Json& values = choices[c].at("values");
      Expect(dataRows[c][0] == choices[c].at("name").get<std::string>(),
             "choice name " + dataRows[c][0]);
      std::size_t v = 0;
      for (std::size_t f = 0; f < factors.size(); ++f) {
        const std::string& cell = dataRows[c][f + 1];
        if (cell == "-") continue;
        Expect(v < values.size(), "a value JSON lacks: " + cell);
        const Json& value = values[v++];
        Expect(value.at("factor") == factors[f].at("code"), "a value of another factor");
        Expect(cell == value.at("text").get<std::string>(), "value " + cell);
        const Json& typeName = factors[f].at("type");
        const std::string type = typeName.is_null() ? "" : typeName.get<std::string>();
        if (type == "HV" || type == "LV" || type == "OV") {
          const std::size_t to = cell.find(" to ");
          ExpectNumber(cell.substr(0, to), value.at("low"), "low end of " + cell);
          ExpectNumber(to == std::string::npos ? cell : cell.substr(to + 4), value.at("high"),
                       "high end of " + cell);
        }
      }
      Expect(v == values.size(), "a value the text lacks");
    }

    const Json& ranking = json_.at("ranking");
    at = AfterHeading("Ranking");
    const std::vector<Row> rankRows = TableAt(at, ranking.size());
    for (std::size_t r = 0; r < ranking.size(); ++r) {
      const Json& entry = ranking[r];
      const Row& row = rankRows[r];
      Expect(row[0] == std::to_string(r + 1) && row[1] == entry.at("choice").get<std::string>(),
             "rank " + row[0] + " " + row[1]);
      Expect(row[2] == ScoreOf(entry.at("high")), "high score " + row[2]);
      Expect(row[3] == ScoreOf(entry.at("average")), "average score " + row[3]);
      Expect(row[4] == ScoreOf(entry.at("low")), "low score " + row[4]);
      Expect((row[5] == "yes") == entry.at("eliminated").get<bool>(), "eliminated " + row[1]);
    }
    const std::string leader =
        json_.at("leader").is_null() ? "no choice" : json_.at("leader").get<std::string>();
    Expect(at + 1 < lines_.size() &&
               lines_[at + 1] == "  Leader (the highest high score not eliminated): " + leader,
           "the leader");

    at = AfterHeading("Breakdown by factor");
    for (const Json& entry : ranking) {
      Expect(at + 1 < lines_.size() && lines_[at].empty(), "a breakdown cut short");
      Expect(lines_[at + 1] == entry.at("choice").get<std::string>(),
             "breakdown of " + lines_[at + 1]);
      at += 2;
      const std::vector<Row> rows = TableAt(at, factors.size());
      const Json& points = entry.at("breakdown");
      std::size_t p = 0;
      for (std::size_t f = 0; f < factors.size(); ++f) {
        if (rows[f][1] == "no data") continue;
        Expect(p < points.size() && points[p].at("factor") == factors[f].at("code"),
               "points JSON lacks");
        Expect(rows[f][1] == ScoreOf(points[p].at("high")) &&
                   rows[f][2] == ScoreOf(points[p].at("low")),
               "points " + rows[f][1] + " " + rows[f][2]);
        ++p;
      }
      Expect(p == points.size(), "points the text lacks");
    }

    at = AfterHeading("Eliminated choices");
    for (const Json& entry : ranking) {
      if (!entry.at("eliminated").get<bool>()) continue;
      std::string by;
      for (const Json& name : entry.at("eliminatedBy"))
        by += (by.empty() ? "" : ", ") + name.get<std::string>();
      Expect(at < lines_.size() && lines_[at++] == "  " + entry.at("choice").get<std::string>() +
                                                       ": eliminated by " + by,
             "the eliminations of " + entry.at("choice").get<std::string>());
    }

    at = AfterHeading("Advice");
    for (const Json& line : json_.at("advice")) {
      Expect(at < lines_.size() && lines_[at++] == line.get<std::string>(), "advice line");
    }

    const Json& sensitivity = json_.at("weightSensitivity");
    Expect(sensitivity.size() == factors.size(), "a weight sensitivity for each factor");
    at = AfterHeading("Weight sensitivity");
    for (std::size_t i = 0; i < sensitivity.size(); ++i) {
      const Json& item = sensitivity[i];
      Expect(item.at("factor") == factors[i].at("code"), "sensitivity of another factor");
      std::string finding;
      if (!item.at("raisedTo").is_null()) {
        finding = "raised to " + std::to_string(item.at("raisedTo").get<int>()) + ", " +
                  item.at("leaderRaised").get<std::string>() + " leads";
      }
      if (!item.at("loweredTo").is_null()) {
        finding += (finding.empty() ? "" : "; ") + std::string("lowered to ") +
                   std::to_string(item.at("loweredTo").get<int>()) + ", " +
                   item.at("leaderLowered").get<std::string>() + " leads";
      }
      if (finding.empty()) finding = "no importance from 0 to 100 changes the leader";
      const std::string expected = "  " + factors[i].at("name").get<std::string>() +
                                   " (importance " + factorRows[i][2] + "): " + finding;
      Expect(at < lines_.size() && lines_[at++] == expected, "weight sensitivity: " + expected);
    }
  }

  std::vector<std::string> lines_;
  Json json_;
};

}  // namespace pn::test
