#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace pn {

namespace {

// clang-format off
constexpr std::array<char32_t, 256> kGlyphs = {
    // 0x00
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    // 0x10
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    // 0x20
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    // 0x80
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    // 0xB0
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    // 0xE0
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};
// clang-format on

// Stand-ins on a terminal that cannot show the glyphs: frames as + - = |,
// shades and blocks as : % #, arrows as ^ v < >, letters without accents;
// the check mark (the sort mark) as *, apart from the arrows beside it.
constexpr std::string_view kAsciiOfCp437 =
    " oo****o#o#**dd*><|!PS-|^v><L-^v"
    " !\"#$%&'()*+,-./0123456789:;<=>?"
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmnopqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"
    "aiounNao?--%%!<>:%#|++++++|+++++"
    "++++-++++++++=+++++++++++++#####"
    "aBGpSsutFTOd8fen=+><||/~o..*n2# ";

// Writes the UTF-8 form of c into out and returns its length.
constexpr int EncodeUtf8(char32_t c, std::array<char, 4>& out) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

struct Utf8Table {
  std::array<char, 4> bytes[256];
  std::uint8_t length[256];
};

constexpr Utf8Table MakeUtf8Table() {
  Utf8Table table{};
  for (int code = 0; code < 256; ++code)
    table.length[code] = static_cast<std::uint8_t>(EncodeUtf8(kGlyphs[code], table.bytes[code]));
  return table;
}

constexpr Utf8Table kUtf8 = MakeUtf8Table();

// (glyph, code) for 0x80-0xFF, sorted by glyph, for mapping typed characters back.
using ReverseTable = std::array<std::pair<char32_t, std::uint8_t>, 128>;

constexpr ReverseTable MakeReverseTable() {
  ReverseTable table{};
  for (int code = 0x80; code < 0x100; ++code)
    table[code - 0x80] = {kGlyphs[code], static_cast<std::uint8_t>(code)};
  std::sort(table.begin(), table.end());
  return table;
}

constexpr ReverseTable kReverse = MakeReverseTable();

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t code) { return kGlyphs[code]; }

std::string_view Cp437Utf8(std::uint8_t code) {
  return {kUtf8.bytes[code].data(), kUtf8.length[code]};
}

std::string Cp437TextUtf8(std::string_view text) {
  std::string shown;
  for (const char c : text) shown += Cp437Utf8(static_cast<std::uint8_t>(c));
  return shown;
}

std::uint8_t UnicodeToCp437(char32_t character) {
  if (character >= 0x20 && character < 0x7F) return static_cast<std::uint8_t>(character);
  auto found = std::lower_bound(kReverse.begin(), kReverse.end(),
                                std::pair<char32_t, std::uint8_t>{character, 0});
  if (found != kReverse.end() && found->first == character) return found->second;
  return 0;
}

void AppendUtf8(std::string& out, char32_t c) {
  std::array<char, 4> bytes{};
  out.append(bytes.data(), EncodeUtf8(c, bytes));
}

std::uint8_t Cp437Ascii(std::uint8_t code) {
  return static_cast<std::uint8_t>(kAsciiOfCp437[code]);
}

}  // namespace pn
