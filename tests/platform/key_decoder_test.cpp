#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "platform/key_decoder.h"

namespace pn {

std::ostream& operator<<(std::ostream& out, const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::Key: return out << "key " << int(e.code) << " ext " << e.extended;
    case InputEvent::Kind::ButtonDown: return out << "down " << e.column << "," << e.row;
    case InputEvent::Kind::ButtonUp: return out << "up " << e.column << "," << e.row;
    case InputEvent::Kind::PasteStart: return out << "paste start";
    case InputEvent::Kind::PasteEnd: return out << "paste end";
    case InputEvent::Kind::EndRequest: return out << "end request " << int(e.code);
  }
  return out;
}

namespace {

using namespace key;  // the expected codes by name

InputEvent K(std::uint8_t code) { return {InputEvent::Kind::Key, code, false, 1, 1}; }
InputEvent X(std::uint8_t code) { return {InputEvent::Kind::Key, code, true, 1, 1}; }
InputEvent Down(int column, int row) {
  return {InputEvent::Kind::ButtonDown, 0, false, column, row};
}
InputEvent Up(int column, int row) { return {InputEvent::Kind::ButtonUp, 0, false, column, row}; }
InputEvent PasteStart() { return {InputEvent::Kind::PasteStart, 0, false, 1, 1}; }
InputEvent PasteEnd() { return {InputEvent::Kind::PasteEnd, 0, false, 1, 1}; }

bool Same(const InputEvent& a, const InputEvent& b) {
  return a.kind == b.kind && a.code == b.code && a.extended == b.extended &&
         (a.kind == InputEvent::Kind::Key || (a.column == b.column && a.row == b.row));
}

std::string Printable(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 0x1B) out += "ESC";
    else if (c < 0x20 || c >= 0x7F) out += "\\x" + std::to_string(c);
    else out += static_cast<char>(c);
  }
  return out;
}

struct Case {
  std::string bytes;
  std::vector<InputEvent> events;
};

// Every case is a whole read from the terminal: all of it is consumed, even
// when more bytes may still come.
void ExpectDecodes(const std::vector<Case>& cases, const KeyDecoderOptions& options = {}) {
  for (const Case& c : cases) {
    const DecodedBatch batch = DecodeAll(c.bytes, true, options);
    EXPECT_EQ(batch.consumed, c.bytes.size()) << Printable(c.bytes);
    ASSERT_EQ(batch.events.size(), c.events.size()) << Printable(c.bytes);
    for (std::size_t i = 0; i < c.events.size(); ++i)
      EXPECT_TRUE(Same(batch.events[i], c.events[i]))
          << Printable(c.bytes) << ": got " << batch.events[i] << ", want " << c.events[i];
  }
}

TEST(KeyDecoder, CursorAndEditingKeysInEveryForm) {
  // clang-format off
  ExpectDecodes({
      {"\x1b[A", {X(kUp)}}, {"\x1b[B", {X(kDown)}}, {"\x1b[C", {X(kRight)}}, {"\x1b[D", {X(kLeft)}},
      {"\x1bOA", {X(kUp)}}, {"\x1bOB", {X(kDown)}}, {"\x1bOC", {X(kRight)}}, {"\x1bOD", {X(kLeft)}},
      {"\x1b[1~", {X(kHome)}}, {"\x1b[7~", {X(kHome)}}, {"\x1b[H", {X(kHome)}}, {"\x1bOH", {X(kHome)}},
      {"\x1b[4~", {X(kEnd)}}, {"\x1b[8~", {X(kEnd)}}, {"\x1b[F", {X(kEnd)}}, {"\x1bOF", {X(kEnd)}},
      {"\x1b[2~", {X(kIns)}}, {"\x1b[3~", {X(kDel)}}, {"\x1b[5~", {X(kPgUp)}}, {"\x1b[6~", {X(kPgDn)}},
      {"\x1b[Z", {X(kShiftTab)}},
      // modifiers are dropped: the plain key arrives
      {"\x1b[1;5A", {X(kUp)}}, {"\x1b[1;2D", {X(kLeft)}}, {"\x1b[3;5~", {X(kDel)}},
      {"\x1b[1;3H", {X(kHome)}}, {"\x1b[5;2~", {X(kPgUp)}},
      // rxvt's modified forms
      {"\x1bOa", {X(kUp)}}, {"\x1b[d", {X(kLeft)}}, {"\x1b[2^", {X(kIns)}}, {"\x1b[6$", {X(kPgDn)}},
  });
  // clang-format on
}

TEST(KeyDecoder, FunctionKeysInEveryForm) {
  // clang-format off
  ExpectDecodes({
      {"\x1bOP", {X(kF1)}}, {"\x1bOQ", {X(kF2)}}, {"\x1bOR", {X(kF3)}}, {"\x1bOS", {X(kF4)}},
      {"\x1b[11~", {X(kF1)}}, {"\x1b[12~", {X(kF2)}}, {"\x1b[13~", {X(kF3)}}, {"\x1b[14~", {X(kF4)}},
      {"\x1b[[A", {X(kF1)}}, {"\x1b[[B", {X(kF2)}}, {"\x1b[[C", {X(kF3)}}, {"\x1b[[D", {X(kF4)}},
      {"\x1b[[E", {X(kF5)}}, {"\x1b[15~", {X(kF5)}}, {"\x1b[17~", {X(kF6)}}, {"\x1b[18~", {X(kF7)}},
      {"\x1b[19~", {X(kF8)}}, {"\x1b[20~", {X(kF9)}}, {"\x1b[21~", {X(kF10)}},
      {"\x1b[1;2P", {X(kF1)}}, {"\x1b[1;5S", {X(kF4)}}, {"\x1bO2Q", {X(kF2)}},
      {"\x1b[15;5~", {X(kF5)}},
      // F11, F12 and the keys beyond have no code here
      {"\x1b[23~", {}}, {"\x1b[24~", {}}, {"\x1b[29~", {}},
  });
  // clang-format on
}

TEST(KeyDecoder, AltLettersBecomeTheirScanCodes) {
  std::vector<Case> cases;
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    const std::uint8_t code = AltScanCode(letter);
    cases.push_back({std::string("\x1b") + letter, {X(code)}});
    if (letter != 'o' && letter != 'p')  // ESC O and ESC P start sequences: below
      cases.push_back({std::string("\x1b") + char(letter - 32), {X(code)}});  // with Shift
  }
  ExpectDecodes(cases);
  // ESC O or ESC P alone, once the timeout has passed, is Alt+Shift+O or P.
  for (char letter : {'O', 'P'}) {
    const DecodedInput alt = DecodeInput(std::string("\x1b") + letter, false);
    EXPECT_TRUE(alt.outcome == DecodedInput::Outcome::Event &&
                Same(alt.event, X(AltScanCode(letter))))
        << letter;
  }
}

TEST(KeyDecoder, PlainAndControlKeys) {
  // clang-format off
  ExpectDecodes({
      {"a", {K('a')}}, {";", {K(59)}}, {"H", {K(72)}}, {" ~", {K(' '), K('~')}},
      {"\r", {K(kEnter)}}, {"\n", {K(10)}}, {"\t", {K(kTab)}},
      {"\x7f", {K(kBackspace)}}, {"\x08", {K(kCtrlBackspace)}},
      {"\x05\x19", {K(5), K(25)}}, {"\x1e", {K(30)}}, {"\x1c", {K(28)}}, {"\x00", {}},
      // keypad in application mode
      {"\x1bOM", {K(kEnter)}}, {"\x1bOp", {K('0')}}, {"\x1bOy", {K('9')}}, {"\x1bOk", {K('+')}},
      {"\x1bOo", {K('/')}},
  });
  // clang-format on
}

TEST(KeyDecoder, BackspaceFollowsTheTerminalsEraseCharacter) {
  KeyDecoderOptions eraseIsCtrlH;
  eraseIsCtrlH.backspaceByte = 0x08;
  ExpectDecodes({{"\x08", {K(kBackspace)}}, {"\x7f", {K(kCtrlBackspace)}}}, eraseIsCtrlH);
}

TEST(KeyDecoder, TypedUtf8CharactersBecomeCodePage437) {
  // clang-format off
  ExpectDecodes({
      {"\xC3\xA9", {K(0x82)}},                  // é
      {"\xC3\xBC\xC3\xB1", {K(0x81), K(0xA4)}},  // üñ
      {"\xC2\xB0", {K(0xF8)}},                  // °
      {"\xE2\x95\x94", {K(0xC9)}},              // ╔ (pasted)
      {"\xE2\x82\xAC", {}},                     // € has no code: dropped
      {"\xF0\x9F\x98\x80x", {K('x')}},          // an emoji is dropped whole
      {"\xE2\x98\xBA", {}},                     // ☺ is not Ctrl+A
      {"\xC1\xA9", {}}, {"\xFF", {}}, {"\x80z", {K('z')}},  // invalid bytes
      {"\xC3" "a", {K('a')}},                   // a broken character does not eat the next key
      {"\x1b\xC3\xA9", {}},                     // Alt+é
  });
  // clang-format on
}

TEST(KeyDecoder, LeftButtonMouseReports) {
  // clang-format off
  ExpectDecodes({
      {"\x1b[<0;13;7M", {Down(13, 7)}},
      {"\x1b[<0;13;7m", {Up(13, 7)}},
      {"\x1b[<0;80;25M\x1b[<0;80;25m", {Down(80, 25), Up(80, 25)}},
      {"\x1b[<4;2;3M", {Down(2, 3)}},   // with Shift
      {"\x1b[<16;2;3m", {Up(2, 3)}},    // with Ctrl
      {"\x1b[<2;5;5M\x1b[<2;5;5m", {}},  // right button
      {"\x1b[<1;5;5M", {}},              // middle button
      {"\x1b[<32;6;5M", {}},             // dragging
      {"\x1b[<35;6;5M", {}},             // moving without a button
      {"\x1b[<64;5;5M", {}},             // wheel
      {"\x1b[<0;5M", {}},                // too few numbers
      {"\x1b[M !!\x1b[M#!!", {Down(1, 1), Up(1, 1)}},  // the old byte form
      {"\x1b[M\"!!", {}},
      {"\x1b[M`!!", {}},
  });
  // clang-format on
}

TEST(KeyDecoder, UnknownSequencesAreSwallowedWhole) {
  // clang-format off
  ExpectDecodes({
      {"\x1b[?1;2c", {}},          // a device attribute reply
      {"\x1b[201~", {PasteEnd()}},  // a paste end without its start: no key
      {"\x1b[I\x1b[O", {}},        // focus in and out
      {"\x1b[99x", {}},            // unknown final
      {"\x1b[P", {}},              // bare CSI P is not F1
      {"\x1b[[Zq", {K('q')}},      // unknown Linux console form
      {"\x1bOZ", {}},
      {"\x1b""1", {}},             // Alt+digit
      {"\x1b\x7f", {}},            // Alt+Backspace
      {"\x1b[1;5\x1b[A", {X(kUp)}},  // a sequence broken off by the next key
      {"\x1b[" + std::string(80, '9') + "~", {}},  // overlong: dropped, not leaked
  });
  // clang-format on
}

TEST(KeyDecoder, EscAloneWaitsThenCountsAsEsc) {
  for (const char* start : {"\x1b", "\x1b[", "\x1b[1;", "\x1b[<0;12", "\x1bO", "\x1b[[", "\x1b[M!",
                            "\xC3", "\xE2\x95", "\x1b\xC3"}) {
    const DecodedInput waiting = DecodeInput(start, true);
    EXPECT_EQ(waiting.outcome, DecodedInput::Outcome::NeedMore) << Printable(start);
  }
  // After the timeout: ESC is the Esc key; a cut-off sequence goes as a whole.
  const DecodedInput esc = DecodeInput("\x1b", false);
  EXPECT_EQ(esc.outcome, DecodedInput::Outcome::Event);
  EXPECT_TRUE(Same(esc.event, K(kEsc)));
  for (const char* cut : {"\x1b[", "\x1b[1;", "\x1b[<0;12", "\xE2\x95"}) {
    const DecodedInput gone = DecodeInput(cut, false);
    EXPECT_EQ(gone.outcome, DecodedInput::Outcome::Ignored) << Printable(cut);
    EXPECT_EQ(gone.length, std::string(cut).size()) << Printable(cut);
  }
}

TEST(KeyDecoder, BatchStopsInFrontOfAnUnfinishedSequence) {
  const std::string bytes = "ab\x1b[1";
  DecodedBatch batch = DecodeAll(bytes, true);
  EXPECT_EQ(batch.consumed, 2u);
  ASSERT_EQ(batch.events.size(), 2u);
  // The rest arrives: the whole key is decoded, never half of it as text.
  batch = DecodeAll(bytes.substr(batch.consumed) + "5~", true);
  EXPECT_EQ(batch.consumed, 5u);
  ASSERT_EQ(batch.events.size(), 1u);
  EXPECT_TRUE(Same(batch.events[0], X(kF5)));
  // Esc pressed twice, and Esc followed by a real sequence.
  batch = DecodeAll("\x1b\x1b", true);
  EXPECT_EQ(batch.consumed, 1u);  // the second may still start a sequence
  ASSERT_EQ(batch.events.size(), 1u);
  EXPECT_TRUE(Same(batch.events[0], K(kEsc)));
  batch = DecodeAll("\x1b\x1b", false);
  ASSERT_EQ(batch.events.size(), 2u);
  EXPECT_TRUE(Same(batch.events[1], K(kEsc)));
  ExpectDecodes({{"\x1b\x1b[A", {K(kEsc), X(kUp)}}});
}

std::vector<InputEvent> Chars(std::string_view text) {
  std::vector<InputEvent> events;
  for (char c : text) events.push_back(K(static_cast<std::uint8_t>(c)));
  return events;
}

// A paste is text: what would be keys (Esc, Backspace, Enter, a cursor
// sequence) arrives as harmless characters or not at all.
TEST(KeyDecoder, BracketedPasteIsTextBetweenItsMarkers) {
  std::vector<InputEvent> want = {PasteStart()};
  for (const InputEvent& e : Chars("a b[A c d e")) want.push_back(e);
  want.push_back(K(0x82));  // é
  want.push_back(PasteEnd());
  want.push_back(X(72));  // after the paste, keys again
  ExpectDecodes({{"\x1b[200~a\r\nb\x1b[A\tc\rd\ne\x7f\x01\xC3\xA9\x1b[201~\x1b[A", want}});
}

TEST(KeyDecoder, PasteStateCarriesOverReads) {
  PasteProgress paste;
  DecodedBatch batch = DecodeAll("\x1b[200~ab\x1b[20", true, {}, &paste);
  EXPECT_TRUE(paste.open);
  EXPECT_EQ(paste.length, 2u);
  EXPECT_EQ(batch.consumed, 8u);  // the end marker may be coming
  ASSERT_EQ(batch.events.size(), 3u);
  batch = DecodeAll("\x1b[201~q", true, {}, &paste);
  EXPECT_FALSE(paste.open);
  ASSERT_EQ(batch.events.size(), 2u);
  EXPECT_TRUE(Same(batch.events[0], PasteEnd()));
  EXPECT_TRUE(Same(batch.events[1], K('q')));
}

// A pasted CR LF is one blank even when a read ends between the two.
TEST(KeyDecoder, PastedLineEndSplitOverReadsIsOneBlank) {
  PasteProgress paste;
  DecodedBatch batch = DecodeAll("\x1b[200~a\r", true, {}, &paste);
  EXPECT_EQ(batch.consumed, 7u);  // the CR waits for a possible LF
  ASSERT_EQ(batch.events.size(), 2u);
  batch = DecodeAll("\r\nb", true, {}, &paste);
  ASSERT_EQ(batch.events.size(), 2u);
  EXPECT_TRUE(Same(batch.events[0], K(' ')));
  EXPECT_TRUE(Same(batch.events[1], K('b')));
  batch = DecodeAll("\r", false, {}, &paste);  // nothing more came
  ASSERT_EQ(batch.events.size(), 1u);
  EXPECT_TRUE(Same(batch.events[0], K(' ')));
}

// A paste start whose end never comes ends at the cap, in one read or over
// many: what follows is keys that act again.
TEST(KeyDecoder, PasteWithoutItsEndEndsAtTheCap) {
  const std::string text(kPasteLengthCap, 'a');
  for (std::size_t piece : {kPasteLengthCap + 10, std::size_t{4096}}) {
    PasteProgress paste;
    std::vector<InputEvent> events;
    const std::string bytes = "\x1b[200~" + text + "\x1b[A";
    std::string pending;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
      pending += bytes.substr(at, piece);
      const DecodedBatch batch = DecodeAll(pending, true, {}, &paste);
      events.insert(events.end(), batch.events.begin(), batch.events.end());
      pending.erase(0, batch.consumed);
    }
    EXPECT_TRUE(pending.empty());
    ASSERT_EQ(events.size(), kPasteLengthCap + 3) << piece;
    EXPECT_TRUE(Same(events[kPasteLengthCap], K('a')));
    EXPECT_TRUE(Same(events[kPasteLengthCap + 1], PasteEnd())) << piece;
    EXPECT_TRUE(Same(events.back(), X(kUp))) << piece;
    EXPECT_FALSE(paste.open);
  }
}

// Long or unfinished sequences decode alike in one read or in pieces: where
// the reads fall does not change what comes after them.
TEST(KeyDecoder, LongAndCutSequencesDecodeAlikeInOneReadOrInPieces) {
  const std::string cases[] = {
      "\x1b[" + std::string(80, '.') + "<0;1o",        // intermediate bytes without end
      "\x1bP1$r" + std::string(70, 'x') + "\x1b\\ab",  // a long settings reply
      "b\x1bP0$rC;x",                                  // one cut before its "$r"
  };
  for (const std::string& bytes : cases) {
    const DecodedBatch whole = DecodeAll(bytes, false);
    std::vector<InputEvent> pieces;
    std::string pending;
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
      pending += bytes.substr(at, 3);
      DecodedBatch batch = DecodeAll(pending, true);
      pieces.insert(pieces.end(), batch.events.begin(), batch.events.end());
      pending.erase(0, batch.consumed);
    }
    DecodedBatch rest = DecodeAll(pending, false);
    pieces.insert(pieces.end(), rest.events.begin(), rest.events.end());
    ASSERT_EQ(pieces.size(), whole.events.size()) << bytes;
    for (std::size_t i = 0; i < pieces.size(); ++i)
      EXPECT_TRUE(Same(pieces[i], whole.events[i])) << i;
  }
}

// A lone ESC is soon the Esc key; a started sequence gets time for its rest.
TEST(KeyDecoder, StartedSequencesWaitLongerThanALoneEscape) {
  EXPECT_EQ(TimeoutFor("\x1b", false), kEscapeTimeout);
  EXPECT_EQ(TimeoutFor("\xE2\x95", false), kEscapeTimeout);
  for (const char* started : {"\x1b[", "\x1b[1", "\x1bO", "\x1b[<0;12"})
    EXPECT_GE(TimeoutFor(started, false).count(), 200) << Printable(started);
  EXPECT_GE(TimeoutFor("\x1b[20", true).count(), 200);
  EXPECT_LE(kEscapeTimeout.count(), 50);
}

TEST(KeyDecoder, SettingsRepliesAreNoKeys) {
  ExpectDecodes(
      {{"\x1bP1$r2 q\x1b\\x", {K('x')}}, {"\x1bP0$r\x1b\\", {}}, {"\x1bPq", {X(25), K('q')}}});
}

}  // namespace
}  // namespace pn
