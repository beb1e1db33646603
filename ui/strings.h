// STRINGS: texts in fixed-capacity character arrays and the number
// conversions. Every store is cut to the destination's capacity, never
// reported; a NUL follows the text when there is room.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/cp437.h"  // AsciiUpper: the one case fold, for characters and texts

namespace pn {

// "Not found" position of the searches.
constexpr std::uint16_t kNotFound = 65535;

// The text held in a character array: up to the first NUL, or the whole
// array when it holds none.
std::string_view TextOf(std::span<const char> array);

// A fixed-capacity text field with the byte layout of char[N] (record fields
// and file blocks use it as such).
template <std::size_t N>
struct Text {
  char chars[N] = {};

  std::string_view view() const { return TextOf(chars); }
  operator std::string_view() const { return view(); }
  operator std::span<char>() { return chars; }
  static constexpr std::size_t capacity() { return N; }
};

std::size_t Length(std::string_view text);
void Assign(std::string_view source, std::span<char> destination);
void Append(std::span<char> destination, std::string_view text);
void Concat(std::string_view first, std::string_view second, std::span<char> destination);
void Prepend(std::span<char> destination, std::string_view text);
void Extract(std::string_view source, std::size_t position, std::size_t count,
             std::span<char> destination);
void Insert(std::string_view text, std::span<char> destination, std::size_t position);
void Delete(std::span<char> text, std::size_t position, std::size_t count);
std::uint16_t FindText(std::string_view text, std::string_view pattern);
std::uint16_t FindTextFrom(std::string_view text, std::string_view pattern, std::size_t start);
std::uint16_t FindChar(std::string_view text, char character);
int Compare(std::string_view first, std::string_view second);  // -1, 0, +1 by unsigned bytes

void SplitAt(std::string_view source, char separator, std::span<char> left, std::span<char> right);
void RemoveSpaces(std::span<char> text);
void DeleteLeadingSpaces(std::span<char> text);
void CutTrailingSpaces(std::span<char> text);
// The text without its trailing blanks (names are held blank-padded).
std::string_view TrimTrailingBlanks(std::string_view text);
// Nothing but blanks, or nothing at all.
bool IsBlank(std::string_view text);
void PadRight(std::span<char> text, std::size_t width);
void PadLeft(std::span<char> text, std::size_t width);

void IntToText(std::int16_t value, std::size_t width, std::span<char> out);
void LongToText(std::int32_t value, std::size_t width, std::span<char> out);

// Parses [+|-]digits[.digits][E[+|-]digits]; an empty text, a lone sign or a
// lone point give 0 and succeed. On failure value = 0 and the result is false.
bool TextToReal(std::string_view text, float& value);

// Fixed-point text of a real, rounded to nearest with ties to even (the only
// place that does not truncate). "?" and false for a magnitude of 10^18 or
// more (or NaN); false when the text does not fit out, which then holds it cut.
// More than 17 decimals count as 17, fewer than 0 as 0.
bool FormatFixed(long double value, int decimals, std::span<char> out);

// The shortest decimal text that TextToReal, under the program's truncating
// rounding, reads back as exactly this real (the smallest such text when
// several have that length): "15" for 15, "0.1" for what "0.1" is read as.
// Fixed notation up to 9 decimals below 10^15, else a mantissa and an
// exponent ("1.5E-12", "3.4028235E38"); "-0" for negative zero. "?" and false
// for NaN and infinities, which no text gives; false when out is too short.
bool FormatShortest(float value, std::span<char> out);

// FormatFixed, then PadLeft to width on success.
bool RealToText(long double value, int decimals, std::size_t width, std::span<char> out);

}  // namespace pn
