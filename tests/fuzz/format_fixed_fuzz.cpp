// FormatFixed on any real, decimals and capacity: the digits are those of the
// exact value rounded to nearest with ties to even (the C library's printf in
// round-to-nearest), "?" and false from 10^18 on and for NaN, and a text that
// does not fit is cut and reported.
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "tests/fuzz/fuzz_support.h"
#include "ui/strings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pn::fuzz::SetUp();
  if (size < 10) return 0;
  double real = 0;
  std::memcpy(&real, data, sizeof real);
  const int decimals = static_cast<int>(data[8] % 24) - 3;  // -3 to 20: outside 0..17 is clamped
  const std::size_t capacity = data[9] % 48;
  const long double value = real;

  char out[64];
  std::memset(out, '#', sizeof out);
  const bool ok = pn::FormatFixed(value, decimals, std::span<char>(out, capacity));
  const std::string shown = std::to_string(real) + " with " + std::to_string(decimals) +
                            " decimals in " + std::to_string(capacity);
  for (std::size_t i = capacity; i < sizeof out; ++i)
    pn::fuzz::Check(out[i] == '#', "FormatFixed wrote past its text", shown);

  std::string expected;
  if (std::isnan(value) || std::fabs(value) >= 1e18L) {
    expected = "?";
  } else {
    const int clamped = decimals < 0 ? 0 : decimals > 17 ? 17 : decimals;
    char text[80];
    std::fesetround(FE_TONEAREST);
    std::snprintf(text, sizeof text, "%.*Lf", clamped, std::fabs(value));
    std::fesetround(FE_TOWARDZERO);
    expected = text;
    // A negative value keeps its sign even when it rounds to zero; -0 has none.
    if (std::signbit(value) && value != 0) expected = "-" + expected;
  }
  const bool fits = expected.size() <= capacity;
  const bool wantOk = expected != "?" && fits;
  pn::fuzz::Check(ok == wantOk, "FormatFixed's result", shown + " -> " + expected);
  const std::string got(pn::TextOf({out, capacity}));
  pn::fuzz::Check(got == expected.substr(0, capacity), "FormatFixed's digits",
                  shown + ": " + got + ", wanted " + expected);
  return 0;
}
