// Turns the bytes a terminal sends into the console's key and mouse events.
//
// Terminals send one key in several forms (CSI and SS3 cursor keys, ESC[1~,
// ESC[H and ESC O H for Home, ESC followed by a letter for Alt), and xterm,
// tmux, rxvt and the Linux console differ; all of them are decoded here, in
// one pure function, so the forms can be tested as tables.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace pn {

// How long a lone ESC waits for the rest of a sequence before it counts as
// the Esc key. Terminals send a sequence in one write, so this only has to
// cover the scheduling jitter between the pieces.
constexpr std::chrono::milliseconds kEscapeTimeout{25};
// Once ESC [ or ESC O has come, the bytes are a sequence and not the Esc key:
// the rest is waited for longer, as a slow link may split it.
constexpr std::chrono::milliseconds kSequenceTimeout{250};

struct KeyDecoderOptions {
  // The byte the Backspace key sends (the terminal's erase character, 0x7F
  // on nearly every terminal, 0x08 on a few). It decodes as Backspace (8);
  // the other one of 0x08 and 0x7F, which those terminals send for
  // Ctrl+Backspace, decodes as Ctrl+Backspace (127).
  std::uint8_t backspaceByte = 0x7F;
};

struct DecodedInput {
  enum class Outcome : std::uint8_t {
    Event,     // `event` was decoded from the first `length` bytes
    Ignored,   // the first `length` bytes are a sequence without a meaning here
    NeedMore,  // the bytes are the start of a sequence; wait for the rest
  };
  Outcome outcome = Outcome::NeedMore;
  std::size_t length = 0;
  InputEvent event;
};

// Decodes the first event of `bytes` (which must not be empty). When
// `moreMayCome` is false (the escape timeout has passed since the last byte
// arrived) NeedMore is never returned: a lone ESC is the Esc key, and a cut-off
// sequence is ignored as a whole.
DecodedInput DecodeInput(std::string_view bytes, bool moreMayCome,
                         const KeyDecoderOptions& options = {});

// A paste whose end never comes (a terminal that lost it, stray bytes) must
// not take every later key for text: it ends after this long without input
// (the terminal console sees to that) or after this many bytes.
constexpr std::chrono::milliseconds kPasteQuietTimeout{1000};
constexpr std::size_t kPasteLengthCap = std::size_t{1} << 20;

// The paste being read, carried from one call of DecodeAll to the next.
struct PasteProgress {
  bool open = false;
  std::size_t length = 0;  // bytes of it so far
};

struct DecodedBatch {
  std::vector<InputEvent> events;
  std::size_t consumed = 0;  // bytes used; the rest starts an unfinished sequence
};

// Decodes as many whole events as the bytes hold. A bracketed paste
// (ESC [ 200 ~ ... ESC [ 201 ~) gives PasteStart, its characters as keys (line
// ends and tabs as blanks, other control characters dropped) and PasteEnd;
// past kPasteLengthCap bytes it ends there (PasteEnd), and what follows is
// keys again.
DecodedBatch DecodeAll(std::string_view bytes, bool moreMayCome,
                       const KeyDecoderOptions& options = {}, PasteProgress* paste = nullptr);

// How long to wait for more after the last byte came, with `pending` (not
// empty) the undecoded start of a sequence.
std::chrono::milliseconds TimeoutFor(std::string_view pending, bool inPaste);

}  // namespace pn
