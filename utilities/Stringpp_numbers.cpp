// Substrings and the conversions between texts and numbers.
#include "utilities/Stringpp.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

// A byte read as a signed 8-bit number, as the decimal and binary readers
// take it whatever it is.
int signed_value(char c) { return static_cast<int>(static_cast<signed char>(c)); }

// Decimal reading in the unsigned type U, wrapping modulo 2^bits.
template <typename U>
U decimal_reading(const std::string& text) {
  // Empty text reads as 0.
  if (text.empty()) return 0;
  bool negative = text[0] == '-';
  // A leading "-" contributes 0 and the rest is read as digits, each byte counting as its value
  // minus 48; "-123" goes 1, 12, 123, then 0 - 123 wraps to 2^32 - 123, which as_int32 turns into
  // -123.
  U value = negative ? U(0) : static_cast<U>(signed_value(text[0]) - 48);
  for (std::size_t i = 1; i < text.size(); ++i)
    value = static_cast<U>(value * U(10) + static_cast<U>(signed_value(text[i]) - 48));
  return negative ? static_cast<U>(U(0) - value) : value;
}

// Two's complement reading of an unsigned 32-bit pattern, without relying on
// implementation-defined narrowing.
int32_t as_int32(uint32_t v) {
  // Patterns above 0x7fffffff lose 2^31 and gain INT32_MIN: 0xFFFFFFFF becomes 0x7FFFFFFF +
  // INT32_MIN = -1.
  return v <= 0x7fffffffu ? static_cast<int32_t>(v)
                          : static_cast<int32_t>(v - 0x80000000u) + INT32_MIN;
}

int64_t as_int64(uint64_t v) {
  return v <= 0x7fffffffffffffffull ? static_cast<int64_t>(v)
                                    : static_cast<int64_t>(v - 0x8000000000000000ull) + INT64_MIN;
}

// The floating-point automaton shared by Stod and checkdouble. The integer
// and fraction digits accumulate in extended precision so that long numbers
// and long fractions read as their decimal value.
struct FloatReading {
  bool accepted = false;
  // Stays 0 when the text is rejected, so Stod returns 0 for such text.
  long double value = 0;
};

FloatReading read_float(const std::string& text, char separator) {
  enum { start = 1, leading_zero, after_minus, error, integer, after_sep, fraction, exp_mark,
         exp_sign, exponent };
  int state = start;
  // True when the last character read completes a number: a digit of the integer, fraction or
  // exponent, or a lone "0" at the start. Only its value after the last character decides
  // acceptance.
  bool flag = false;
  int sign = 1, exp_sign_value = 1;
  long double integer_part = 0, fraction_part = 0, divisor = 1;
  long exponent_value = 0;
  // The exponent stops growing at this cap so that long exponent texts cannot overflow a long.
  const long exponent_cap = 100000;  // far past any finite long double
  for (char c : text) {
    bool digit = c >= '0' && c <= '9';
    int d = c - '0';
    switch (state) {
      case start:
        // Blanks are skipped only before the number; a blank anywhere later leads to the error
        // state.
        if (c == ' ') { flag = false; }
        else if (c == '-') { state = after_minus; sign = -1; flag = false; }
        else if (c == '0') { state = leading_zero; integer_part = 0; flag = true; }
        else if (digit) { state = integer; integer_part = d; flag = true; }
        else { state = error; flag = false; }
        break;
      case leading_zero:
        state = (c == separator) ? after_sep : error;
        flag = false;
        break;
      case after_minus:
        // Here "0" leaves flag false, so "-0" fails while "-0.5" passes.
        if (c == '0') { state = leading_zero; integer_part = 0; flag = false; }
        else if (digit) { state = integer; integer_part = d; flag = true; }
        else { state = error; flag = false; }
        break;
      case integer:
        if (c == separator) { state = after_sep; flag = false; }
        else if (digit) { integer_part = integer_part * 10 + d; flag = true; }
        else if (c == 'E' || c == 'e') { state = exp_mark; flag = false; }
        else { state = error; flag = false; }
        break;
      case after_sep:
        // The separator must be followed by a digit: "3." fails, "3.0" passes.
        if (digit) { state = fraction; fraction_part = d; divisor = 10; flag = true; }
        else { state = error; flag = false; }
        break;
      case fraction:
        if (digit) { fraction_part = fraction_part * 10 + d; divisor *= 10; flag = true; }
        else if (c == 'E' || c == 'e') { state = exp_mark; flag = false; }
        else { state = error; flag = false; }
        break;
      case exp_mark:
        // The exponent must start with 1 to 9: "1e0" and "1e05" fail.
        if (c >= '1' && c <= '9') { state = exponent; exponent_value = d; flag = true; }
        else if (c == '-') { state = exp_sign; exp_sign_value = -1; flag = false; }
        else if (c == '+') { state = exp_sign; exp_sign_value = 1; flag = false; }
        else { state = error; flag = false; }
        break;
      case exp_sign:
        if (c >= '1' && c <= '9') { state = exponent; exponent_value = d; flag = true; }
        else { state = error; flag = false; }
        break;
      case exponent:
        if (digit) {
          exponent_value = exponent_value * 10 + d;
          if (exponent_value > exponent_cap) exponent_value = exponent_cap;
          flag = true;
        } else { state = error; flag = false; }
        break;
      // The error state keeps flag false for every remaining character.
      default:
        flag = false;
        break;
    }
  }
  FloatReading r;
  // Empty or all-blank text is rejected since flag is never set.
  r.accepted = !text.empty() && flag;
  if (!r.accepted) return r;
  // "-12.5" gives integer 12 and fraction 5 over divisor 10: (0.5 + 12) * -1 = -12.5.
  long double v = (fraction_part / divisor + integer_part) * sign;
  // The exponent is applied one factor of ten at a time, "1.5e3" being 1.5 * 10 * 10 * 10; the
  // loop stops as soon as the value turns infinite or zero.
  for (long i = 0; i < exponent_value && std::isfinite(v) && v != 0; ++i)
    v = exp_sign_value > 0 ? v * 10 : v / 10;
  r.value = v;
  return r;
}

}  // namespace

// ---------------------------------------------------------------- substrings

std::string my_after(const std::string& text, int p) {
  // A negative start counts as 0; a start at or past the end gives the empty text.
  if (p < 0) p = 0;
  if (static_cast<std::size_t>(p) >= text.size()) return std::string();
  return text.substr(static_cast<std::size_t>(p));
}

// Characters [s, e), clamped: my_at("hello", 1, 3) is "el", and an e past the end stops at the
// end.
std::string my_at(const std::string& text, int s, int e) {
  if (s < 0) s = 0;
  if (static_cast<std::size_t>(s) >= text.size() || s >= e) return std::string();
  return text.substr(static_cast<std::size_t>(s), static_cast<std::size_t>(e - s));
}

// The first n characters, or the whole text when it is shorter.
std::string my_before(std::string text, int n) {
  if (n <= 0) return std::string();
  if (static_cast<std::size_t>(n) < text.size()) text.resize(static_cast<std::size_t>(n));
  return text;
}

// ------------------------------------------------------- text to number

char* Stoa(const std::string& text) {
  // The array is made with new[], so the caller owns it and releases it with delete[].
  char* a = new char[text.size() + 1];
  std::memcpy(a, text.data(), text.size());
  a[text.size()] = '\0';
  return a;
}

int Stoi(std::string text) { return as_int32(decimal_reading<uint32_t>(text)); }

// Reads in 32 bits even where long is wider, so the result lies in the int32 range.
long Stol(std::string text) { return as_int32(decimal_reading<uint32_t>(text)); }

long long Stoll(std::string text) { return as_int64(decimal_reading<uint64_t>(text)); }

// Text that the automaton rejects converts to 0.
double Stod(std::string text, char separator) {
  return static_cast<double>(read_float(text, separator).value);
}

bool checkdouble(const std::string& text, char separator) {
  return read_float(text, separator).accepted;
}

// Each character shifts the value left four bits before adding its digit; a character that is not
// a hex digit still shifts, adding zero, and past eight digits only the last eight remain.
int Stouhex(const std::string& text) {
  uint32_t v = 0;
  for (char c : text) {
    v <<= 4;
    if (c >= '0' && c <= '9') v += static_cast<uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f') v += static_cast<uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') v += static_cast<uint32_t>(c - 'A' + 10);
  }
  return as_int32(v);
}

int Stoshex(const std::string& text) {
  uint32_t v = static_cast<uint32_t>(Stouhex(text));
  // A first digit from 8 up, or any ASCII letter, since all exceed '7', marks a negative number:
  // the unsigned value minus 2^(4 * length). "ff" gives 255 - 256 = -1, "7f" stays 127.
  if (!text.empty() && signed_value(text[0]) > '7') {
    // 2^(4 * length) modulo 2^32: zero from eight digits on.
    uint32_t width = text.size() >= 8 ? 0u : (1u << (4 * text.size()));
    v -= width;
  }
  return as_int32(v);
}

int Stoubin(const std::string& text) {
  uint32_t v = 0;
  // Each byte doubles the value and adds its own value minus 48: "101" gives 1, 2, 5.
  for (char c : text) v = v * 2u + static_cast<uint32_t>(signed_value(c) - 48);
  return as_int32(v);
}

int Stosbin(const std::string& text) {
  // The first character is the sign bit.
  if (text.empty()) return 0;
  uint32_t v = 0;
  if (text[0] == '0') {
    for (std::size_t i = 1; i < text.size(); ++i)
      v = v * 2u + static_cast<uint32_t>(signed_value(text[i]) - 48);
    return as_int32(v);
  }
  // For a negative number the remaining bits are read inverted and the result complemented: "110"
  // reads "10" inverted as 1, and ~1 is -2, the 3-bit two's complement value of 110.
  for (std::size_t i = 1; i < text.size(); ++i)
    v = v * 2u + 1u - static_cast<uint32_t>(signed_value(text[i]) - 48);
  return as_int32(~v);
}

int Stohex(const std::string& text, const std::string& suffix) {
  // The digits before the first occurrence of suffix are read as hex, so Stohex("1Fh", "h") is 31;
  // without the suffix the text is read as decimal and the value is logged.
  std::size_t p = text.find(suffix);
  if (p != std::string::npos) return Stouhex(text.substr(0, p));
  long v = Stol(text);
  std::cerr << "Decimal Conversion " << v << std::endl;
  return static_cast<int>(v);
}

int Stoloruhex(const std::string& prefix, const std::string& text) {
  std::size_t p = text.find(prefix);
  // The text from the prefix on goes to Stouhex, prefix included; a prefix such as "0x" shifts in
  // only zeros, so "0x1F" gives 31.
  if (p != std::string::npos) return Stouhex(text.substr(p));
  return static_cast<int>(Stol(text));
}

// ------------------------------------------------------- number to text

std::string ctoS(char c) { return std::string(1, c); }

std::string unslonglong2S(unsigned long long value) {
  std::string s;
  // The do-while makes 0 write as "0"; digits are put in front one at a time.
  do {
    s.insert(s.begin(), static_cast<char>('0' + value % 10));
    value /= 10;
  } while (value != 0);
  return s;
}

std::string unslong2S(unsigned long value) {
  // Only the low 32 bits are written.
  return unslonglong2S(static_cast<uint32_t>(value));
}

std::string long2S(long value) {
  uint32_t bits = static_cast<uint32_t>(value);
  // The low 32 bits are read as signed: for -5 the pattern is 0xFFFFFFFB, and 2^32 minus it is 5,
  // giving "-5"; the 32-bit minimum also works since 2^31 fits in 64 bits.
  if (bits & 0x80000000u) return "-" + unslonglong2S(0x100000000ull - bits);
  return unslonglong2S(bits);
}

std::string longlong2S(long long value) {
  // Negating in unsigned arithmetic keeps the most negative long long writable.
  if (value < 0) return "-" + unslonglong2S(0ull - static_cast<unsigned long long>(value));
  return unslonglong2S(static_cast<unsigned long long>(value));
}

// Base 8 written with the letters 'A' to 'H' for 0 to 7: 9 gives "BB", 0 gives "A".
std::string unslongbyS(unsigned long value) {
  uint32_t v = static_cast<uint32_t>(value);
  std::string s;
  do {
    s.insert(s.begin(), static_cast<char>('A' + v % 8));
    v /= 8;
  } while (v != 0);
  return s;
}

// The low eight bits, highest first: 5 gives "00000101".
std::string bin8toS(int value) {
  uint32_t v = static_cast<uint32_t>(value);
  std::string s;
  for (int i = 0; i < 8; ++i) {
    s.insert(s.begin(), (v & 1u) ? '1' : '0');
    v >>= 1;
  }
  return s;
}

std::string hex1toS(int value) {
  static const char digits[] = "0123456789abcdef";
  return std::string(1, digits[static_cast<uint32_t>(value) & 0xfu]);
}

// Two lowercase digits of the low byte: 0x1ab gives "ab".
std::string hex2toS(int value) {
  return hex1toS(static_cast<int>(static_cast<uint32_t>(value) >> 4)) + hex1toS(value);
}

std::string hex4toS(int value) {
  return hex2toS(static_cast<int>(static_cast<uint32_t>(value) >> 8)) + hex2toS(value);
}

std::string hex8toS(long value) {
  uint32_t v = static_cast<uint32_t>(value);
  return hex4toS(static_cast<int>(v >> 16)) + hex4toS(static_cast<int>(v & 0xffffu));
}

std::string dtoS(double x, int n) {
  std::string sign;
  if (x < 0) {
    sign = "-";
    x = -x;
  }
  // Integer part and scaled fraction are kept in 64 bits; out of that range
  // (or with more digits than 64 bits hold) the standard formatter writes it.
  if (!(x < 9.0e18) || n > 18) {
    int digits = n < 0 ? 0 : n;
    // A first call with no buffer only measures the length; the second call writes, and the
    // terminating null is then removed.
    int len = std::snprintf(nullptr, 0, "%.*f", digits, x);
    std::string text(static_cast<std::size_t>(len > 0 ? len : 0) + 1, '\0');
    std::snprintf(&text[0], text.size(), "%.*f", digits, x);
    text.pop_back();
    std::string s = sign + text;
    // A trailing point is added to match the other path, where n = 0 yields for instance "3.".
    if (n <= 0) s += ".";
    return s;
  }
  uint64_t g = static_cast<uint64_t>(x);
  uint64_t s = 1;
  for (int i = 0; i < n; ++i) s *= 10;
  // Adding 1 puts a leading 1 before the scaled fraction, which keeps its leading zeros: 2.05 with
  // n = 2 gives about 105, written "105" and cut to "05".
  double f = (x - static_cast<double>(g) + 1) * static_cast<double>(s);
  uint64_t h = static_cast<uint64_t>(f);
  // Rounding up happens only strictly above one half.
  if (f - static_cast<double>(h) > 0.5) h += 1;
  std::string fraction;
  // When rounding reaches 2 * s the fraction has become a whole unit: 1.999 with n = 2 gives h =
  // 200, so the fraction is "00" and the integer part becomes 2.
  if (h >= 2 * s) {
    fraction.assign(static_cast<std::size_t>(n > 0 ? n : 0), '0');
    g += 1;
  } else {
    fraction = unslonglong2S(h).substr(1);
  }
  return sign + unslonglong2S(g) + "." + fraction;
}
