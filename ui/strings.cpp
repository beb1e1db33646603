#include "ui/strings.h"

#include <algorithm>
#include <array>
#include <cfenv>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

namespace pn {

namespace {

// Stores the concatenation of the parts into destination, cut to its
// capacity. The parts may view the destination itself, so they are joined
// in a scratch buffer first.
void Store(std::span<char> destination, std::string_view a, std::string_view b = {},
           std::string_view c = {}) {
  char local[512];
  std::string heap;
  // Capping the total up front bounds both the scratch space and the final copy. Joining "abcdef"
  // and "ghi" into an array of 8 gives "abcdefgh" with no NUL.
  const std::size_t total = std::min(a.size() + b.size() + c.size(), destination.size());
  char* scratch = local;
  if (total > sizeof local) {
    heap.resize(total);
    scratch = heap.data();
  }
  std::size_t n = 0;
  for (std::string_view part : {a, b, c}) {
    const std::size_t take = std::min(part.size(), total - n);
    // An empty view may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (take != 0) std::memcpy(scratch + n, part.data(), take);
    n += take;
  }
  if (n != 0) std::memcpy(destination.data(), scratch, n);
  if (n < destination.size()) destination[n] = '\0';
}

std::string_view Prefix(std::string_view text, std::size_t position) {
  return text.substr(0, std::min(position, text.size()));
}

// The test is needed because substr throws for a position beyond the end; here such a position
// gives an empty text.
std::string_view SuffixFrom(std::string_view text, std::size_t position) {
  return position >= text.size() ? std::string_view{} : text.substr(position);
}

// Positions are returned in 16 bits, so a match has to lie within that range to be reported
// correctly.
std::uint16_t PositionResult(std::size_t found) {
  return found == std::string_view::npos ? kNotFound : static_cast<std::uint16_t>(found);
}

// Leaves a text alone that already has the width. The width should fit the array: with padding in
// front, the cut falls on the text itself, so "42" padded to 5 in an array of 4 keeps three spaces
// and the "4".
void Spaces(std::span<char> text, std::size_t width, bool inFront) {
  const std::string_view current = TextOf(text);
  if (current.size() >= width) return;
  const std::string padding(width - current.size(), ' ');
  if (inFront) Store(text, padding, current);
  else Store(text, current, padding);
}

void SignedToText(long long value, std::size_t width, std::span<char> out) {
  char digits[24];
  std::size_t n = 0;
  // Negating in unsigned arithmetic also works for the lowest value, whose positive counterpart
  // doesn't fit in a signed long long.
  unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                           : static_cast<unsigned long long>(value);
  // Digits are filled in from the back, and the loop runs at least once so that 0 gives "0". For
  // -305 the array ends in "-305", n is 4 and the view starts at index 20.
  do {
    digits[sizeof digits - 1 - n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) digits[sizeof digits - 1 - n++] = '-';
  Store(out, std::string_view(digits + sizeof digits - n, n));
  PadLeft(out, width);
}

// 10^exponent in extended precision (exact up to 10^27, truncated beyond).
long double PowerOfTen(unsigned exponent) {
  long double result = 1.0L;
  long double factor = 10.0L;
  // Squares the factor for each bit of the exponent and multiplies in those whose bit is set: 13
  // is binary 1101, so the result is 10 * 10^4 * 10^8.
  while (exponent != 0) {
    if (exponent & 1U) result *= factor;
    factor *= factor;
    exponent >>= 1U;
  }
  return result;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Numbers are read back as the program reads them, rounding toward zero,
// whatever the caller's rounding mode.
class TruncatingRounding {
 public:
  TruncatingRounding() : saved_(std::fegetround()) {
    if (saved_ != FE_TOWARDZERO) std::fesetround(FE_TOWARDZERO);
  }
  ~TruncatingRounding() {
    if (saved_ != FE_TOWARDZERO) std::fesetround(saved_);
  }
  TruncatingRounding(const TruncatingRounding&) = delete;
  TruncatingRounding& operator=(const TruncatingRounding&) = delete;

 private:
  int saved_;
};

// 10^n for n from -kPowerBias to kPowerBias, to within a unit in the last
// place.
constexpr int kPowerBias = 64;
const std::array<double, 2 * kPowerBias + 1>& PowersOfTen() {
  static const auto table = [] {
    std::array<double, 2 * kPowerBias + 1> powers{};
    for (int n = 0; n <= kPowerBias; ++n) {
      const long double power = PowerOfTen(static_cast<unsigned>(n));
      powers[kPowerBias + n] = static_cast<double>(power);
      powers[kPowerBias - n] = static_cast<double>(1.0L / power);
    }
    return powers;
  }();
  return table;
}

// The text of digits x 10^exponent, `digits` > 0 without trailing zeros: fixed
// notation with at most 9 decimals below 10^15, else mantissa and exponent.
std::size_t DecimalText(bool negative, std::uint64_t digits, int exponent, char* text) {
  char figures[24];
  int count = 0;
  for (std::uint64_t rest = digits; rest != 0; rest /= 10)
    figures[sizeof figures - 1 - count++] = static_cast<char>('0' + rest % 10);
  const char* first = figures + sizeof figures - count;
  const int before = count + exponent;  // digits before the point
  char* at = text;
  if (negative) *at++ = '-';
  if (exponent >= -9 && before <= 15) {
    if (before <= 0) {
      *at++ = '0';
      *at++ = '.';
      for (int i = before; i < 0; ++i) *at++ = '0';
      for (int i = 0; i < count; ++i) *at++ = first[i];
    } else {
      for (int i = 0; i < count; ++i) {
        if (i == before) *at++ = '.';
        *at++ = first[i];
      }
      for (int i = count; i < before; ++i) *at++ = '0';
    }
  } else {
    *at++ = first[0];
    if (count > 1) *at++ = '.';
    for (int i = 1; i < count; ++i) *at++ = first[i];
    *at++ = 'E';
    int power = before - 1;
    if (power < 0) *at++ = '-', power = -power;
    char exponentFigures[8];
    int n = 0;
    do {
      exponentFigures[n++] = static_cast<char>('0' + power % 10);
      power /= 10;
    } while (power != 0);
    while (n != 0) *at++ = exponentFigures[--n];
  }
  return static_cast<std::size_t>(at - text);
}

}  // namespace

// Gives a view into the array, not a copy, so later changes to the array show through it.
std::string_view TextOf(std::span<const char> array) {
  if (array.empty()) return {};
  const void* nul = std::memchr(array.data(), '\0', array.size());
  const std::size_t length =
      nul == nullptr ? array.size()
                     : static_cast<std::size_t>(static_cast<const char*>(nul) - array.data());
  return std::string_view(array.data(), length);
}

std::size_t Length(std::string_view text) { return text.size(); }

void Assign(std::string_view source, std::span<char> destination) { Store(destination, source); }

void Append(std::span<char> destination, std::string_view text) {
  Store(destination, TextOf(destination), text);
}

void Concat(std::string_view first, std::string_view second, std::span<char> destination) {
  Store(destination, first, second);
}

// When the result is too long, the old text loses its end: "ab" put before "cd" in an array of 3
// leaves "abc".
void Prepend(std::span<char> destination, std::string_view text) {
  Store(destination, text, TextOf(destination));
}

// A position past the end gives an empty result, and a count that is too large takes what is left.
void Extract(std::string_view source, std::size_t position, std::size_t count,
             std::span<char> destination) {
  Store(destination, SuffixFrom(source, position).substr(0, count));
}

// A position past the end appends. Putting "cd" into "abef" at 2 stores "ab", "cd" and "ef" as
// three parts.
void Insert(std::string_view text, std::span<char> destination, std::size_t position) {
  const std::string_view current = TextOf(destination);
  Store(destination, Prefix(current, position), text, SuffixFrom(current, position));
}

void Delete(std::span<char> text, std::size_t position, std::size_t count) {
  const std::string_view current = TextOf(text);
  if (position >= current.size() || count == 0) return;
  // Limiting the count by subtraction keeps position + count from overflowing below. Deleting 2
  // characters at 1 from "abcdef" leaves "adef".
  count = std::min(count, current.size() - position);
  Store(text, current.substr(0, position), current.substr(position + count));
}

std::uint16_t FindText(std::string_view text, std::string_view pattern) {
  return FindTextFrom(text, pattern, 0);
}

// An empty pattern occurs nowhere.
std::uint16_t FindTextFrom(std::string_view text, std::string_view pattern, std::size_t start) {
  if (pattern.empty() || start > text.size()) return kNotFound;
  return PositionResult(text.find(pattern, start));
}

std::uint16_t FindChar(std::string_view text, char character) {
  return PositionResult(text.find(character));
}

// Orders by unsigned byte value, so characters from 0x80 up sort after ASCII whatever the sign of
// char. If one text begins with the other, the shorter comes first.
int Compare(std::string_view first, std::string_view second) {
  const std::size_t common = std::min(first.size(), second.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto a = static_cast<unsigned char>(first[i]);
    const auto b = static_cast<unsigned char>(second[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  if (first.size() == second.size()) return 0;
  return first.size() < second.size() ? -1 : 1;
}

// Splits at the first separator and drops it: "a=b=c" at '=' gives "a" and "b=c". Without a
// separator, the whole text goes left and right becomes empty.
void SplitAt(std::string_view source, char separator, std::span<char> left, std::span<char> right) {
  const std::string copy(source);  // source may view left or right
  const std::size_t at = copy.find(separator);
  const std::string_view whole = copy;
  if (at == std::string::npos) {
    Store(left, whole);
    Store(right, {});
  } else {
    Store(left, whole.substr(0, at));
    Store(right, whole.substr(at + 1));
  }
}

void RemoveSpaces(std::span<char> text) {
  const std::string_view current = TextOf(text);
  const std::size_t length = current.size();
  std::size_t kept = 0;
  // Compacting in place works because kept never exceeds i, so no character is overwritten before
  // it has been read.
  for (std::size_t i = 0; i < length; ++i)
    if (text[i] != ' ') text[kept++] = text[i];
  if (kept < text.size()) text[kept] = '\0';
}

void DeleteLeadingSpaces(std::span<char> text) {
  const std::string_view current = TextOf(text);
  const std::size_t first = current.find_first_not_of(' ');
  // A text of nothing but spaces has no first other character, so its full length is deleted.
  Delete(text, 0, first == std::string_view::npos ? current.size() : first);
}

void CutTrailingSpaces(std::span<char> text) {
  const std::string_view whole = TextOf(text);
  // Each trailing space becomes a NUL, rather than just the first, so no blanks remain behind the
  // terminator.
  std::fill(text.begin() + TrimTrailingBlanks(whole).size(), text.begin() + whole.size(), '\0');
}

std::string_view TrimTrailingBlanks(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

void PadRight(std::span<char> text, std::size_t width) { Spaces(text, width, false); }

void PadLeft(std::span<char> text, std::size_t width) { Spaces(text, width, true); }

void IntToText(std::int16_t value, std::size_t width, std::span<char> out) {
  SignedToText(value, width, out);
}

void LongToText(std::int32_t value, std::size_t width, std::span<char> out) {
  SignedToText(value, width, out);
}

// Accepts a sign, digits, a fraction and an exponent after a capital E, with nothing before or
// after them. An empty text succeeds as 0; on failure the value is 0 as well. "12.50" collects the
// digits 1250 and a scale of -2, and 1250 / 100 gives 12.5.
bool TextToReal(std::string_view text, float& value) {
  value = 0.0f;
  std::size_t i = 0;
  const std::size_t n = text.size();
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  // Only the first 19 significant digits are summed (exactly, in the 64-bit
  // mantissa): a long text would otherwise saturate the sum and give a wrong
  // number. Integer digits after them still scale the value; fraction digits
  // after them lie below what the truncation keeps.
  constexpr int kSignificantDigits = 19;
  long double digits = 0.0L;
  int kept = 0;
  long scaleDigits = 0;  // dropped integer digits less the fraction digits kept
  const auto take = [&](char c, bool fraction) {
    if (kept == 0 && c == '0') {  // a leading zero
      // Zeros before the first significant digit use up none of the 19 places, but those in the
      // fraction still move the point: "0.05" ends with digits 5 and scale -2.
      if (fraction) --scaleDigits;
    } else if (kept < kSignificantDigits) {
      digits = digits * 10.0L + (c - '0');
      ++kept;
      if (fraction) --scaleDigits;
    } else if (!fraction) {
      ++scaleDigits;
    }
  };
  for (; i < n && IsDigit(text[i]); ++i) take(text[i], false);
  if (i < n && text[i] == '.') {
    for (++i; i < n && IsDigit(text[i]); ++i) take(text[i], true);
  }
  long exponent = 0;
  if (i < n && text[i] == 'E') {
    ++i;
    bool negativeExponent = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    // Beyond this every value has overflowed or vanished anyway, however far
    // the text's own digits (at most n of them) have moved the point.
    const long exponentLimit = 100000 + static_cast<long>(std::min<std::size_t>(n, 1UL << 40));
    for (; i < n && IsDigit(text[i]); ++i)
      exponent = std::min(exponent * 10 + (text[i] - '0'), exponentLimit);
    if (negativeExponent) exponent = -exponent;
  }
  // Any character left over, such as a trailing space or a small e, makes the text invalid.
  if (i != n) return false;

  long double result = digits;
  // Zero skips the scaling because a huge exponent makes the power infinite, and zero times
  // infinity is not a number.
  if (digits != 0.0L) {
    const long scale = exponent + scaleDigits;
    const long double power = PowerOfTen(static_cast<unsigned>(scale < 0 ? -scale : scale));
    // A negative scale divides by a positive power, since 10^n is exact up to 27 whereas 10^-n has
    // no exact binary form.
    result = scale < 0 ? digits / power : digits * power;
  }
  value = static_cast<float>(negative ? -result : result);
  return true;
}

// Writes the value with a fixed number of decimals, limited to 0 to 17. It returns false if the
// magnitude is 10^18 or more or not a number, leaving "?", and also if the text doesn't fit,
// leaving it cut.
bool FormatFixed(long double value, int decimals, std::span<char> out) {
  decimals = std::clamp(decimals, 0, 17);
  const long double magnitude = std::fabs(value);
  if (!(magnitude < 1e18L)) {  // also NaN
    Store(out, "?");
    return false;
  }

  // magnitude = mantissa * 2^-drop exactly, the mantissa holding all 64 bits;
  // below 10^18 < 2^60 the drop is at least 4.
  int binaryExponent = 0;
  const long double fraction = std::frexp(magnitude, &binaryExponent);
  const auto mantissa = static_cast<unsigned long long>(std::ldexp(fraction, 64));
  const int drop = 64 - binaryExponent;

  // scaled = magnitude * 10^decimals rounded to nearest, ties to even, on the
  // exact binary value: mantissa * 10^decimals (below 2^121) shifted right.
  unsigned __int128 product = mantissa;
  for (int d = 0; d < decimals; ++d) product *= 10;
  unsigned __int128 scaled = 0;  // a drop of 122 or more leaves less than a half
  if (drop < 122) {
    scaled = product >> drop;
    const unsigned __int128 remainder = product - (scaled << drop);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (drop - 1);
    // With no decimals, 2.5 leaves a remainder of exactly half and an even 2, so it stays 2, while
    // 3.5 goes up to 4.
    if (remainder > half || (remainder == half && (scaled & 1) != 0)) ++scaled;
  }

  char buffer[48];
  // At least one digit must stand before the point, so small values get zeros in front: 0.05 with
  // two decimals has scaled = 5 and comes out as "0.05".
  const std::size_t minimumDigits = static_cast<std::size_t>(decimals) + 1;
  char* end = buffer + sizeof buffer;
  std::size_t digitCount = 0;
  do {
    *--end = static_cast<char>('0' + static_cast<int>(scaled % 10));
    scaled /= 10;
    ++digitCount;
    // The point goes in once all decimals have been written, as the digits run from right to left.
    if (decimals > 0 && digitCount == static_cast<std::size_t>(decimals)) *--end = '.';
  } while (scaled != 0 || digitCount < minimumDigits);
  if (value < 0) *--end = '-';
  const auto n = static_cast<std::size_t>(buffer + sizeof buffer - end);

  Store(out, std::string_view(end, n));
  return n <= out.size();
}

bool FormatShortest(float value, std::span<char> out) {
  if (!std::isfinite(value)) {
    Store(out, "?");
    return false;
  }
  const bool negative = std::signbit(value);
  const float magnitude = std::fabs(value);
  char text[48];
  std::size_t length = 0;
  if (magnitude == 0.0f) {
    if (negative) text[length++] = '-';
    text[length++] = '0';
  } else {
    // A truncating reader gives the value for every decimal from it up to,
    // not including, the next real: the shortest such decimal is wanted. The
    // bounds are scaled inexactly, with slack for that, so every candidate is
    // read back, and one that fails (the reader's own scaling may truncate
    // once more) gives way to the next, or to one digit more.
    const TruncatingRounding truncating;
    const double low = magnitude;
    const float next = std::nextafter(magnitude, INFINITY);
    const double high = std::isinf(next) ? 0x1p128 : next;
    constexpr double kSlack = 0x1p-46;
    const auto& powers = PowersOfTen();
    // The candidates digits x 10^exponent, digits from first to last.
    auto candidates = [&](int exponent, double& first, double& last) {
      const double scale = powers[kPowerBias - exponent];
      first = std::max(1.0, std::ceil(low * scale * (1 - kSlack)));
      last = std::floor(high * scale * (1 + kSlack));
      return first <= last;
    };
    // 10^start is above the next real: no candidate there. 19 digits fewer,
    // the interval holds many, still below 10^19.
    const int start = static_cast<int>(std::floor(std::ilogb(magnitude) * 0.30103)) + 2;
    const int bottom = start - 19;
    // A candidate of one exponent is one of the exponent below, times 10: the
    // exponents with candidates run down from the largest, found by halving.
    int none = start, some = bottom;
    double first = 0, last = 0;
    while (none - some > 1) {
      const int middle = some + (none - some) / 2;
      (candidates(middle, first, last) ? some : none) = middle;
    }
    for (int exponent = some; exponent >= bottom && length == 0; --exponent) {
      candidates(exponent, first, last);
      for (double candidate = first; candidate <= last && length == 0; ++candidate) {
        auto digits = static_cast<std::uint64_t>(candidate);
        int at = exponent;
        while (digits % 10 == 0) digits /= 10, ++at;
        const std::size_t n = DecimalText(negative, digits, at, text);
        float back = 0.0f;
        if (TextToReal(std::string_view(text, n), back) && back == value) length = n;
      }
    }
    if (length == 0) {  // not met: every finite real has such a text
      Store(out, "?");
      return false;
    }
  }
  Store(out, std::string_view(text, length));
  return length <= out.size();
}

bool RealToText(long double value, int decimals, std::size_t width, std::span<char> out) {
  // On failure the array keeps what FormatFixed left there, without padding.
  if (!FormatFixed(value, decimals, out)) return false;
  PadLeft(out, width);
  return true;
}

}  // namespace pn
