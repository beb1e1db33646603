// The key decoder on any bytes: decoding them at once gives the same events as
// decoding the same bytes as they arrive in pieces of any size (a sequence cut
// between two reads waits for its rest), every decode makes progress, and
// nothing is consumed that was not there.
#include <string>
#include <vector>

#include "platform/key_decoder.h"
#include "tests/fuzz/fuzz_support.h"

namespace pn {
namespace {

bool Same(const InputEvent& a, const InputEvent& b) {
  return a.kind == b.kind && a.code == b.code && a.extended == b.extended && a.column == b.column &&
         a.row == b.row;
}

std::string Describe(const std::vector<InputEvent>& events) {
  std::string text;
  for (const InputEvent& e : events)
    text += "(" + std::to_string(static_cast<int>(e.kind)) + " " + std::to_string(e.code) +
            (e.extended ? "x" : "") + " " + std::to_string(e.column) + "," + std::to_string(e.row) +
            ")";
  return text;
}

}  // namespace
}  // namespace pn

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pn;
  fuzz::InputReader input(data, size);
  KeyDecoderOptions options;
  options.backspaceByte = (input.Byte() & 1) != 0 ? 0x08 : 0x7F;
  const std::uint8_t pieceSeed = input.Byte();
  const std::string bytes(input.Rest());
  if (bytes.empty()) return 0;

  for (std::size_t at = 0; at < bytes.size();) {
    const DecodedInput one = DecodeInput(std::string_view(bytes).substr(at), false, options);
    fuzz::Check(one.outcome != DecodedInput::Outcome::NeedMore, "NeedMore when no more may come");
    fuzz::Check(one.length >= 1 && one.length <= bytes.size() - at,
                "a decode without progress or past the end");
    at += one.length;
  }
  const DecodedBatch whole = DecodeAll(bytes, false, options);
  fuzz::Check(whole.consumed == bytes.size(), "bytes left over when no more may come");

  // The same bytes in pieces: 1 to 16 bytes each, the sizes from the seed; an
  // open paste carries over from one piece to the next.
  std::vector<InputEvent> events;
  PasteProgress pasting;
  std::string pending;
  std::uint32_t state = pieceSeed * 2654435761u + 1;
  for (std::size_t at = 0; at < bytes.size();) {
    state = state * 1103515245u + 12345u;
    const std::size_t piece = std::min<std::size_t>(1 + (state >> 16) % 16, bytes.size() - at);
    pending += bytes.substr(at, piece);
    at += piece;
    const DecodedBatch batch = DecodeAll(pending, true, options, &pasting);
    fuzz::Check(batch.consumed <= pending.size(), "consumed more than arrived");
    events.insert(events.end(), batch.events.begin(), batch.events.end());
    pending.erase(0, batch.consumed);
  }
  if (!pending.empty()) {
    const DecodedBatch rest = DecodeAll(pending, false, options, &pasting);
    events.insert(events.end(), rest.events.begin(), rest.events.end());
  }
  bool same = events.size() == whole.events.size();
  for (std::size_t i = 0; same && i < events.size(); ++i) same = Same(events[i], whole.events[i]);
  if (!same)
    fuzz::Fail("pieces decode differently from the whole",
               fuzz::Escaped(bytes) + "\nwhole:  " + Describe(whole.events) +
                   "\npieces: " + Describe(events));
  return 0;
}
