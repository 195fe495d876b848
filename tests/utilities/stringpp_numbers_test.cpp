/*
 * Tests the Stringpp numeric helpers: substring cuts, C-string copies, the decimal, float, hex and
 * binary readers, and the writers that turn numbers back into text. The tables pin down results on
 * empty, malformed and out-of-range input. Examples are the 32-bit wrap of Stol and Stoi and the
 * float grammar that checkdouble and Stod share.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>

#include "utilities/Stringpp.h"

namespace {

TEST(Substrings, CutAtTheEndsOfTheText) {
  // A length past the end gives the whole text; zero or a negative length gives an empty text.
  EXPECT_EQ(my_before("abc", 5), "abc");
  EXPECT_EQ(my_before("abc", 2), "ab");
  EXPECT_EQ(my_before("abc", 0), "");
  EXPECT_EQ(my_before("abc", -1), "");
  EXPECT_EQ(my_after("abc", 3), "");
  EXPECT_EQ(my_after("abc", 1), "bc");
  EXPECT_EQ(my_at("abcdef", 2, 4), "cd");
  // my_at takes the span from the first index up to the second: (2, 4) gives "cd". A start past
  // the end index gives an empty text, and an end past the text is clamped.
  EXPECT_EQ(my_at("abcdef", 4, 2), "");
  EXPECT_EQ(my_at("abcdef", 4, 99), "ef");
  EXPECT_EQ(my_at("abc", 3, 5), "");
}

TEST(Stoa, CopiesEveryByteAndEndsWithNul) {
  std::string s("a\0b", 3);
  // The test takes the result with unique_ptr<char[]>, which releases it with delete[].
  std::unique_ptr<char[]> a(Stoa(s));
  EXPECT_EQ(a[0], 'a');
  EXPECT_EQ(a[1], '\0');
  EXPECT_EQ(a[2], 'b');
  EXPECT_EQ(a[3], '\0');
  std::unique_ptr<char[]> e(Stoa(""));
  EXPECT_EQ(e[0], '\0');
}

struct DecimalCase {
  const char* text;
  long long expected;
};

TEST(DecimalReading, TakesEveryByteAsADigitAndWrapsAt32Bits) {
  // Every byte after an optional leading "-" counts as byte minus '0'. "abc" gives 49*100 + 50*10
  // + 51 = 5451, "12x" gives 100 + 20 + 72 = 192, "1-2" gives 100 - 30 + 2 = 72, and "+5" gives
  // -50 + 5 = -45. 2^31 wraps to INT_MIN and 2^32 wraps to 0.
  const DecimalCase cases[] = {
      {"", 0},        {"-", 0},      {"-12", -12},  {"007", 7},
      {"abc", 5451},  {"12x", 192},  {"1-2", 72},   {"+5", -45},
      {"2147483647", 2147483647LL},  {"2147483648", -2147483648LL},
      {"4294967296", 0},             {"-2147483648", -2147483648LL},
      {"\xff", -49},  // a byte from 0x80 up counts as negative
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Stol(c.text), c.expected);
    EXPECT_EQ(Stoi(c.text), c.expected);
  }
  // Stoll keeps 64 bits, so 2^31 stays positive; 2^63 wraps to LLONG_MIN.
  EXPECT_EQ(Stoll("2147483648"), 2147483648LL);
  EXPECT_EQ(Stoll("9223372036854775808"), LLONG_MIN);
  EXPECT_EQ(Stoll("-12"), -12);
}

struct FloatCase {
  const char* text;
  char sep;
  double expected;
  bool accepted;
};

TEST(FloatReading, FollowsTheAutomaton) {
  // Accepted forms have leading blanks, an optional "-", and an integer part that is a single 0 or
  // starts with a non-zero digit. An optional fraction after sep needs at least one digit, and an
  // optional e or E takes an optional sign and an exponent not starting with 0. Any refused text
  // makes Stod return 0. Refused forms include trailing blanks, "-0", and "." when sep is ",".
  const FloatCase cases[] = {
      {"3.25", '.', 3.25, true},   {"  7", '.', 7, true},      {"1.5e2", '.', 150, true},
      {"25E-1", '.', 2.5, true},   {"0.5", '.', 0.5, true},    {"0", '.', 0, true},
      {"-0.5", '.', -0.5, true},   {"1e5", '.', 1e5, true},    {"2e+3", '.', 2000, true},
      {"3,25", ',', 3.25, true},   {"3.25", ',', 0, false},    {"00.5", '.', 0, false},
      {".5", '.', 0, false},       {"12.", '.', 0, false},     {"1e", '.', 0, false},
      {"1e+", '.', 0, false},      {"1E0", '.', 0, false},     {"1e05", '.', 0, false},
      {"7 ", '.', 0, false},       {"", '.', 0, false},        {"-0", '.', 0, false},
      {"-", '.', 0, false},        {"   ", '.', 0, false},     {"1.5.2", '.', 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(Stod(c.text, c.sep), c.expected);
    EXPECT_EQ(checkdouble(c.text, c.sep), c.accepted);
  }
}

TEST(FloatReading, LongNumbersKeepTheirDecimalValue) {
  // Ten and more fraction digits, or an integer part past 32 bits, still
  // read as the number written.
  EXPECT_DOUBLE_EQ(Stod("0.1234567891", '.'), 0.1234567891);
  // Forty fraction digits still read as 1.0 to double precision.
  EXPECT_DOUBLE_EQ(Stod("1.00000000000000000000000000000000000001", '.'), 1.0);
  EXPECT_DOUBLE_EQ(Stod("5000000000", '.'), 5e9);
  // A huge exponent overflows to infinity or underflows to 0 rather than failing.
  EXPECT_TRUE(std::isinf(Stod("1e999999999999", '.')));
  EXPECT_EQ(Stod("1e-999999999999", '.'), 0.0);
}

TEST(HexAndBinaryReading, Table) {
  EXPECT_EQ(Stouhex(""), 0);
  EXPECT_EQ(Stouhex("1F"), 31);
  EXPECT_EQ(Stouhex("1f"), 31);
  EXPECT_EQ(Stouhex("1g"), 16);  // an unknown character still takes a position
  // Only the last eight hex digits are kept, so nine digits lose the leading 1.
  EXPECT_EQ(Stouhex("123456789"), 0x23456789);
  EXPECT_EQ(Stoshex(""), 0);
  // The first digit sets the sign over 4 bits per digit. "8" gives -8, "80" gives 128 - 256 =
  // -128, and "7F" stays 127.
  EXPECT_EQ(Stoshex("8"), -8);
  EXPECT_EQ(Stoshex("F"), -1);
  EXPECT_EQ(Stoshex("7F"), 127);
  EXPECT_EQ(Stoshex("80"), -128);
  EXPECT_EQ(Stoshex("FFFFFFFF"), -1);
  EXPECT_EQ(Stoshex("\x80" "1"), 1);  // a byte from 0x80 up is not above "7"
  EXPECT_EQ(Stoubin(""), 0);
  EXPECT_EQ(Stoubin("101"), 5);
  // Digits are not checked: "2" contributes 2 at weight 1.
  EXPECT_EQ(Stoubin("2"), 2);
  EXPECT_EQ(Stosbin(""), 0);
  EXPECT_EQ(Stosbin("0"), 0);
  // A leading 1 is the sign bit over the text's length: "101" gives 5 - 8 = -3, while "0101" gives
  // 5.
  EXPECT_EQ(Stosbin("1"), -1);
  EXPECT_EQ(Stosbin("10"), -2);
  EXPECT_EQ(Stosbin("101"), -3);
  EXPECT_EQ(Stosbin("0101"), 5);
}

TEST(HexAndBinaryReading, MarkedHexOrDecimalFallBack) {
  testing::internal::CaptureStderr();
  // Without the marker, Stohex falls back to decimal and reports it on stderr. With the marker, it
  // reads hex up to the marker and ignores what follows.
  EXPECT_EQ(Stohex("10", "h"), 10);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Decimal Conversion 10\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Stohex("10h", "h"), 16);
  EXPECT_EQ(Stohex("1Fhzz", "h"), 31);
  // The prefix comes first. The text after the prefix is read as hex, and anything before it is
  // skipped. Without the prefix the text is read as decimal, and nothing is written to stderr.
  EXPECT_EQ(Stoloruhex("0x", "0x10"), 16);
  EXPECT_EQ(Stoloruhex("0x", "10"), 10);
  EXPECT_EQ(Stoloruhex("0x", "ab0x1F"), 31);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(NumberWriters, Table) {
  EXPECT_EQ(ctoS('a'), "a");
  EXPECT_EQ(ctoS('\0'), std::string(1, '\0'));
  EXPECT_EQ(unslong2S(0), "0");
  EXPECT_EQ(unslong2S(1234567), "1234567");
  // The expected text holds 32 bits: all ones give 4294967295.
  EXPECT_EQ(unslong2S(static_cast<unsigned long>(-1)), "4294967295");
  EXPECT_EQ(unslonglong2S(static_cast<unsigned long long>(-1)), "18446744073709551615");
  EXPECT_EQ(long2S(-7), "-7");
  EXPECT_EQ(long2S(0), "0");
  EXPECT_EQ(long2S(-2147483647L - 1), "-2147483648");
  EXPECT_EQ(long2S(2147483647L), "2147483647");
  EXPECT_EQ(longlong2S(LLONG_MIN), "-9223372036854775808");
  EXPECT_EQ(longlong2S(42), "42");
  // The value is written in base 8 with the letters A to H as digits: 8 gives "BA", and 63 = 7*8 +
  // 7 gives "HH".
  EXPECT_EQ(unslongbyS(0), "A");
  EXPECT_EQ(unslongbyS(8), "BA");
  EXPECT_EQ(unslongbyS(63), "HH");
  EXPECT_EQ(bin8toS(5), "00000101");
  // Only the low 8 bits are written, so 256 gives all zeros and -1 gives all ones.
  EXPECT_EQ(bin8toS(256), "00000000");
  EXPECT_EQ(bin8toS(-1), "11111111");
  // hexNtoS writes exactly N lowercase digits: 26 = 0x1a gives "a", and 0xABCDEF is padded to
  // "00abcdef".
  EXPECT_EQ(hex1toS(26), "a");
  EXPECT_EQ(hex2toS(-1), "ff");
  EXPECT_EQ(hex4toS(0x1234), "1234");
  EXPECT_EQ(hex8toS(-1), "ffffffff");
  EXPECT_EQ(hex8toS(0xABCDEF), "00abcdef");
}

TEST(NumberWriters, DtoSRoundsAsWritten) {
  struct Case {
    double x;
    int n;
    const char* expected;
  };
  // With n = 0 the point is still written, and a negative n acts as 0. 9.9999 carries into the
  // integer part as "10.00", 0.25 at one digit gives "0.2", and -0.0 is shown without a sign.
  const Case cases[] = {
      {3.14159, 2, "3.14"}, {0.05, 2, "0.05"}, {-2.5, 1, "-2.5"}, {0.999, 2, "1.00"},
      {3.2, 0, "3."},       {3.7, 0, "4."},    {2.0, 3, "2.000"}, {9.9999, 2, "10.00"},
      {0.25, 1, "0.2"},     {-0.0, 1, "0.0"},  {0.0, 0, "0."},    {1.5, -2, "1."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(dtoS(c.x, c.n), c.expected);
  }
  // Past 32 bits the integer part is still written whole.
  EXPECT_EQ(dtoS(5e9, 1), "5000000000.0");
  EXPECT_EQ(dtoS(-1e20, 2), "-100000000000000000000.00");
  // 1e300 gives 301 integer digits, the point and one fraction digit: 303 characters.
  EXPECT_EQ(dtoS(1e300, 1).size(), 303u);
  EXPECT_EQ(dtoS(0.5, 25), "0.5000000000000000000000000");
}

}  // namespace
