#include "platform/key_decoder.h"

#include <array>

#include "platform/cp437.h"
#include "platform/key_codes.h"

namespace pn {

namespace {

constexpr std::uint8_t kEsc = 0x1B;

DecodedInput Key(std::size_t length, std::uint8_t code, bool extended = false) {
  DecodedInput result;
  result.outcome = DecodedInput::Outcome::Event;
  result.length = length;
  result.event = InputEvent{InputEvent::Kind::Key, code, extended, 1, 1};
  return result;
}

DecodedInput Extended(std::size_t length, std::uint8_t scanCode) {
  return Key(length, scanCode, true);
}

DecodedInput Mouse(std::size_t length, bool down, int column, int row) {
  DecodedInput result;
  result.outcome = DecodedInput::Outcome::Event;
  result.length = length;
  result.event = InputEvent{down ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp, 0,
                            false, column, row};
  return result;
}

DecodedInput Paste(std::size_t length, bool start) {
  DecodedInput result;
  result.outcome = DecodedInput::Outcome::Event;
  result.length = length;
  result.event.kind = start ? InputEvent::Kind::PasteStart : InputEvent::Kind::PasteEnd;
  return result;
}

DecodedInput Ignored(std::size_t length) {
  DecodedInput result;
  result.outcome = DecodedInput::Outcome::Ignored;
  result.length = length;
  return result;
}

// An unfinished sequence: wait for the rest, or give up on it as a whole.
DecodedInput Unfinished(std::size_t available, bool moreMayCome) {
  if (moreMayCome) return DecodedInput{};
  return Ignored(available);
}

std::uint8_t Byte(std::string_view bytes, std::size_t index) {
  return static_cast<std::uint8_t>(bytes[index]);
}

bool IsLetter(std::uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::uint8_t LetterScanCode(std::uint8_t letter) { return AltScanCode(static_cast<char>(letter)); }

// Length of the UTF-8 sequence that starts with this byte, 0 if it cannot start one.
std::size_t Utf8Length(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// A typed non-ASCII character starting at `start`, as its code page 437 code,
// or ignored when code page 437 has no such glyph. With an ESC in front
// (start 1: Alt with that character) it is ignored as a whole.
DecodedInput DecodeUtf8(std::string_view bytes, std::size_t start, bool moreMayCome) {
  const std::size_t length = Utf8Length(Byte(bytes, start));
  if (length == 0) return Ignored(start + 1);
  if (bytes.size() < start + length) {
    for (std::size_t i = start + 1; i < bytes.size(); ++i)
      if ((Byte(bytes, i) & 0xC0) != 0x80) return Ignored(i);
    return Unfinished(bytes.size(), moreMayCome);
  }
  char32_t c = Byte(bytes, start) & (0xFF >> (length + 1));
  for (std::size_t i = start + 1; i < start + length; ++i) {
    const std::uint8_t b = Byte(bytes, i);
    if ((b & 0xC0) != 0x80) return Ignored(i);
    c = (c << 6) | (b & 0x3F);
  }
  const std::uint8_t code = start == 0 ? UnicodeToCp437(c) : 0;
  if (code < 0x80) return Ignored(start + length);
  return Key(start + length, code);
}

// The numeric parameters of a CSI sequence; missing ones are 0.
struct CsiParameters {
  char marker = 0;  // '<', '?', '>' or '=' in front of the numbers, or 0
  std::array<int, 4> values{};
  int count = 0;
};

CsiParameters ParseParameters(std::string_view text) {
  CsiParameters p;
  if (!text.empty() && text[0] >= '<' && text[0] <= '?') {
    p.marker = text[0];
    text.remove_prefix(1);
  }
  int current = 0;
  bool any = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      if (current < 100000) current = current * 10 + (c - '0');
      any = true;
    } else if (c == ';' || c == ':') {
      if (p.count < static_cast<int>(p.values.size())) p.values[p.count] = current;
      ++p.count;
      current = 0;
      any = true;
    }
  }
  if (any) {
    if (p.count < static_cast<int>(p.values.size())) p.values[p.count] = current;
    ++p.count;
  }
  return p;
}

// ESC [ n ~ (also rxvt's ^ $ @ endings for Ctrl, Shift and both).
DecodedInput DecodeTildeKey(std::size_t length, int number) {
  switch (number) {
    case 1:
    case 7: return Extended(length, key::kHome);
    case 2: return Extended(length, key::kIns);
    case 3: return Extended(length, key::kDel);
    case 4:
    case 8: return Extended(length, key::kEnd);
    case 5: return Extended(length, key::kPgUp);
    case 6: return Extended(length, key::kPgDn);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return Extended(length, static_cast<std::uint8_t>(key::kF1 + number - 11));
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return Extended(length, static_cast<std::uint8_t>(key::kF6 + number - 17));
    default: return Ignored(length);
  }
}

// The cursor and function keys that CSI and SS3 sequences end in, with or
// without modifiers (which are dropped: Ctrl+Up is Up).
DecodedInput DecodeFinalLetter(std::size_t length, std::uint8_t final) {
  switch (final) {
    case 'A':
    case 'a': return Extended(length, key::kUp);
    case 'B':
    case 'b': return Extended(length, key::kDown);
    case 'C':
    case 'c': return Extended(length, key::kRight);
    case 'D':
    case 'd': return Extended(length, key::kLeft);
    case 'H': return Extended(length, key::kHome);
    case 'F': return Extended(length, key::kEnd);
    case 'P':
    case 'Q':
    case 'R':
    case 'S': return Extended(length, static_cast<std::uint8_t>(key::kF1 + final - 'P'));
    default: return Ignored(length);
  }
}

// ESC [ < b ; x ; y M (press) or m (release). Only the left button counts;
// other buttons, the wheel and motion are ignored.
DecodedInput DecodeSgrMouse(std::size_t length, const CsiParameters& p, std::uint8_t final) {
  if (p.count < 3) return Ignored(length);
  const int button = p.values[0];
  if ((button & (3 | 32 | 64 | 128)) != 0) return Ignored(length);
  return Mouse(length, final == 'M', p.values[1], p.values[2]);
}

// ESC [ M b x y, the old mouse report with the values as bytes offset by 32,
// from terminals that do not speak the SGR form. Its release does not say which
// button; only the left button's press is ever reported, so a release is its.
DecodedInput DecodeX10Mouse(std::string_view bytes, bool moreMayCome) {
  if (bytes.size() < 6) return Unfinished(bytes.size(), moreMayCome);
  const int button = Byte(bytes, 3) - 32;
  const int column = Byte(bytes, 4) - 32;
  const int row = Byte(bytes, 5) - 32;
  if ((button & (32 | 64 | 128)) != 0 || column < 1 || row < 1) return Ignored(6);
  if ((button & 3) == 0) return Mouse(6, true, column, row);
  if ((button & 3) == 3) return Mouse(6, false, column, row);
  return Ignored(6);
}

// ESC [ ... : cursor keys, editing keys, function keys, Shift+Tab, mouse.
DecodedInput DecodeCsi(std::string_view bytes, bool moreMayCome) {
  if (bytes.size() < 3) return Unfinished(bytes.size(), moreMayCome);
  const std::uint8_t first = Byte(bytes, 2);
  if (first == '[') {  // the Linux console's F1..F5: ESC [ [ A..E
    if (bytes.size() < 4) return Unfinished(bytes.size(), moreMayCome);
    const std::uint8_t letter = Byte(bytes, 3);
    if (letter >= 'A' && letter <= 'E')
      return Extended(4, static_cast<std::uint8_t>(key::kF1 + letter - 'A'));
    return Ignored(letter >= 0x40 && letter <= 0x7E ? 4 : 3);
  }
  if (first == 'M') return DecodeX10Mouse(bytes, moreMayCome);

  std::size_t i = 2;
  while (i < bytes.size() && Byte(bytes, i) >= 0x30 && Byte(bytes, i) <= 0x3F) ++i;  // parameters
  // rxvt ends Shift+editing keys in '$', which is otherwise an intermediate byte.
  const bool rxvtShift = i < bytes.size() && Byte(bytes, i) == '$' && bytes[2] != '?';
  if (!rxvtShift)
    while (i < bytes.size() && Byte(bytes, i) >= 0x20 && Byte(bytes, i) <= 0x2F) ++i;
  // Unfinished however long: giving up at some length would make what follows
  // depend on where the reads fell.
  if (i == bytes.size()) return Unfinished(bytes.size(), moreMayCome);
  const std::uint8_t final = Byte(bytes, i);
  if (!rxvtShift && (final < 0x40 || final > 0x7E)) return Ignored(i);  // broken off by another key
  const std::size_t length = i + 1;
  const CsiParameters p = ParseParameters(bytes.substr(2, i - 2));

  if (p.marker == '<' && (final == 'M' || final == 'm')) return DecodeSgrMouse(length, p, final);
  if (p.marker != 0) return Ignored(length);  // replies to queries, never keys
  if (final == '~' && (p.values[0] == 200 || p.values[0] == 201))
    return Paste(length, p.values[0] == 200);
  if (final == '~' || final == '^' || final == '$' || final == '@')
    return DecodeTildeKey(length, p.values[0]);
  if (final == 'Z') return Extended(length, key::kShiftTab);
  if (final == 'a' || final == 'b' || final == 'c' || final == 'd' || final == 'A' ||
      final == 'B' || final == 'C' || final == 'D' || final == 'H' || final == 'F')
    return DecodeFinalLetter(length, final);
  // F1..F4 with modifiers (ESC [ 1 ; 2 P); a bare ESC [ P is not a key.
  if ((final >= 'P' && final <= 'S') && p.count >= 2 && p.values[0] == 1)
    return DecodeFinalLetter(length, final);
  return Ignored(length);
}

// ESC O x: cursor keys in application mode, F1..F4, and the keypad.
DecodedInput DecodeSs3(std::string_view bytes, bool moreMayCome) {
  if (bytes.size() < 3) {
    // ESC O alone is what Alt+Shift+O sends.
    if (moreMayCome) return DecodedInput{};
    return Extended(2, LetterScanCode('O'));
  }
  std::size_t i = 2;
  while (i < bytes.size() &&
         ((Byte(bytes, i) >= '0' && Byte(bytes, i) <= '9') || Byte(bytes, i) == ';'))
    ++i;  // modifiers, as some terminals send them here
  if (i == bytes.size()) return Unfinished(bytes.size(), moreMayCome);
  const std::uint8_t final = Byte(bytes, i);
  const std::size_t length = i + 1;
  if (final == 'M') return Key(length, 13);   // keypad Enter
  if (final == 'X') return Key(length, '=');  // keypad =
  if (final >= 'j' && final <= 'y')           // keypad * + , - . / 0..9
    return Key(length, static_cast<std::uint8_t>(final - 0x40));
  if (final < 0x40 || final > 0x7E) return Ignored(i);
  return DecodeFinalLetter(length, final);
}

// A reply to a settings query (ESC P 1 $ r ... ESC \), never a key: skipped.
bool IsSettingsReply(std::string_view bytes) {
  return bytes.size() >= 5 && bytes[1] == 'P' && (bytes[2] == '0' || bytes[2] == '1') &&
         bytes[3] == '$' && bytes[4] == 'r';
}

// The bytes so far begin a settings reply and more may come: like ESC O, ESC P
// (Alt+Shift+P) waits, so that a reply cut by a read is not taken for keys.
bool MayBecomeSettingsReply(std::string_view bytes) {
  for (std::string_view start : {std::string_view("\x1bP0$r"), std::string_view("\x1bP1$r")})
    if (bytes.size() < start.size() && start.starts_with(bytes)) return true;
  return false;
}

DecodedInput DecodeSettingsReply(std::string_view bytes, bool moreMayCome) {
  const std::size_t end = bytes.find("\x1b\\");
  if (end != std::string_view::npos) return Ignored(end + 2);
  return Unfinished(bytes.size(), moreMayCome);
}

DecodedInput DecodeEscape(std::string_view bytes, bool moreMayCome) {
  if (bytes.size() == 1) {
    if (moreMayCome) return DecodedInput{};
    return Key(1, key::kEsc);
  }
  const std::uint8_t second = Byte(bytes, 1);
  if (second == '[') return DecodeCsi(bytes, moreMayCome);
  if (second == 'O') return DecodeSs3(bytes, moreMayCome);
  if (second == kEsc) return Key(1, key::kEsc);  // Esc pressed twice
  if (IsSettingsReply(bytes)) return DecodeSettingsReply(bytes, moreMayCome);
  if (moreMayCome && MayBecomeSettingsReply(bytes)) return DecodedInput{};
  if (IsLetter(second)) return Extended(2, LetterScanCode(second));
  if (second >= 0x80) return DecodeUtf8(bytes, 1, moreMayCome);  // Alt with a non-ASCII character
  return Ignored(2);  // Alt with a digit, a sign or a control key: no use here
}

constexpr std::string_view kPasteEnd = "\x1b[201~";

// One character of a paste: text only, never a key that acts.
DecodedInput DecodePasted(std::string_view bytes, bool moreMayCome) {
  const std::uint8_t first = Byte(bytes, 0);
  if (first == kEsc) {
    if (bytes.starts_with(kPasteEnd)) return Paste(kPasteEnd.size(), false);
    if (kPasteEnd.starts_with(bytes) && moreMayCome) return DecodedInput{};
    return Ignored(1);
  }
  if (first == '\r' && bytes.size() == 1 && moreMayCome) return DecodedInput{};  // LF may follow
  if (first == '\r' && bytes.size() > 1 && bytes[1] == '\n') return Key(2, ' ');
  if (first == '\r' || first == '\n' || first == '\t') return Key(1, ' ');
  if (first < 0x20 || first == 0x7F) return Ignored(1);
  if (first < 0x80) return Key(1, first);
  return DecodeUtf8(bytes, 0, moreMayCome);
}

}  // namespace

DecodedInput DecodeInput(std::string_view bytes, bool moreMayCome,
                         const KeyDecoderOptions& options) {
  const std::uint8_t first = Byte(bytes, 0);
  if (first == kEsc) return DecodeEscape(bytes, moreMayCome);
  if (first == options.backspaceByte) return Key(1, key::kBackspace);
  if (first == 0x08 || first == 0x7F) return Key(1, key::kCtrlBackspace);
  if (first == 0x00) return Ignored(1);    // Ctrl+Space: no PC character
  if (first < 0x80) return Key(1, first);  // characters, Enter (CR), Tab, Ctrl+letters
  return DecodeUtf8(bytes, 0, moreMayCome);
}

DecodedBatch DecodeAll(std::string_view bytes, bool moreMayCome, const KeyDecoderOptions& options,
                       PasteProgress* paste) {
  PasteProgress progress = paste != nullptr ? *paste : PasteProgress{};
  DecodedBatch batch;
  while (batch.consumed < bytes.size()) {
    if (progress.open && progress.length >= kPasteLengthCap) {
      batch.events.push_back(Paste(0, false).event);
      progress = PasteProgress{};
    }
    const std::string_view rest = bytes.substr(batch.consumed);
    const DecodedInput decoded =
        progress.open ? DecodePasted(rest, moreMayCome) : DecodeInput(rest, moreMayCome, options);
    if (decoded.outcome == DecodedInput::Outcome::NeedMore) break;
    if (progress.open) progress.length += decoded.length;
    if (decoded.outcome == DecodedInput::Outcome::Event) {
      batch.events.push_back(decoded.event);
      if (decoded.event.kind == InputEvent::Kind::PasteStart) progress = PasteProgress{true, 0};
      if (decoded.event.kind == InputEvent::Kind::PasteEnd) progress = PasteProgress{};
    }
    batch.consumed += decoded.length;
  }
  if (paste != nullptr) *paste = progress;
  return batch;
}

std::chrono::milliseconds TimeoutFor(std::string_view pending, bool inPaste) {
  const bool sequence = pending.size() >= 2 && Byte(pending, 0) == kEsc &&
                        (pending[1] == '[' || pending[1] == 'O' || pending[1] == 'P');
  return inPaste || sequence ? kSequenceTimeout : kEscapeTimeout;
}

}  // namespace pn
