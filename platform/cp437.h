// The PC character set (code page 437) and its Unicode glyphs, for showing
// cells on a UTF-8 terminal and for mapping typed characters back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pn {

// The glyph of a code page 437 code. 0x00 and 0x20 are both a space; the
// control codes 0x01-0x1F and 0x7F are the PC's pictures (smileys, arrows, ...).
char32_t Cp437ToUnicode(std::uint8_t code);

// The glyph of a code as UTF-8 (1 to 3 bytes), from a precomputed table.
std::string_view Cp437Utf8(std::uint8_t code);
// A text of codes as the screen shows it, in UTF-8: each byte its glyph, so a
// control byte shows as its picture and never acts where the text is read.
std::string Cp437TextUtf8(std::string_view text);

// A printable ASCII stand-in (0x20-0x7E) for a code, for terminals whose
// character set is not UTF-8.
std::uint8_t Cp437Ascii(std::uint8_t code);

// The code page 437 code of a Unicode character typed by the user: ASCII
// 0x20-0x7E as itself, and 0x80-0xFF where the glyph exists (é -> 0x82).
// Returns 0 when the character has no code there; the PC pictures of the
// control codes are never returned, so a typed ☺ cannot pass for Ctrl+A.
std::uint8_t UnicodeToCp437(char32_t character);

// ASCII a..z as capitals; every other code (the accented letters among them)
// stays as it is. Commands, switch keys, drive letters and DOS names fold
// with this.
constexpr char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr std::uint8_t AsciiUpper(std::uint8_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}

// Appends the UTF-8 form of a code point (U+0000 to U+10FFFF; anything else,
// and surrogates, as U+FFFD).
void AppendUtf8(std::string& out, char32_t character);

}  // namespace pn
