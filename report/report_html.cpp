// The decision record as one self-contained web page: inline CSS and SVG, no
// script, nothing fetched. Bars are SVG so they print without the browser's
// "background graphics" setting; every meaning a colour carries is carried by
// lightness or a pattern as well, so a grey-scale print reads the same.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <ostream>
#include <string_view>

#include "evaluation/compare.h"
#include "evaluation/robustness.h"
#include "model/model_text.h"
#include "report/report_record.h"

namespace pn::report {
namespace {

constexpr std::size_t kTopChoices = 3;
// Columns of factors per data table, so that a table fits a printed page.
constexpr std::size_t kFactorsPerDataTable = 8;
// Fills of the factors' segments; a model with more factors repeats them, and
// the segments carry their factor's code.
constexpr std::size_t kFactorFills = 8;
// A segment narrower than this (percent of the bar) is too narrow for its code.
constexpr double kLabelledSegment = 3.5;

constexpr std::string_view kStyle = R"css(
:root { --ink: #1b1b1b; --muted: #5a5a5a; --rule: #c8c8c8; --track: #f1f1f1;
  --sure: #1e6b2e; --unsure: #9fd4a3; --band: #1f4e8c; }
* { box-sizing: border-box; }
html { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
body { margin: 0 auto; padding: 1.5rem; max-width: 62rem; color: var(--ink); background: #fff;
  font: 15px/1.45 "DejaVu Sans", "Liberation Sans", Arial, sans-serif; }
h1 { font-size: 1.7rem; margin: 0 0 .2rem; overflow-wrap: anywhere; }
h2 { font-size: 1.2rem; margin: 2rem 0 .5rem; padding-bottom: .2rem; border-bottom: 2px solid var(--ink); }
p { margin: .4rem 0; }
.meta, .note, .legend { color: var(--muted); font-size: .9rem; }
.goal { margin: .8rem 0 0; padding: .5rem .9rem; border-left: 4px solid var(--rule);
  white-space: pre-wrap; overflow-wrap: anywhere; }
table { border-collapse: collapse; width: 100%; margin: .4rem 0; }
th, td { padding: .2rem .45rem; text-align: left; vertical-align: middle; overflow-wrap: anywhere; }
thead th { font-size: .85rem; color: var(--muted); font-weight: 600; border-bottom: 1px solid var(--ink); }
tbody tr { border-bottom: 1px solid var(--rule); }
.num { text-align: right; white-space: nowrap; font-variant-numeric: tabular-nums; }
.chart td.bar, .chart th.bar { width: 48%; padding-left: .2rem; padding-right: .8rem; }
.chart svg { display: block; width: 100%; overflow: visible; }
svg.axis { height: 1.1rem; font-size: 10px; fill: var(--muted); }
.track { fill: var(--track); stroke: #9a9a9a; stroke-width: .5px; }
.grid { stroke: #d4d4d4; stroke-width: 1px; }
.low { fill: var(--sure); }
.high { fill: var(--unsure); }
.eliminated .low { fill: url(#out-sure); }
.eliminated .high { fill: url(#out-unsure); }
.eliminated .name, .eliminated .num { color: #777; }
.why { display: block; font-size: .82rem; font-style: italic; }
.leader { font-weight: 700; }
.seg { stroke: #fff; stroke-width: 1px; }
.code { font-size: 10px; font-weight: 700; fill: #000; stroke: #fff; stroke-width: 3px;
  paint-order: stroke; }
.swatch { width: 1.6rem; }
.swatch svg { width: 1.4rem; height: .9rem; display: block; }
.other { fill: url(#other); }
.first { fill: #08306b; }
.second { fill: #3f73b8; }
.third { fill: #9dbde6; }
.lower { fill: url(#lower); }
.out { fill: url(#out-sure); }
.band { fill: var(--band); }
.mark { stroke: #000; stroke-width: 2px; }
.mark-dot { fill: #fff; stroke: #000; stroke-width: 2px; }
.key-item { display: inline-block; white-space: nowrap; margin-right: 1.1rem; }
.key { display: inline-block; vertical-align: -.15rem; margin-right: .3rem; }
pre.advice { margin: .4rem 0; padding: .7rem .9rem; background: #fbfaf3; border: 1px solid var(--rule);
  font: 13px/1.4 "DejaVu Sans Mono", "Liberation Mono", monospace; white-space: pre-wrap;
  overflow-wrap: anywhere; }
.data th:first-child, .data td:first-child { width: 12rem; }
.data th, .factors th { min-width: 4.5rem; }
@page { margin: 15mm; }
@media print {
  body { max-width: none; padding: 0; font-size: 9.5pt; }
  h1 { font-size: 16pt; }
  h2 { font-size: 12pt; margin-top: 1.2rem; break-after: avoid; }
  tr, pre.advice, .goal { break-inside: avoid; }
  thead { display: table-header-group; }
  pre.advice { font-size: 8.5pt; background: none; }
}
)css";

// The fills, defined once for every chart of the page.
constexpr std::string_view kPatterns =
    R"svg(<svg class="defs" width="0" height="0" aria-hidden="true" style="position:absolute">
<defs>
<pattern id="out-sure" width="6" height="6" patternUnits="userSpaceOnUse" patternTransform="rotate(45)"><rect width="6" height="6" fill="#6e6e6e"/><line x1="0" y1="0" x2="0" y2="6" stroke="#d6d6d6" stroke-width="2"/></pattern>
<pattern id="out-unsure" width="6" height="6" patternUnits="userSpaceOnUse" patternTransform="rotate(45)"><rect width="6" height="6" fill="#d2d2d2"/><line x1="0" y1="0" x2="0" y2="6" stroke="#8c8c8c" stroke-width="1.2"/></pattern>
<pattern id="other" width="7" height="7" patternUnits="userSpaceOnUse" patternTransform="rotate(-45)"><rect width="7" height="7" fill="#e4e4e4"/><line x1="0" y1="0" x2="0" y2="7" stroke="#9a9a9a" stroke-width="1.5"/></pattern>
<pattern id="lower" width="5" height="5" patternUnits="userSpaceOnUse"><rect width="5" height="5" fill="#f7f9fc"/><circle cx="2.5" cy="2.5" r=".9" fill="#7d8ea8"/></pattern>
<pattern id="f0" width="8" height="8" patternUnits="userSpaceOnUse"><rect width="8" height="8" fill="#e69f00"/></pattern>
<pattern id="f1" width="6" height="6" patternUnits="userSpaceOnUse" patternTransform="rotate(45)"><rect width="6" height="6" fill="#56b4e9"/><line x1="0" y1="0" x2="0" y2="6" stroke="#1d5f86" stroke-width="2"/></pattern>
<pattern id="f2" width="6" height="6" patternUnits="userSpaceOnUse"><rect width="6" height="6" fill="#009e73"/><circle cx="3" cy="3" r="1.3" fill="#e9fff6"/></pattern>
<pattern id="f3" width="8" height="8" patternUnits="userSpaceOnUse"><rect width="8" height="8" fill="#f0e442"/><path d="M0 0L8 8M8 0L0 8" stroke="#6b6300" stroke-width="1"/></pattern>
<pattern id="f4" width="5" height="5" patternUnits="userSpaceOnUse"><rect width="5" height="5" fill="#0072b2"/><line x1="0" y1="2.5" x2="5" y2="2.5" stroke="#bfe3ff" stroke-width="1.4"/></pattern>
<pattern id="f5" width="5" height="5" patternUnits="userSpaceOnUse"><rect width="5" height="5" fill="#d55e00"/><line x1="2.5" y1="0" x2="2.5" y2="5" stroke="#ffd9bf" stroke-width="1.4"/></pattern>
<pattern id="f6" width="6" height="6" patternUnits="userSpaceOnUse" patternTransform="rotate(-45)"><rect width="6" height="6" fill="#cc79a7"/><line x1="0" y1="0" x2="0" y2="6" stroke="#5c1f42" stroke-width="2"/></pattern>
<pattern id="f7" width="8" height="8" patternUnits="userSpaceOnUse"><rect width="8" height="8" fill="#3a3a3a"/><path d="M0 4H8M4 0V8" stroke="#bdbdbd" stroke-width="1"/></pattern>
</defs>
</svg>
)svg";

// Text for an element or an attribute value.
std::string Escaped(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&#39;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

// A length along a chart, in percent of its width, to a hundredth.
std::string Percent(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, std::round(value * 100) / 100,
                                 std::chars_format::fixed, 2);
  return std::string(text, end.ptr) + "%";
}

std::string WholeText(double value) { return std::to_string(static_cast<long long>(value)); }

// A score on the 0 to 100 scale of a bar, as the evaluation screen clips it.
double OnScale(float score) {
  if (!(score > 0.0f)) return 0.0;
  return std::min(static_cast<double>(score), 100.0);
}

// Today, or the day SOURCE_DATE_EPOCH names (seconds since 1970, UTC), so that
// a page can be made again byte for byte.
std::string ReportDate() {
  std::tm day{};
  bool known = false;
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && *epoch != '\0') {
    long long seconds = 0;
    const std::string_view text(epoch);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    const std::time_t time = static_cast<std::time_t>(seconds);
    known = error == std::errc() && end == text.data() + text.size() && seconds >= 0 &&
            gmtime_r(&time, &day) != nullptr;
  }
  if (!known) {
    const std::time_t now = std::time(nullptr);
    if (localtime_r(&now, &day) == nullptr) return "";
  }
  char text[16];
  return std::string(text, std::strftime(text, sizeof text, "%Y-%m-%d", &day));
}

void WriteAxis(std::ostream& out, double from, double to, std::string_view unit = "") {
  out << "<svg class=\"axis\" aria-hidden=\"true\">";
  const double span = to - from;
  const double step = span > 150 ? 50 : 25;
  for (double tick = std::ceil(from / step) * step; tick <= to; tick += step) {
    const double at = (tick - from) / span * 100;
    const char* anchor = at < 1 ? "start" : at > 99 ? "end" : "middle";
    out << "<text x=\"" << Percent(at) << "\" y=\"12\" text-anchor=\"" << anchor << "\">"
        << WholeText(tick) << unit << "</text>";
  }
  out << "</svg>";
}

// The track of a bar, with grid lines at the axis' quarters.
void WriteTrack(std::ostream& out, int height) {
  out << "<rect class=\"track\" x=\"0\" y=\"0\" width=\"100%\" height=\"" << height << "\"/>";
  for (const char* at : {"25%", "50%", "75%"}) {
    out << "<line class=\"grid\" x1=\"" << at << "\" x2=\"" << at << "\" y1=\"0\" y2=\"" << height
        << "\"/>";
  }
}

std::string FactorNames(const std::vector<const Factor*>& factors) {
  std::string names;
  for (const Factor* factor : factors) {
    names += (names.empty() ? "" : ", ") + FactorName(*factor);
  }
  return names;
}

// One entry of a chart's key: a swatch and what it stands for, kept together.
void WriteKey(std::ostream& out, std::string_view swatch, std::string_view meaning) {
  out << "<span class=\"key-item\"><svg class=\"key\" width=\"22\" height=\"12\" "
         "aria-hidden=\"true\">"
      << swatch << "</svg>" << meaning << "</span>";
}

void WriteHeader(const Record& record, std::ostream& out) {
  const std::string title = Trimmed(record.model->title.view());
  out << "<header>\n<h1>" << Escaped(title.empty() ? "Decision record" : title) << "</h1>\n";
  out << "<p class=\"meta\">Model " << Escaped(Trimmed(record.model->name.view()))
      << " &middot; decision record of <time>" << Escaped(ReportDate()) << "</time></p>\n";
  std::string goal;
  for (const GoalLine* line = record.model->goalLines; line != nullptr; line = line->next) {
    goal += (goal.empty() ? "" : "\n") + Escaped(Shown(line->text.view()));
  }
  if (!goal.empty()) out << "<p class=\"goal\">" << goal << "</p>\n";
  out << "</header>\n";
}

void WriteRanking(const Record& record, std::ostream& out) {
  out << "<section id=\"ranking\">\n<h2>Ranking</h2>\n";
  if (record.ranking.empty()) {
    out << "<p>The model has no choices.</p>\n</section>\n";
    return;
  }
  out << "<p>Leader (the highest high score not eliminated): <strong class=\"leader\">"
      << Escaped(ChoiceName(record.leader)) << "</strong></p>\n";
  out << "<table class=\"chart ranking\">\n<thead><tr><th class=\"num\">Rank</th><th>Choice</th>"
         "<th class=\"num\">Low</th><th class=\"num\">High</th><th class=\"bar\">";
  WriteAxis(out, 0, 100);
  out << "</th></tr></thead>\n<tbody>\n";
  int rank = 0;
  for (const RankedChoice& entry : record.ranking) {
    const std::string name = ChoiceName(entry.choice);
    out << "<tr class=\"choice" << (entry.eliminated ? " eliminated" : "")
        << "\"><td class=\"num\">" << ++rank << "</td><td class=\"name\">" << Escaped(name);
    if (entry.eliminated) {
      out << "<span class=\"why\">eliminated by "
          << Escaped(FactorNames(EliminatingFactors(record, *entry.choice))) << "</span>";
    }
    out << "</td><td class=\"num\">" << Score(entry.low) << "</td><td class=\"num\">"
        << Score(entry.high) << "</td><td class=\"bar\">";
    // As on the evaluation screen: solid to the low score, light on to the
    // high score, nothing for a high score not above 0.
    const double high = OnScale(entry.high);
    const double low = std::min(OnScale(entry.low), high);
    out << "<svg height=\"16\" role=\"img\" aria-label=\""
        << Escaped(name + ": low " + Score(entry.low) + ", high " + Score(entry.high) +
                   (entry.eliminated ? ", eliminated" : ""))
        << "\">";
    WriteTrack(out, 16);
    out << "<rect class=\"low\" x=\"0\" y=\"2\" width=\"" << Percent(low)
        << "\" height=\"12\"/><rect class=\"high\" x=\"" << Percent(low) << "\" y=\"2\" width=\""
        << Percent(high - low) << "\" height=\"12\"/></svg></td></tr>\n";
  }
  out << "</tbody>\n</table>\n";
  out << "<p class=\"legend\">";
  WriteKey(out, "<rect class=\"low\" width=\"22\" height=\"12\"/>",
           "solid: the low score, from the unfavourable end of each range");
  WriteKey(out, "<rect class=\"high\" width=\"22\" height=\"12\"/>",
           "light: on to the high score (the uncertainty)");
  WriteKey(out,
           "<rect fill=\"url(#out-sure)\" width=\"11\" height=\"12\"/><rect x=\"11\" "
           "fill=\"url(#out-unsure)\" width=\"11\" height=\"12\"/>",
           "hatched grey: eliminated");
  out << "</p>\n</section>\n";
}

struct Segment {
  std::size_t factor;  // index in model order
  float points;
};

// The points each factor gives the top choices of the ranking, stacked: the
// positive ones rightwards from 0, the negative ones leftwards.
void WriteTopChoices(const Record& record, std::ostream& out) {
  const std::size_t count = std::min(kTopChoices, record.ranking.size());
  if (count == 0) return;
  const std::vector<const Factor*>& factors = record.factors;

  // points[c][f]: the high points of factor f for top choice c; absent without data.
  std::vector<std::vector<std::optional<float>>> points(count);
  double from = 0, to = 100;
  for (std::size_t c = 0; c < count; ++c) {
    double positive = 0, negative = 0;
    const std::size_t choice = record.IndexOf(record.ranking[c].choice);
    for (std::size_t f = 0; f < factors.size(); ++f) {
      const DataCell* cell = record.Cell(choice, f);
      std::optional<float> given;
      if (cell != nullptr) {
        float high = 0.0f, low = 0.0f;
        cellPoints(factors[f], *cell, record.total, high, low);
        if (std::isfinite(high)) given = high;
      }
      points[c].push_back(given);
      if (given) (*given > 0 ? positive : negative) += *given;
    }
    to = std::max(to, positive);
    from = std::min(from, negative);
  }

  out << "<section id=\"top\">\n<h2>Points by factor";
  if (count > 1) out << ": the top " << count;
  out << "</h2>\n";
  out << "<p class=\"note\">Each bar is a choice's high score, made of the points each factor "
         "gives it.</p>\n";
  out << "<table class=\"chart stacked\">\n<thead><tr><th>Choice</th><th class=\"num\">High</th>"
         "<th class=\"bar\">";
  WriteAxis(out, from, to);
  out << "</th></tr></thead>\n<tbody>\n";
  const double span = to - from;
  auto at = [&](double value) { return (value - from) / span * 100; };
  for (std::size_t c = 0; c < count; ++c) {
    const RankedChoice& entry = record.ranking[c];
    const std::string name = ChoiceName(entry.choice);
    out << "<tr class=\"choice" << (entry.eliminated ? " eliminated" : "")
        << "\"><td class=\"name\">" << Escaped(name) << "</td><td class=\"num\">"
        << Score(entry.high) << "</td><td class=\"bar\"><svg height=\"22\" role=\"img\" "
        << "aria-label=\"" << Escaped(name + ": high score " + Score(entry.high)) << "\">";
    WriteTrack(out, 22);
    double right = 0, left = 0;
    std::string labels;
    for (std::size_t f = 0; f < factors.size(); ++f) {
      if (!points[c][f] || *points[c][f] == 0.0f) continue;
      const float given = *points[c][f];
      double start;
      if (given > 0) {
        start = right;
        right += given;
      } else {
        left += given;
        start = left;
      }
      const double x = at(start), width = std::abs(given) / span * 100;
      out << "<rect class=\"seg\" data-factor=\"" << f << "\" fill=\"url(#f" << f % kFactorFills
          << ")\" x=\"" << Percent(x) << "\" y=\"1\" width=\"" << Percent(width)
          << "\" height=\"20\"><title>"
          << Escaped(FactorName(*factors[f]) + ": " + Score(given) + " points")
          << "</title></rect>";
      if (width >= kLabelledSegment) {
        labels += "<text class=\"code\" x=\"" + Percent(x + width / 2) +
                  "\" y=\"15\" text-anchor=\"middle\">" + Escaped(CodeText(factors[f]->code)) +
                  "</text>";
      }
    }
    out << labels << "</svg></td></tr>\n";
  }
  out << "</tbody>\n</table>\n";

  // The key to the segments, with the points themselves.
  out << "<table class=\"points\">\n<thead><tr><th class=\"swatch\"></th><th>Code</th>"
         "<th>Factor</th>";
  for (std::size_t c = 0; c < count; ++c) {
    out << "<th class=\"num\">" << Escaped(ChoiceName(record.ranking[c].choice)) << "</th>";
  }
  out << "</tr></thead>\n<tbody>\n";
  for (std::size_t f = 0; f < factors.size(); ++f) {
    out << "<tr><td class=\"swatch\"><svg aria-hidden=\"true\"><rect width=\"100%\" "
           "height=\"100%\" fill=\"url(#f"
        << f % kFactorFills << ")\" stroke=\"#777\"/></svg></td><td>"
        << Escaped(CodeText(factors[f]->code)) << "</td><td>" << Escaped(FactorName(*factors[f]))
        << "</td>";
    for (std::size_t c = 0; c < count; ++c) {
      out << "<td class=\"num\">" << (points[c][f] ? Score(*points[c][f]) : "no data") << "</td>";
    }
    out << "</tr>\n";
  }
  out << "</tbody>\n</table>\n</section>\n";
}

// The band of importances between the nearest change below and the nearest
// change above (0 and 100 where there is none) in which the leader leads.
struct Band {
  const WeightSensitivity* item;
  double from;
  double to;
};

void WriteSensitivity(const Record& record, std::ostream& out) {
  out << "<section id=\"sensitivity\">\n<h2>Weight sensitivity</h2>\n";
  if (record.leader == nullptr || record.factors.empty()) {
    out << "<p>"
        << (record.choices.empty()     ? "No choice leads: the model has no choices."
            : record.leader == nullptr ? "No choice leads: every choice is eliminated, whatever "
                                         "the importances."
                                       : "The model has no factors.")
        << "</p>\n</section>\n";
    return;
  }
  std::vector<Band> bands;
  for (const WeightSensitivity& item : record.sensitivity) {
    bands.push_back(
        {&item, item.loweredTo ? *item.loweredTo : 0.0, item.raisedTo ? *item.raisedTo : 100.0});
  }
  std::stable_sort(bands.begin(), bands.end(),
                   [](const Band& a, const Band& b) { return a.to - a.from < b.to - b.from; });
  out << "<p class=\"note\">For each factor alone, the band of importances from 0 to 100 in "
         "which <strong>"
      << Escaped(ChoiceName(record.leader))
      << "</strong> stays the leader, between the nearest importances at which another choice "
         "leads (hatched); the circle marks the factor's importance. The narrowest band, the "
         "factor the lead depends on most, comes first.</p>\n";
  out << "<table class=\"chart tornado\">\n<thead><tr><th>Factor</th>"
         "<th class=\"num\">Importance</th><th class=\"bar\">";
  WriteAxis(out, 0, 100);
  out << "</th><th>Where the lead changes</th></tr></thead>\n<tbody>\n";
  for (const Band& band : bands) {
    const Factor& factor = *band.item->factor;
    const std::string name = FactorName(factor);
    out << "<tr class=\"factor\" data-code=\"" << Escaped(CodeText(factor.code))
        << "\"><td class=\"name\">" << Escaped(name) << "</td><td class=\"num\">"
        << Escaped(RealText(factor.importance)) << "</td><td class=\"bar\"><svg height=\"20\" "
        << "role=\"img\" aria-label=\""
        << Escaped(name + ": the leader leads between " + WholeText(band.from) + " and " +
                   WholeText(band.to))
        << "\">";
    WriteTrack(out, 20);
    out << "<rect class=\"other\" x=\"0\" y=\"3\" width=\"" << Percent(band.from)
        << "\" height=\"14\"/><rect class=\"other\" x=\"" << Percent(band.to)
        << "\" y=\"3\" width=\"" << Percent(100 - band.to)
        << "\" height=\"14\"/><rect class=\"band\" x=\"" << Percent(band.from)
        << "\" y=\"3\" width=\"" << Percent(band.to - band.from) << "\" height=\"14\"/>";
    if (std::isfinite(factor.importance)) {
      const std::string mark =
          Percent(std::clamp(static_cast<double>(factor.importance), 0.0, 100.0));
      out << "<line class=\"mark\" x1=\"" << mark << "\" x2=\"" << mark
          << "\" y1=\"0\" y2=\"20\"/><circle class=\"mark-dot\" cx=\"" << mark
          << "\" cy=\"10\" r=\"4\"/>";
    }
    out << "</svg></td><td class=\"change\">" << Escaped(SensitivityText(*band.item))
        << "</td></tr>\n";
  }
  out << "</tbody>\n</table>\n</section>\n";
}

// A share of the draws in percent, as the robustness screen shows it.
std::string SharePercent(double share) { return percentText(share) + "%"; }

// Rank acceptability: for each choice the shares of the draws in which it
// ranks first, second, third or lower, or is eliminated, stacked from dark
// (first) to light (lower), eliminated hatched.
void WriteRankAcceptability(const RobustnessResult& result, std::ostream& out) {
  out << "<section id=\"robustness\">\n<h2>How sure is the leader?</h2>\n";
  if (result.choices.empty()) {
    out << "<p>No choice to rank.</p>\n</section>\n";
    return;
  }
  const RobustnessOptions& options = result.options;
  out << "<p class=\"note\">Rank acceptability over <strong class=\"draws\">" << result.drawsDone
      << " draws</strong>, seed <strong class=\"seed\">" << options.seed
      << "</strong>, importance spread <strong class=\"spread\">"
      << Escaped(RealText(options.spread))
      << "</strong> points: in each draw every value given as a range takes a value anywhere in "
         "it";
  if (options.spread > 0) out << " and every importance one within the spread of its own";
  out << ", and the choices are ranked as the evaluation ranks them.";
  if (result.exact)
    out << " No value is a range and no importance varies: every draw is the ranking.";
  if (result.stopped) {
    out << " Stopped after " << result.drawsDone << " of " << options.draws
        << " draws: the shares are those of the draws done.";
  }
  out << "</p>\n";
  out << "<table class=\"chart acceptability\">\n<thead><tr><th>Choice</th>"
         "<th class=\"num\">First</th><th class=\"num\">95% interval</th><th class=\"bar\">";
  WriteAxis(out, 0, 100, "%");
  out << "</th></tr></thead>\n<tbody>\n";
  static constexpr const char* kPlaces[] = {"first", "second", "third"};
  for (const ChoiceRobustness& choice : result.choices) {
    const std::string name = ChoiceName(choice.choice);
    const std::uint32_t first = choice.rankCounts.empty() ? 0 : choice.rankCounts[0];
    const ShareInterval interval = result.interval(first);
    out << "<tr class=\"choice\"><td class=\"name\">" << Escaped(name) << "</td><td class=\"num\">"
        << SharePercent(result.share(first)) << "</td><td class=\"num\">"
        << SharePercent(interval.low) << " to " << SharePercent(interval.high)
        << "</td><td class=\"bar\"><svg height=\"18\" role=\"img\" aria-label=\"" << Escaped(name)
        << ": first in " << SharePercent(result.share(first)) << " of the draws\">";
    WriteTrack(out, 18);
    double at = 0, placed = 0;
    auto segment = [&](const char* kind, double share) {
      out << "<rect class=\"" << kind << "\" x=\"" << Percent(at * 100) << "\" y=\"2\" width=\""
          << Percent(share * 100) << "\" height=\"14\"><title>" << Escaped(name) << ", " << kind
          << ": " << SharePercent(share) << "</title></rect>";
      at += share;
    };
    for (std::size_t place = 0; place < std::size(kPlaces); ++place) {
      const double share =
          place < choice.rankCounts.size() ? result.share(choice.rankCounts[place]) : 0.0;
      segment(kPlaces[place], share);
      placed += share;
    }
    const double eliminated = result.share(choice.eliminatedCount);
    segment("lower", std::max(0.0, 1.0 - placed - eliminated));
    segment("out", eliminated);
    out << "</svg></td></tr>\n";
  }
  out << "</tbody>\n</table>\n<p class=\"legend\">";
  WriteKey(out, "<rect class=\"first\" width=\"22\" height=\"12\"/>", "first");
  WriteKey(out, "<rect class=\"second\" width=\"22\" height=\"12\"/>", "second");
  WriteKey(out, "<rect class=\"third\" width=\"22\" height=\"12\"/>", "third");
  WriteKey(out, "<rect class=\"lower\" width=\"22\" height=\"12\"/>", "lower");
  WriteKey(out, "<rect class=\"out\" width=\"22\" height=\"12\"/>", "eliminated");
  out << "</p>\n";
  if (result.leader >= 0 && result.runnerUp >= 0) {
    out << "<p class=\"pairwise\">The runner-up <strong>"
        << Escaped(ChoiceName(result.choices[static_cast<std::size_t>(result.runnerUp)].choice))
        << "</strong> ranks above the leader <strong>"
        << Escaped(ChoiceName(result.choices[static_cast<std::size_t>(result.leader)].choice))
        << "</strong> in " << SharePercent(result.share(result.runnerUpAboveCount))
        << " of the draws.</p>\n";
  }
  out << "</section>\n";
}

void WriteAdvice(const Record& record, std::ostream& out) {
  out << "<section id=\"advice\">\n<h2>Advice</h2>\n<pre class=\"advice\">";
  for (std::size_t i = 0; i < record.advice.size(); ++i) {
    out << (i == 0 ? "" : "\n") << Escaped(record.advice[i]);
  }
  out << "</pre>\n</section>\n";
}

// A table of the record; the columns from `first` on are right-aligned numbers.
void WriteTable(const Table& table, std::string_view kind, std::size_t numbersFrom,
                std::size_t numbersTo, std::ostream& out) {
  out << "<table class=\"" << kind << "\">\n";
  for (std::size_t r = 0; r < table.size(); ++r) {
    const char* cell = r == 0 ? "th" : "td";
    out << (r == 0 ? "<thead><tr>" : "<tr>");
    for (std::size_t i = 0; i < table[r].size(); ++i) {
      out << "<" << cell << (i >= numbersFrom && i < numbersTo ? " class=\"num\">" : ">")
          << Escaped(table[r][i]) << "</" << cell << ">";
    }
    out << (r == 0 ? "</tr></thead>\n<tbody>\n" : "</tr>\n");
  }
  out << "</tbody>\n</table>\n";
}

void WriteFactors(const Record& record, std::ostream& out) {
  out << "<section id=\"factors\">\n<h2>Factors</h2>\n";
  if (record.factors.empty()) out << "<p>The model has no factors.</p>\n";
  else WriteTable(FactorTable(record), "factors", 2, 3, out);
  out << "</section>\n";
}

// The data table, split into tables of a few factors each.
void WriteData(const Record& record, std::ostream& out) {
  out << "<section id=\"data\">\n<h2>Data</h2>\n";
  if (record.choices.empty()) {
    out << "<p>The model has no choices.</p>\n</section>\n";
    return;
  }
  const Table table = DataTable(record);
  const std::size_t factors = table.front().size() - 1;
  for (std::size_t first = 0; first < std::max<std::size_t>(factors, 1);
       first += kFactorsPerDataTable) {
    const std::size_t last = std::min(factors, first + kFactorsPerDataTable);
    Table part;
    for (const auto& row : table) {
      part.emplace_back(1, row.front());
      part.back().insert(part.back().end(), row.begin() + 1 + first, row.begin() + 1 + last);
    }
    WriteTable(part, "data", 0, 0, out);
  }
  out << "</section>\n";
}

}  // namespace

void WriteHtml(const Record& record, std::ostream& out) {
  const std::string title = Trimmed(record.model->title.view());
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<meta name=\"color-scheme\" content=\"light\">\n<title>"
      << Escaped((title.empty() ? Trimmed(record.model->name.view()) : title) +
                 " \xE2\x80\x94 decision record")
      << "</title>\n<style>" << kStyle << "</style>\n</head>\n<body>\n"
      << kPatterns;
  WriteHeader(record, out);
  WriteRanking(record, out);
  WriteTopChoices(record, out);
  WriteSensitivity(record, out);
  WriteRankAcceptability(record.robustness, out);
  WriteAdvice(record, out);
  WriteFactors(record, out);
  WriteData(record, out);
  out << "</body>\n</html>\n";
}

}  // namespace pn::report
