/*
 * Feeds texts straight to blifFlexLexer and checks the tokens it returns, the identifier texts,
 * and the characters it echoes to its output stream instead of turning them into tokens. Scanning
 * a keyword sets the process-wide lex_blif_newline_mode through blif_context, and that mode
 * decides whether a line break yields TOKEN_NL, so each helper resets it to 0 first. Other tests
 * cover restarting on a stream already partly read, a stream that throws on every read, when
 * carriage returns are echoed around runs of line breaks, and names, blanks and comments of many
 * lengths.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "automaton/lex.blif.h"

namespace {

// Holds the tokens in order, the text of each identifier token, and everything echoed.
struct scan_result {
  std::vector<int> tokens;
  std::vector<std::string> idents;
  std::string echo;
};

// Scans a whole text from newline mode 0, as at the start of a run.
scan_result scan(const std::string& text)
{
  // The mode outlives each scanner, so it is reset here to start as a run of the tool does.
  lex_blif_newline_mode = 0;
  std::istringstream in(text);
  std::ostringstream echo;
  blifFlexLexer lexer(&in, &echo);
  scan_result result;
  // yylex returns 0 at end of input, which ends the loop and is not recorded.
  for (int token = lexer.yylex(); token != 0; token = lexer.yylex()) {
    result.tokens.push_back(token);
    // YYText is read right after its token, before the next yylex call replaces it.
    if (token == TOKEN_ident)
      result.idents.push_back(lexer.YYText());
  }
  result.echo = echo.str();
  return result;
}

// Short aliases keep the expected token lists on one line. DASH is the don't-care value token.
const int NL = TOKEN_NL, MODEL = TOKEN_model, INPUTS = TOKEN_inputs,
          NAMES = TOKEN_names, END = TOKEN_end, ZERO = TOKEN_ZERO,
          ONE = TOKEN_ONE, DASH = TOKEN_indif, ID = TOKEN_ident;

struct scan_case {
  const char* what;
  const char* text;
  std::vector<int> tokens;
  const char* echo;
};

TEST(BlifScanner, TokensLineBreaksAndEchoes)
{
  const scan_case cases[] = {
      {"declarations end without a line-break token",
       ".model m\n.inputs a b\n", {MODEL, ID, INPUTS, ID, ID}, ""},
      {"a .names line and each row end with one",
       ".names a b\n1 1\n", {NAMES, ID, ID, NL, ONE, ONE, NL}, ""},
      {"carriage returns are echoed and otherwise ignored",
       ".model m\r\n.names a b\r\n1 1\r\n",
       {MODEL, ID, NAMES, ID, ID, NL, ONE, ONE, NL}, "\r\r\r"},
      {"so empty CR LF lines join the run of line breaks",
       ".inputs a\r\n\r\n.names y\r\n1\r\n\r\n\r\n0\r\n",
       {INPUTS, ID, NAMES, ID, NL, ONE, NL, ZERO, NL}, "\r\r\r\r\r\r\r"},
      {"a carriage return inside a line is only echoed", "a\rb\r",
       {ID, ID}, "\r\r"},
      {"a comment at the end of a row eats its line break",
       ".names a b\n1 1 # c\n0 0\n",
       {NAMES, ID, ID, NL, ONE, ONE, ZERO, ZERO, NL}, ""},
      {"a run of empty lines is one token in a table",
       ".names y\n\n\n1\n\n", {NAMES, ID, NL, ONE, NL}, ""},
      {"a blank-only line after a declaration gives a line break",
       ".inputs a\n  \n", {INPUTS, ID, NL}, ""},
      {"so does an empty line after a comment line there",
       ".inputs a\n# c\n\n", {INPUTS, ID, NL}, ""},
      {"an empty line right after the declaration joins its run",
       ".inputs a\n\n# c\n", {INPUTS, ID}, ""},
      {"a continued declaration ends with a line break",
       ".inputs a \\\nb\n", {INPUTS, ID, ID, NL}, ""},
      {"values are one character each", "110-", {ONE, ONE, ZERO, DASH}, ""},
      {"digits 2 to 9 are echoed", "2 9", {}, "29"},
      {"brackets are echoed around the digit", "x[0]", {ID, ZERO}, "[]"},
      {"a dot inside a name is echoed", "a.b", {ID, ID}, "."},
      {"keywords are lower case only", ".END", {ID}, "."},
      {"a keyword needs no separator", ".inputsx", {INPUTS, ID}, ""},
      {"a dot that begins no keyword", ".nam", {ID}, "."},
      {"the end of input inside a comment", ".end # no line break", {END},
       ""},
  };
  // Each case compares both the full token list and the full echo, so one extra line-break token
  // or echoed character fails it.
  for (const scan_case& c : cases) {
    scan_result r = scan(c.text);
    EXPECT_EQ(r.tokens, c.tokens) << c.what;
    EXPECT_EQ(r.echo, c.echo) << c.what;
  }
}

TEST(BlifScanner, IdentifierTextIsAvailableAfterTheToken)
{
  // A name may begin with @ or _ and may hold digits after its first character.
  scan_result r = scan(".names @in_1 x2 _\n");
  EXPECT_EQ(r.idents, (std::vector<std::string>{"@in_1", "x2", "_"}));
}

TEST(BlifScanner, NewlineModeOutlivesTheScanner)
{
  // Scanning .names leaves mode 1 behind. A new scanner then returns TOKEN_NL for a bare line
  // break, so constructing a scanner does not reset the mode.
  scan(".names a\n");
  ASSERT_EQ(lex_blif_newline_mode, 1);
  std::istringstream in("\n");
  std::ostringstream echo;
  blifFlexLexer lexer(&in, &echo);
  EXPECT_EQ(lexer.yylex(), TOKEN_NL);
}

TEST(BlifScanner, ContextFollowsTheKeywords)
{
  // Each declaration keyword and .end brings the mode back from 1 to 0.
  for (int token : {TOKEN_model, TOKEN_inputs, TOKEN_outputs, TOKEN_latch,
                    TOKEN_end}) {
    lex_blif_newline_mode = 1;
    blif_context(token);
    EXPECT_EQ(lex_blif_newline_mode, 0) << token;
  }
  blif_context(TOKEN_names);
  EXPECT_EQ(lex_blif_newline_mode, 1);
  // The end-of-input value 0, the line-break and identifier tokens, and a value that is no token
  // all leave the mode unchanged.
  for (int token : {0, int(TOKEN_NL), int(TOKEN_ident), 999}) {
    blif_context(token);
    EXPECT_EQ(lex_blif_newline_mode, 1) << token;
  }
}

TEST(BlifScanner, RestartContinuesWhereTheStreamStands)
{
  lex_blif_newline_mode = 0;
  std::istringstream in("first second");
  std::ostringstream echo;
  blifFlexLexer lexer(&in, &echo);
  std::string word;
  in >> word;
  // The stream has already given up "first". yyrestart resumes from the stream's current position,
  // so only "second" is scanned before end of input.
  lexer.yyrestart(&in);
  ASSERT_EQ(lexer.yylex(), TOKEN_ident);
  EXPECT_STREQ(lexer.YYText(), "second");
  EXPECT_EQ(lexer.yylex(), 0);
}

// A stream whose every read fails hard.
struct broken_buffer : std::streambuf {
  // underflow is where a streambuf fetches more characters, so the scanner's very first read
  // throws.
  int_type underflow() override { throw std::ios_base::failure("broken"); }
};

TEST(BlifScannerDeathTest, AFailingInputEndsWithStatus2)
{
  // The scanner reports the failed read and exits with status 2, so the test runs in a child
  // process.
  EXPECT_EXIT(
      {
        broken_buffer buffer;
        std::istream in(&buffer);
        std::ostringstream echo;
        blifFlexLexer lexer(&in, &echo);
        lexer.yylex();
      },
      ::testing::ExitedWithCode(2), "input in flex scanner failed");
}

}  // namespace

namespace {

// What the echo stream holds when each token is returned.
std::vector<std::string> echo_at_each_token(const std::string& text)
{
  lex_blif_newline_mode = 0;
  std::istringstream in(text);
  std::ostringstream echo;
  blifFlexLexer lexer(&in, &echo);
  std::vector<std::string> seen;
  // The echo is sampled as each token is returned and once more after end of input, so the last
  // entry holds the whole echo.
  for (int token = lexer.yylex(); token != 0; token = lexer.yylex())
    seen.push_back(echo.str());
  seen.push_back(echo.str());
  return seen;
}

// Carriage returns inside a run of line breaks are echoed before its
// token; those after its last line break belong to what follows.
TEST(BlifScanner, CarriageReturnsAroundARunOfLineBreaks)
{
  using V = std::vector<std::string>;
  // .names, a, NL, x, end of input
  EXPECT_EQ(echo_at_each_token(".names a\n\r\r x"), (V{"", "", "", "\r\r", "\r\r"}));
  // The carriage return between the two line breaks belongs to the run and is echoed before
  // TOKEN_NL. The one after the last line break is echoed before the identifier x.
  EXPECT_EQ(echo_at_each_token(".names a\n\r\n\r x"), (V{"", "", "\r", "\r\r", "\r\r"}));
  // .names, a, NL, end of input
  EXPECT_EQ(echo_at_each_token(".names a\n\r"), (V{"", "", "", "\r"}));
}

// Names, blanks and comments longer than any one match of the scanner.
TEST(BlifScanner, LongTokensAreWhole)
{
  // The lengths sit around 64 and 128, plus one long case. Each name starts with n so that the
  // whole run of 7s is scanned as one identifier.
  for (std::size_t length : {63u, 64u, 65u, 128u, 129u, 5000u}) {
    const std::string name = "n" + std::string(length - 1, '7');
    // A run of blanks, a tab and a comment separate the tokens. The comment runs up to the line
    // break, so its text is neither a token nor echoed.
    const scan_result r = scan(".inputs " + name + std::string(length, ' ') + "b\t" + name +
                               "#" + std::string(length, 'c') + "\n.names " + name);
    // In declaration mode the line break after the comment gives no token, so NAMES follows the
    // third identifier directly.
    EXPECT_EQ(r.tokens, (std::vector<int>{INPUTS, ID, ID, ID, NAMES, ID})) << length;
    EXPECT_EQ(r.idents, (std::vector<std::string>{name, "b", name, name})) << length;
    EXPECT_EQ(r.echo, "") << length;
  }
}

}  // namespace
