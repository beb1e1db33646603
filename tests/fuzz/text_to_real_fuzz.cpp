// TextToReal on any text: it succeeds exactly on the accepted form
// ([+|-]digits[.digits][E[+|-]digits], capital E only), and then gives the
// value of the text rounded toward zero (the C library's conversion in the
// program's rounding mode), within one step of a 32-bit real.
#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/fuzz/fuzz_support.h"
#include "ui/strings.h"

namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }

// Whether the text has the accepted form; `number` is it in the C library's
// spelling (a lone sign or point reads as 0).
bool Accepted(std::string_view text, std::string& number) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t mantissaDigits = 0;
  while (i < text.size() && Digit(text[i])) ++i, ++mantissaDigits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && Digit(text[i])) ++i, ++mantissaDigits;
  }
  const std::size_t mantissaEnd = i;
  if (i < text.size() && text[i] == 'E') {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < text.size() && Digit(text[i])) ++i;
  }
  if (i != text.size()) return false;
  if (mantissaDigits == 0) {
    number = "0";
    return true;
  }
  number = std::string(text.substr(0, mantissaEnd));
  if (number.back() == '.') number.pop_back();
  if (number.back() == '+' || number.back() == '-') number += "0";
  const std::string_view exponent = text.substr(mantissaEnd);
  if (exponent.size() > 1 && Digit(exponent.back()))
    number += "e" + std::string(exponent.substr(1));
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pn::fuzz::SetUp();  // the program's rounding toward zero
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  float value = 1.0f;
  const bool ok = pn::TextToReal(text, value);
  std::string number;
  const bool accepted = Accepted(text, number);
  const std::string shown =
      pn::fuzz::Escaped(text.substr(0, 200)) + " gave " + std::to_string(value);
  pn::fuzz::Check(ok == accepted,
                  ok ? "a text outside the form was read" : "a text of the form was refused",
                  shown);
  if (!ok) {
    pn::fuzz::Check(value == 0.0f, "a refused text did not give 0", shown);
    return 0;
  }
  errno = 0;
  const float expected = std::strtof(number.c_str(), nullptr);
  // One step of the 32-bit real either way: the scaling may truncate once more.
  const float below = std::nextafter(expected, 0.0f);
  const float above = std::nextafter(expected, expected < 0 ? -INFINITY : INFINITY);
  const bool close = value == expected || value == below || value == above ||
                     (std::fabs(expected) < 1e-37f && std::fabs(value) < 1e-37f);
  pn::fuzz::Check(close, "a wrong value",
                  shown + ", wanted " + std::to_string(expected) + " (" +
                      std::to_string(static_cast<double>(expected)) + ")");
  return 0;
}
