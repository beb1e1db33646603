#include "ui/entry_field.h"

#include <algorithm>
#include <functional>
#include <string>

#include "platform/console.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace pn {

namespace {

EntrySettings settings;

// Only the first 9 positions of an exit table count.
bool InExitTable(const Text<10>& table, std::uint8_t code) {
  const std::string_view entries = table.view().substr(0, 9);
  return entries.find(static_cast<char>(code)) != std::string_view::npos;
}

// Why a number field refuses what it refuses.
constexpr std::string_view kNotInANumber = "A number holds only digits, a sign and a point";
constexpr std::string_view kUseAPoint = "Use a point for decimals: 13.3, not 13,3";
constexpr std::string_view kNoNumber = "Not a number: mend it, or Esc to keep the value";

using RefusalNote = std::function<void(std::string_view why)>;

bool IsNumberCharacter(std::uint8_t c) {
  return (c >= '0' && c <= '9') || c == '+' || c == ',' || c == '-' || c == '.' || c == ' ';
}

std::size_t Width(int width) { return static_cast<std::size_t>(std::max(width, 0)); }

void Show(std::span<char> buffer, int width, int column, int row) {
  PadRight(buffer, Width(width));
  WriteAt(column, row, TextOf(buffer));
}

// Position just behind the last non-space character, at 0 in a blank field
// and on the last position when that is occupied.
int EndPosition(std::string_view text, int width) {
  auto at = [&](int i) { return i < static_cast<int>(text.size()) ? text[i] : ' '; };
  int pos = width - 1;
  while (pos > 0 && at(pos) == ' ') --pos;
  if (pos < width - 1 && at(pos) != ' ') ++pos;
  return pos;
}

class LineEditor {
 public:
  // `typingReplaces`: the first character entered replaces the whole text.
  // `refused`: a number field that refuses what cannot make a number, and
  // says why.
  LineEditor(std::span<char> buffer, int width, bool anyPrintable, bool typingReplaces,
             TextEntry textEntry, const RefusalNote* refused)
      : buffer_(buffer),
        width_(width),
        anyPrintable_(anyPrintable),
        refusesWhenFull_(anyPrintable && textEntry != TextEntry::EndsWhenFull),
        firstEntry_(typingReplaces),
        refused_(refused) {}

  // Applies one key; false when the key ends the field.
  bool Apply(std::uint8_t c, bool extended) {
    return extended ? ApplyScanCode(c) : ApplyCharacter(c);
  }

  // A pasted character is only ever text, and a paste never ends the field:
  // a text field skips what it does not take as text. A number field takes
  // the paste up to the first character that would end it when typed, and
  // drops the rest, so that "12.5 to 30" does not become 12.530. Once the
  // field is full the rest of the paste is dropped (with the tone, as for a
  // refused key, where a full field refuses); in a field that would end when
  // full the cursor stays on its last position.
  void ApplyPasted(std::uint8_t c) {
    if (c < 32 || c > 126) return;
    const bool endsTheField =
        InExitTable(settings.exitCharacters, c) || !(anyPrintable_ || IsNumberCharacter(c));
    if (endsTheField && !anyPrintable_) EndPaste();
    if (endsTheField) return;
    if (refusesWhenFull_) {
      if (!TakeTyped(static_cast<char>(c))) EndPaste();
      return;
    }
    if (pos < width_) Enter(static_cast<char>(c));
    if (pos >= width_) {
      pos = width_ - 1;
      EndPaste();
    }
  }
  int pos = 0;  // cursor position within the field, 0-based

 private:
  bool ApplyScanCode(std::uint8_t c) {
    if (InExitTable(settings.exitScanCodes, c)) return false;
    switch (c) {
      case key::kIns: settings.insertMode = !settings.insertMode; break;
      case key::kDel:
        EditingTheText();
        if (pos < width_) Delete(buffer_, Index(), 1);
        break;
      case key::kHome:
        EditingTheText();
        pos = 0;
        break;
      case key::kEnd:
        EditingTheText();
        pos = EndPosition(TextOf(buffer_), width_);
        break;
      case key::kLeft:
        EditingTheText();
        if (pos > 0) --pos;
        break;
      case key::kRight:
        EditingTheText();
        // A field that refuses when full stops on its last position; only
        // typing goes behind it.
        if (pos < width_ - (refusesWhenFull_ ? 1 : 0)) ++pos;
        break;
      default: return false;  // Shift+Tab, Up, Down, PgUp, PgDn, F-keys, Alt keys, a click
    }
    return true;
  }

  bool ApplyCharacter(std::uint8_t c) {
    if (InExitTable(settings.exitCharacters, c)) return false;
    switch (c) {
      case 0:
      case key::kTab:
      case key::kEnter:
      case key::kEsc: return false;
      case 5:   // Ctrl+E
      case 25:  // Ctrl+Y
      case key::kCtrlBackspace:
        EditingTheText();
        Delete(buffer_, Index(), TextOf(buffer_).size());
        return true;
      case key::kBackspace:
        EditingTheText();
        if (pos > 0) {
          --pos;
          Delete(buffer_, Index(), 1);
        }
        return true;
      default: break;
    }
    if (c < 32 || c > 126) return true;  // ignored
    if (refusesWhenFull_) {
      TakeTyped(static_cast<char>(c));
      return true;
    }
    const bool acceptable = anyPrintable_ || IsNumberCharacter(c);
    if (refused_ != nullptr && !anyPrintable_ && (!acceptable || c == ',')) {
      (*refused_)(c == ',' ? kUseAPoint : kNotInANumber);
      return true;
    }
    if (!acceptable) return false;
    // A full number refuses more as a text does: inserting would push its
    // last digit off.
    if (!anyPrintable_ && !TextFits()) ActiveConsole().Tone();
    else if (pos < width_) Enter(static_cast<char>(c));
    return true;
  }

  // A text field that is full refuses the character with the tone and stays
  // open: it never ends by itself, so what is typed next cannot land in
  // another row or field. False when refused.
  bool TakeTyped(char c) {
    if (!TextFits()) {
      ActiveConsole().Tone();
      return false;
    }
    Enter(c);
    return true;
  }

  // Whether a character at the cursor goes in without losing one: there is a
  // position for it, and inserting pushes at most a blank off the end (the
  // last position of a full field, or of a longer text from a file, is
  // taken). A text about to be replaced has room for it.
  bool TextFits() const {
    if (firstEntry_) return true;
    if (pos >= width_) return false;
    return !settings.insertMode || TrimTrailingBlanks(TextOf(buffer_)).size() < Width(width_);
  }

  // A key that edits or moves through an offered text: typing then goes
  // into it instead of replacing it. (A number is replaced whatever came
  // before the first character.)
  void EditingTheText() {
    if (anyPrintable_) firstEntry_ = false;
  }

  void Enter(char c) {
    if (firstEntry_) {
      Assign("", buffer_);
      if (anyPrintable_) pos = 0;  // the new text starts at the start
    }
    firstEntry_ = false;
    if (!settings.insertMode) Delete(buffer_, Index(), 1);
    Insert(std::string_view(&c, 1), buffer_, Index());
    if (settings.insertMode && TextOf(buffer_).size() > Width(width_))
      buffer_[Width(width_)] = '\0';
    ++pos;
  }

  std::size_t Index() const { return static_cast<std::size_t>(pos); }

  std::span<char> buffer_;
  int width_;
  bool anyPrintable_;
  bool refusesWhenFull_;
  bool firstEntry_;
  const RefusalNote* refused_;
};

// `typingReplaces`: the first typed character replaces the text (a number
// field's first run, an offered text).
std::uint8_t RunLine(std::span<char> buffer, int width, int column, int row, bool anyPrintable,
                     bool typingReplaces, TextEntry textEntry = TextEntry::Keep,
                     const RefusalNote* refused = nullptr) {
  width = std::max(1, std::min(width, static_cast<int>(buffer.size())));
  int savedStart = 0, savedEnd = 0;
  GetCursorShape(savedStart, savedEnd);
  CursorOn();
  LineEditor editor(buffer, width, anyPrintable, typingReplaces, textEntry, refused);
  editor.pos = std::clamp(settings.startPosition, 0, width);
  const bool endsWhenFull = !anyPrintable || textEntry == TextEntry::EndsWhenFull;
  const PasteTarget pastesComeHere;
  std::uint8_t c = 0;
  for (;;) {
    if (settings.insertMode) SetCursorShape(2, 7);
    else SetCursorShape(6, 7);
    Show(buffer, width, column, row);
    GotoXY(column + editor.pos, row);
    c = ReadKey();
    const bool extended = Input().extended;
    // Only characters: scan codes in the letter range (Ctrl+Left 115, ...)
    // must not turn into other keys.
    if (settings.uppercase && !extended) c = AsciiUpper(c);
    if (Input().pasted) {
      editor.ApplyPasted(c);
      continue;
    }
    if (!editor.Apply(c, extended)) break;
    // Moved past the last position: a field that ends when full ends as if
    // Enter; any other keeps its cursor there, behind the last character.
    if (endsWhenFull && editor.pos == width) {
      c = key::kEnter;
      break;
    }
  }
  settings.endPosition = editor.pos;
  Show(buffer, width, column, row);
  GotoXY(1, 26);
  SetCursorShape(savedStart, savedEnd);
  CursorOff();
  return c;
}

}  // namespace

EntrySettings& Entry() { return settings; }

void EntryInit() { settings = EntrySettings{}; }

ScopedEntrySettings::~ScopedEntrySettings() {
  saved_.insertMode = settings.insertMode;
  saved_.endPosition = settings.endPosition;
  settings = saved_;
}

std::uint8_t EditLine(std::span<char> buffer, int width, int column, int row, bool anyPrintable) {
  return RunLine(buffer, width, column, row, anyPrintable, !anyPrintable);
}

std::uint8_t TextField(std::span<char> buffer, int width, int column, int row,
                       TextEntry textEntry) {
  return RunLine(buffer, width, column, row, true, textEntry == TextEntry::Replace, textEntry);
}

std::uint8_t NumberField(std::span<char> buffer, int width, int column, int row) {
  const std::uint8_t c = EditLine(buffer, width, column, row, false);
  RemoveSpaces(buffer);
  return c;
}

NumberEntry EnterNumber(std::span<char> buffer, int width, int column, int row,
                        const NumberRules& rules) {
  const RefusalNote* refused = rules.refused ? &rules.refused : nullptr;
  const int start = settings.startPosition;  // the caller's, whatever the reopening does
  NumberEntry entry;
  for (bool first = true;; first = false) {
    // Open again, the field goes on where the user was, and what is typed
    // mends the text instead of replacing it.
    entry.code = RunLine(buffer, width, column, row, false, first, TextEntry::Keep, refused);
    RemoveSpaces(buffer);
    if (entry.code == key::kEsc) break;
    std::string why;
    const std::string_view text = TextOf(buffer);
    if (!TextToReal(text, entry.value)) {
      why = text.find(',') != std::string_view::npos ? kUseAPoint : kNoNumber;
    } else if (rules.check) {
      why = rules.check(entry.value);
    }
    entry.read = why.empty();
    if (entry.read || Input().mouseClick) break;
    if (refused != nullptr) (*refused)(why);
    settings.startPosition = settings.endPosition;
  }
  settings.startPosition = start;
  return entry;
}

}  // namespace pn
