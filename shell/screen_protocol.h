// What the screens and the main loop exchange: the result byte a screen ends
// with, the menu-file entries whose prompts the screens show, and the help
// topics they open. Every screen and the shell use these names; a bare number
// for any of them is a bug waiting to happen when one side changes.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/key_codes.h"

namespace pn {

// Screen results. A screen ends with one byte: one of these, or the key that
// ended it (an Alt+letter menu hot key among them). The loop interprets the
// named ones; every other result sends the next pass to the menu bar (or to
// the command of an Alt menu hot key).
namespace screen_result {
constexpr std::uint8_t kNone = 1;             // set by the loop before each screen
constexpr std::uint8_t kMenuBarClick = 3;     // a click on the menu bar row
constexpr std::uint8_t kComplete = 4;         // F10 or COMPLETE: on to the next step
constexpr std::uint8_t kOtherDataView = '>';  // F5 on a data screen or the choice list
constexpr std::uint8_t kNotAvailable = '?';   // the "not available" notice next
constexpr std::uint8_t kEscape = key::kEsc;   // Esc: back to the menu bar
constexpr std::uint8_t kExit = key::kF3;      // F3: back to the menu bar
}  // namespace screen_result

// What the name field of a factor or choice row hands its list box for Enter
// on a name of blanks: no row is made of it.
constexpr std::uint8_t kBlankNameEntered = 5;

// Entries of the menu file whose prompt a screen or the loop shows on the
// prompt line (ShowPrompt).
namespace prompt {
constexpr int kEveryPass = 0;
constexpr int kNew = 8;
constexpr int kLoad = 9;
constexpr int kDelete = 12;
constexpr int kAfterLoad = 30;
constexpr int kGoalTitle = 55;
constexpr int kNoGoalLines = 56;
constexpr int kGoalLines = 65;
constexpr int kNoChoices = 57;
constexpr int kChoices = 65;
constexpr int kNoFactors = 58;
constexpr int kFactors = 66;           // also the factor list's name column
constexpr int kFactorImportance = 59;  // the factor list's importance column
constexpr int kFactorDetails = 60;
constexpr int kDataByChoices = 62;
constexpr int kDataByFactors = 63;
constexpr int kEvaluation = 64;
constexpr int kPairwiseQuestions = 121;  // the pairwise comparison's scale
constexpr int kPairwiseWeights = 122;    // and the weights it gives
constexpr int kRobustness = 131;         // the robustness screen
}  // namespace prompt

// Menus given as lists of menu-file entries.
namespace menu_entries {
constexpr std::string_view kMenuBar = "31,30,2,3,4,5,50,6";
constexpr std::string_view kSavingMenuBar = "31,30,2,3,4,5,141,6";
constexpr std::string_view kFilePullDown = "8,9,10,12,36,72,48,49,7";
// With saving switched on, Save and Save As say what they do, and Undo is there.
constexpr std::string_view kSavingFilePullDown = "8,9,73,12,74,125,140,123,124,7";
constexpr std::string_view kFactorsPullDown = "32,33,54";
// With saving switched on, the full edition's commands say what they do.
constexpr std::string_view kSavingFactorsPullDown = "32,120,54";
constexpr std::string_view kDataPullDown = "35,34";
constexpr std::string_view kEvaluatePullDown = "44,46,47,68";
// With saving switched on, the robustness of the ranking too.
constexpr std::string_view kSavingEvaluatePullDown = "44,46,47,68,130";
constexpr std::string_view kPrintPullDown = "51,52,53,67,69,70,71";
constexpr std::string_view kSavingPrintPullDown = "142,143,144,145,146,147,148";
// File > Export's forms, under the File pull-down.
constexpr std::string_view kExportPullDown = "149,150,151,152";
// The evaluation screen's sort pull-down, opened under this position.
constexpr std::string_view kSortPullDown = "37,38,39";
constexpr int kSortPullDownPosition = 50;
}  // namespace menu_entries

// Help topics, for the function-key help box (the viewer maps each to its
// page file; any other number shows the index).
namespace help_topic {
constexpr int kIndex = 0;   // the menu bar: H, Alt+H, F1
constexpr int kUnused = 1;  // a page no screen of this edition asks for
constexpr int kGoal = 2;    // the goal screen and its goal-line editor
constexpr int kFactorDetails = 3;
constexpr int kFactorList = 4;
constexpr int kData = 5;            // both data screens
constexpr int kScoreBreakdown = 6;  // the detail views of the evaluation screen
constexpr int kEvaluation = 7;
constexpr int kChoiceList = 8;
constexpr int kAdvisor = 9;    // the advisor window
constexpr int kPairwise = 12;  // the pairwise comparison of factors
constexpr int kRobustness = 13;
}  // namespace help_topic

}  // namespace pn
