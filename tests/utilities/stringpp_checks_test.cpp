/*
 * Table tests for the Stringpp text predicates (unsigned and signed integers, hex, binary, hex
 * with a trailing h, variable names), for the character classifiers, and for the case conversions.
 * The inputs cover ASCII, single high bytes and two-byte UTF-8 sequences. Each table row carries
 * the function, a printable name for the failure trace and the expected result.
 */
#include <gtest/gtest.h>

#include <string>

#include "utilities/Stringpp.h"

namespace {

// The name travels with the function pointer because SCOPED_TRACE cannot print a pointer as a
// readable function name.
struct TextCheck {
  bool (*check)(const std::string&);
  const char* name;
  const char* text;
  bool expected;
};

TEST(TextChecks, Table) {
  // An empty text is refused by checkuint, checkint, beginbynumber and checkhexintel, but accepted
  // by checkhex and checkbin. checkhexintel needs a lowercase h as its last character, and "h"
  // alone passes. The pre_underscore variant allows leading underscores but still refuses a lone
  // "_" or a trailing one.
  const TextCheck cases[] = {
      {checkuint, "checkuint", "", false},
      {checkuint, "checkuint", "007", true},
      {checkuint, "checkuint", " 7", false},
      {checkuint, "checkuint", "7 ", false},
      {checkuint, "checkuint", "-7", false},
      {checkint, "checkint", "-7", true},
      {checkint, "checkint", "42", true},
      {checkint, "checkint", "-", false},
      {checkint, "checkint", "--7", false},
      {checkint, "checkint", "", false},
      {beginbynumber, "beginbynumber", "1a", true},
      {beginbynumber, "beginbynumber", "a1", false},
      {beginbynumber, "beginbynumber", "", false},
      {checkhex, "checkhex", "", true},
      {checkhex, "checkhex", "1aF", true},
      {checkhex, "checkhex", "0x1F", false},
      {checkbin, "checkbin", "", true},
      {checkbin, "checkbin", "0110", true},
      {checkbin, "checkbin", "012", false},
      {checkhexintel, "checkhexintel", "1Fh", true},
      {checkhexintel, "checkhexintel", "1FH", false},
      {checkhexintel, "checkhexintel", "h", true},
      {checkhexintel, "checkhexintel", "Fh1", false},
      {checkhexintel, "checkhexintel", "", false},
      {checkvarname, "checkvarname", "a", true},
      {checkvarname, "checkvarname", "a_1", true},
      {checkvarname, "checkvarname", "ab", true},
      {checkvarname, "checkvarname", "a_", false},
      {checkvarname, "checkvarname", "_a", false},
      {checkvarname, "checkvarname", "1a", false},
      {checkvarname, "checkvarname", "a b", false},
      {checkvarname, "checkvarname", "", false},
      {checkvarname_with_pre_underscore, "pre_underscore", "_a", true},
      {checkvarname_with_pre_underscore, "pre_underscore", "_", false},
      {checkvarname_with_pre_underscore, "pre_underscore", "__a", true},
      {checkvarname_with_pre_underscore, "pre_underscore", "a", true},
      {checkvarname_with_pre_underscore, "pre_underscore", "a_", false},
  };
  for (const auto& c : cases) {
    // The trace reads like a call, for example checkint("--7"), so a failing row can be spotted at
    // once.
    SCOPED_TRACE(std::string(c.name) + "(\"" + c.text + "\")");
    EXPECT_EQ(c.check(c.text), c.expected);
  }
}

TEST(CharacterChecks, TokenCharacters) {
  // Letters, digits and "_.,@" are token characters; blanks, tabs, "-", "#", brackets and "+" are
  // not.
  for (char c : std::string("azAZ09_.,@")) EXPECT_TRUE(est_lc(c)) << c;
  for (char c : std::string("- #()+\t")) EXPECT_FALSE(est_lc(c)) << c;
  // The loop runs over int and casts each value to char, so every byte from 0x80 to 0xFF is
  // checked whether char is signed or not.
  for (int b = 0x80; b <= 0xFF; ++b) EXPECT_FALSE(est_lc(static_cast<char>(b))) << b;
}

TEST(CharacterChecks, Iso8859LettersOverEveryByte) {
  // The accepted set, written out once; every other byte is refused,
  // among them 0xAA, 0xBA, 0xD7, 0xD8, 0xF7, 0xF8 and 0xFE.
  auto accepted = [](int b) {
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == 0xB5 ||
           (b >= 0xC0 && b <= 0xD6) || (b >= 0xD9 && b <= 0xF6) || (b >= 0xF9 && b <= 0xFD) ||
           b == 0xFF;
  };
  // Covers all 256 byte values against the reference set in the lambda.
  for (int b = 0; b < 256; ++b)
    EXPECT_EQ(check_ISO_8859_1_alphabetical_letter(static_cast<char>(b)), accepted(b)) << b;
  for (int b : {0xAA, 0xBA, 0xD7, 0xD8, 0xF7, 0xF8, 0xFE, int('0'), 0})
    EXPECT_FALSE(check_ISO_8859_1_alphabetical_letter(static_cast<char>(b))) << b;
  for (int b : {0xC0, 0xDF, 0xE9, 0xFF})
    EXPECT_TRUE(check_ISO_8859_1_alphabetical_letter(static_cast<char>(b))) << b;
}

TEST(CaseConversions, AsciiAndHighBytes) {
  // The literal is split so that "\xE9" "f" is not read as the single hex escape \xE9f. The high
  // byte is removed while "-" is kept.
  EXPECT_EQ(upcase("abc-D\xE9" "f"), "ABC-DF");
  EXPECT_EQ(downcase("ABC"), "abc");
  // downcase changes only ASCII capitals and leaves high bytes as they are.
  EXPECT_EQ(downcase("A\xC9"), "a\xC9");
  // upcase_accent maps some single high bytes to plain capitals and removes others. In the second
  // row the first high byte is dropped while the last becomes E.
  EXPECT_EQ(upcase_accent("\xE9l\xE8ve"), "ELEVE");
  EXPECT_EQ(upcase_accent("\xC9t\xE9"), "TE");
  EXPECT_EQ(upcase_accent("\xE0\xE2\xF4\xE7\x8C\xEA"), "AAOCIE");
}

TEST(CaseConversions, Utf8Accents) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Only some byte pairs map to a letter, and the others vanish entirely, as the second row shows.
  // A lead byte left at the end of the text is dropped as well.
  const Case cases[] = {
      {"gar\xC3\xA7on", "GARCON"},
      {"\xC3\xA0", ""},
      {"ab\xC3", "AB"},
      {"ab\xC4", "AB"},
      {"\xC4\xB1", "I"},
      {"\xC4\xC3\xA9x", "EX"},          // C4 then C3: read as a lead byte C3
      {"\xC4\x80x", "X"},               // any other pair beginning with C4 is dropped
      {"\xC3\xB6\xC3\xB4\xC3\xAE\xC3\xAD\xC3\xAB\xC3\xA8\xC3\xA4\xC3\xA1", "OOIIEEAA"},
      {"\xC3\x89t\xC3\xA9", "TE"},      // capitals are dropped
      {"\xE2\x80\x99z", "Z"},           // other high bytes dropped one by one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(upcase_accent2(c.text), c.expected);
  }
}

}  // namespace
