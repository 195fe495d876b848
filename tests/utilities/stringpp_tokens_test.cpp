/*
 * Tests the Stringpp tokenizer next_Stringtoken, the record splitters next_record and last_record,
 * plain and whole-word search, substitutions, trimming and levenshtein. all_tokens drives the
 * tokenizer over a whole text by feeding each rest back in as the next input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "utilities/Stringpp.h"

namespace {

std::vector<std::string> all_tokens(std::string text, char sep) {
  std::vector<std::string> out;
  // The 50-step guard stops a tokenizer that never returns an end marker. The loop ends on an
  // empty token or on one equal to the separator, as with a text that ends in blanks.
  for (int guard = 0; guard < 50; ++guard) {
    std::string rest;
    std::string tok = next_Stringtoken(text, sep, &rest);
    out.push_back(tok);
    if (tok.empty() || tok == std::string(1, sep)) break;
    text = rest;
  }
  return out;
}

TEST(NextStringtoken, SingleSteps) {
  struct Case {
    const char* text;
    const char* token;
    const char* rest;
  };
  // Leading blanks are skipped, yet an all-blank text gives one " " token. A "-" before a digit
  // starts a number, but "1.5e3" stops at the e. A high byte forms a token by itself. rest starts
  // as "junk" to prove each call overwrites it.
  const Case cases[] = {
      {"", "", ""},           {"   ", " ", ""},          {"a", "a", ""},
      {"  (a", "(", "a"},     {"-1.5e3", "-1.5", "e3"},  {"--1", "-", "-1"},
      {"-x", "-", "x"},       {"-..", "-..", ""},        {"a@b,c.d_1 z", "a@b,c.d_1", " z"},
      {"\xE9t", "\xE9", "t"}, {"x-1", "x", "-1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string rest = "junk";
    EXPECT_EQ(next_Stringtoken(c.text, ' ', &rest), c.token);
    EXPECT_EQ(rest, c.rest);
  }
}

TEST(NextStringtoken, WholeTexts) {
  using V = std::vector<std::string>;
  EXPECT_EQ(all_tokens("  a1 and (b)", ' '), (V{"a1", "and", "(", "b", ")", ""}));
  EXPECT_EQ(all_tokens("a and b  ", ' '), (V{"a", "and", "b", " "}));
  // A "-" right after a word goes with the following number, not with the word.
  EXPECT_EQ(all_tokens("x-1", ' '), (V{"x", "-1", ""}));
  EXPECT_EQ(all_tokens("a - b", ' '), (V{"a", "-", "b", ""}));
  // A separator that is itself a token character ends a run.
  EXPECT_EQ(all_tokens("a,b", ','), (V{"a", "b", ""}));
  // A blank is a token of its own when it is not the separator.
  EXPECT_EQ(all_tokens("a b", ','), (V{"a", " ", "b", ""}));
}

TEST(Records, SplitAtSeparators) {
  std::string rest;
  // The record is the text before the first separator and rest is everything after it. A leading
  // separator gives an empty record.
  EXPECT_EQ(next_record("a/b/c", '/', rest), "a");
  EXPECT_EQ(rest, "b/c");
  EXPECT_EQ(next_record("/a", '/', rest), "");
  EXPECT_EQ(rest, "a");
  EXPECT_EQ(next_record("a/", '/', rest), "a");
  EXPECT_EQ(rest, "");
  rest = "x";
  EXPECT_EQ(next_record("", '/', rest), "");
  EXPECT_EQ(rest, "");

  char found = 0;
  // found reports which separator ended the record, or " " when none did, including when the
  // separator set is empty.
  EXPECT_EQ(next_record("a\\b/c", "/\\", rest, found), "a");
  EXPECT_EQ(rest, "b/c");
  EXPECT_EQ(found, '\\');
  EXPECT_EQ(next_record("abc", "/\\", rest, found), "abc");
  EXPECT_EQ(rest, "");
  EXPECT_EQ(found, ' ');
  EXPECT_EQ(next_record("a/b", "", rest, found), "a/b");
  EXPECT_EQ(found, ' ');

  // last_record splits at the last separator. Without one, the whole text is the record and rest
  // is empty.
  EXPECT_EQ(last_record("a/b/c", '/', rest), "a/b");
  EXPECT_EQ(rest, "c");
  EXPECT_EQ(last_record("abc", '/', rest), "abc");
  EXPECT_EQ(rest, "");
  EXPECT_EQ(last_record("/abc", '/', rest), "");
  EXPECT_EQ(rest, "abc");
}

TEST(Records, TextAndRestMayBeTheSameString) {
  std::string line = "a b c";
  std::vector<std::string> words;
  while (!line.empty()) words.push_back(next_record(line, ' ', line));
  EXPECT_EQ(words, (std::vector<std::string>{"a", "b", "c"}));
  line = "x/y";
  EXPECT_EQ(last_record(line, '/', line), "x");
  EXPECT_EQ(line, "y");
  line = "xy";
  char found;
  EXPECT_EQ(next_record(line, "/", line, found), "xy");
  EXPECT_EQ(line, "");
}

TEST(Search, PatternsAndWholeWords) {
  // find gives -1 when the pattern is absent and 0 for an empty pattern.
  EXPECT_EQ(find("abc", "d"), -1);
  EXPECT_EQ(find("abc", "c"), 2);
  EXPECT_EQ(find("abc", ""), 0);
  EXPECT_TRUE(contains("abc", ""));
  EXPECT_FALSE(contains("abc", "ac"));
  EXPECT_EQ(char_occurences("a(b(c)", '('), 2);
  EXPECT_EQ(find_token("x = foo(y)", "foo"), 4);
  EXPECT_EQ(find_token("foobar", "foo"), -1);
  EXPECT_EQ(find_token("foo", "foo"), 0);
  EXPECT_EQ(find_token("a-b", "a-b"), -1);
  EXPECT_EQ(find_token("a-b", "a b"), 0);
  // High bytes count as word characters, so in "\xE9x" the x is not a whole word.
  EXPECT_EQ(find_token("\xE9t\xE9 x", "x"), 4);  // accented letters are word characters
  EXPECT_EQ(find_token("\xE9x", "x"), -1);
  EXPECT_TRUE(contains_token("if a then", "then"));
  EXPECT_FALSE(contains_token("thence", "then"));
}

TEST(Substitutions, CharsStringsAndTokens) {
  EXPECT_EQ(substitute_char("a\\b\\c", '\\', '/'), "a/b/c");
  EXPECT_EQ(substitute_char("a_b", '_', std::string("\\_")), "a\\_b");
  // Matches are replaced left to right without overlap: "aaa" gives "ba". An empty pattern leaves
  // the text unchanged.
  EXPECT_EQ(substitute_string("aaa", "aa", "b"), "ba");
  EXPECT_EQ(substitute_string("abab", "ab", "ba"), "baba");
  EXPECT_EQ(substitute_string("abc", "", "x"), "abc");
  EXPECT_EQ(substitute_token("a + ab + a", "a", "x"), "x + ab + x");
  EXPECT_EQ(substitute_token("aa a", "a", "x"), "aa x");
  // "." and "_" are word characters, so "b.a" and "a_b" keep their "a", while "(a)" is replaced.
  EXPECT_EQ(substitute_token("b.a a_b (a)", "a", "y"), "b.a a_b (y)");
  EXPECT_EQ(substitute_token("abc", "", "y"), "abc");
}

TEST(Trimming, BlanksOnly) {
  // bdelete removes the first and last characters, whatever they are.
  EXPECT_EQ(bdelete("(x)"), "x");
  EXPECT_EQ(bdelete("ab"), "");
  EXPECT_EQ(cancel_begin_end_spaces("  a b  "), "a b");
  // Only the space character is trimmed; a tab stays.
  EXPECT_EQ(cancel_begin_end_spaces("\ta "), "\ta");
  EXPECT_EQ(cancel_begin_end_spaces("   "), "");
  EXPECT_EQ(cancel_begin_end_spaces(""), "");
  // Outer blanks are trimmed first, then each inner blank is replaced, giving "a__b".
  EXPECT_EQ(clever_substitute_space(" a  b ", '_'), "a__b");
}

TEST(Levenshtein, DistanceAndLengthLimit) {
  EXPECT_EQ(levenshtein("flaw", "lawn"), 2);
  EXPECT_EQ(levenshtein("", "abc"), 3);
  EXPECT_EQ(levenshtein("abc", ""), 3);
  EXPECT_EQ(levenshtein("kitten", "sitting"), 3);
  // The comparison is case-sensitive.
  EXPECT_EQ(levenshtein("A", "a"), 1);
  testing::internal::CaptureStderr();
  // 998 characters is the largest length accepted. At 999, or with either argument longer, the
  // result is -1 and one line is written to stderr per call.
  EXPECT_EQ(levenshtein(std::string(998, 'a'), std::string(998, 'b')), 998);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  testing::internal::CaptureStderr();
  EXPECT_EQ(levenshtein(std::string(999, 'a'), "a"), -1);
  EXPECT_EQ(levenshtein("a", std::string(5000, 'a')), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "chaines trop grandes!\nchaines trop grandes!\n");
}

}  // namespace
