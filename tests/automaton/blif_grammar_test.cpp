/*
 * Drives the BLIF reader through the fixture on small circuit texts and checks its status, what it
 * writes on the error stream, its log of echoed characters and rule trace, and the latch initial
 * values it records. Grammar errors return status 1 and report the parser's message at the end of
 * the error stream. Accepted layouts return 0 and print the termination notice. Faults that the
 * first pass or the table checks find end the process with status 1 instead, so those cases run as
 * death tests through read_and_exit. The last test runs the first pass on its own, then calls
 * latch_declared on a name the file never declares.
 */
#include "blif_reader_fixture.h"

namespace {

using BlifGrammar = BlifReader;

// What a reader's error leaves on the error stream: its own line, then the
// alert window's text, which without a display lands there too.
std::string reported(const std::string& message)
{
  // The tests match both copies with ends_with, which also checks that nothing follows the second
  // copy.
  return message + "\n" + message + "\n";
}

// An empty tail always matches, and a tail longer than the text never does.
bool ends_with(const std::string& text, const std::string& tail)
{
  // The size test comes first so that the unsigned subtraction below cannot wrap when the tail is
  // the longer string.
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST_F(BlifGrammar, SyntaxErrorMessages)
{
  // A printf format with one %s for the unexpected token. Between equations the parser expects the
  // same set wherever it stands, so every case that fails there shares this one template.
  const char* const in_equations =
      "syntax error, unexpected %s, expecting TOKEN_latch or TOKEN_names or "
      "TOKEN_end";
  auto equations_msg = [&](const char* token) {
    // The buffer holds the format plus any token name used here, and snprintf truncates rather
    // than overruns if a name were longer.
    char buffer[200];
    std::snprintf(buffer, sizeof buffer, in_equations, token);
    return std::string(buffer);
  };
  // One input and one output, so the latch and table cases start after the port declarations have
  // been read.
  const std::string head = ".model m\n.inputs a\n.outputs y\n";
  // Each case gives a label printed on failure, the whole file text, and the exact message the
  // parser must report.
  const struct {
    const char* what;
    std::string text;
    std::string message;
  } cases[] = {
      {"an empty file", "", "syntax error, unexpected $end, expecting TOKEN_model"},
      {"no .end", head + ".names a y\n1 1\n", equations_msg("$end")},
      {".outputs before .inputs", ".model m\n.outputs y\n.inputs a\n.end\n",
       equations_msg("TOKEN_inputs")},
      {"a second .inputs", ".model m\n.inputs a\n.inputs b\n.end\n",
       equations_msg("TOKEN_inputs")},
      {"initial value 2", head + ".latch n s 2\n.end\n",
       "syntax error, unexpected TOKEN_end, expecting TOKEN_ZERO or TOKEN_ONE"},
      {"no initial value", head + ".latch n s\n.end\n",
       "syntax error, unexpected TOKEN_end, expecting TOKEN_ZERO or TOKEN_ONE"},
      {"latch type and control", head + ".latch n s re clk 0\n.end\n",
       "syntax error, unexpected TOKEN_ident, expecting TOKEN_ZERO or "
       "TOKEN_ONE"},
      {"no model name", ".model\n.inputs a\n.end\n",
       "syntax error, unexpected TOKEN_inputs, expecting TOKEN_ident"},
      {"blanks after .end", ".model m\n.end\n  \n",
       "syntax error, unexpected TOKEN_NL, expecting $end"},
      {"a blank line inside a table", head + ".names a y\n1 1\n  \n0 0\n.end\n",
       equations_msg("TOKEN_NL")},
      {"brackets in a .names line", head + ".names x[0] y\n1 1\n.end\n",
       "syntax error, unexpected TOKEN_ZERO, expecting TOKEN_NL"},
      {"an .exdc line", head + ".names a y\n1 1\n.exdc\n.end\n",
       equations_msg("TOKEN_ident")},
      {"a .subckt line", head + ".names a y\n1 1\n.subckt sub a=a\n.end\n",
       equations_msg("TOKEN_ident")},
      {"a comment line then an empty line after the model",
       ".model m\n# c\n\n.inputs a\n.end\n", equations_msg("TOKEN_NL")},
      {"a comment at the end of a .names line",
       head + ".names a y # c\n1 1\n.end\n",
       "syntax error, unexpected TOKEN_ONE, expecting TOKEN_NL"},
      {".END in capitals", head + ".names a y\n1 1\n.END\n",
       equations_msg("TOKEN_ident")},
  };
  // Every case must fail with status 1, and the reported message must end the error stream, so the
  // last error raised is the expected one.
  for (const auto& c : cases) {
    // read writes the text to the scratch file and runs both passes, which fills errors and log.
    EXPECT_EQ(read(c.text), 1) << c.what;
    // On failure the whole captured error stream is printed after the case label.
    EXPECT_TRUE(ends_with(errors, reported(c.message)))
        << c.what << ":\n" << errors;
  }
}

TEST_F(BlifGrammar, TheOffendingCharactersReachTheLog)
{
  // The digit 2 is not a token, so the scanner echoes it into the log and the latch rule then
  // fails.
  read(".model m\n.inputs a\n.outputs y\n.latch n s 2\n.end\n");
  // The log holds only that echoed character, because the trace level is 0.
  EXPECT_EQ(log, "2");
  // Each of the six CR LF line ends echoes its carriage return. The log file is truncated by each
  // read, so none of the first run's output remains.
  read(".model m\r\n.inputs a\r\n.outputs y\r\n.names a y\r\n1 1\r\n.end\r\n");
  EXPECT_EQ(log, "\r\r\r\r\r\r");
}

TEST_F(BlifGrammar, AcceptedLayouts)
{
  const struct {
    const char* what;
    const char* text;
  } cases[] = {
      {"empty lines inside and after a table",
       ".model m\n.inputs a\n.outputs y\n.names a y\n1 1\n\n\n0 1\n\n.end\n"},
      {"a continued .names line",
       ".model m\n.inputs a b\n.outputs y\n.names a \\\nb y\n11 1\n.end\n"},
      {"a comment line between two rows",
       ".model m\n.inputs a b\n.outputs y\n.names a b y\n11 1\n# c\n00 1\n"
       ".end\n"},
      {"an empty line before a comment line after the model",
       ".model m\n\n# c\n.inputs a\n.outputs y\n.names a y\n1 1\n.end\n"},
      {"declarations sharing a line",
       ".model m .inputs a .outputs y .latch n s 0 .names a y\n1 1\n.end\n"},
      {"rows without blanks and rows without output",
       ".model m\n.inputs a b\n.outputs y\n.names a b y\n1-1\n-1\n.end\n"},
      {"a table without rows and one without inputs",
       ".model m\n.outputs y z\n.names y\n.names z\n1\n.end\n"},
      {"CR LF line ends", ".model m\r\n.inputs a\r\n.outputs y\r\n"
                          ".names a y\r\n1 1\r\n.end\r\n"},
      {"CR LF line ends with empty lines after a declaration, inside and "
       "after a table",
       ".model m\r\n\r\n.inputs a\r\n.outputs y\r\n.names a y\r\n1 1\r\n"
       "\r\n\r\n0 1\r\n\r\n.end\r\n\r\n"},
      {"a purely combinational circuit without ports", ".model m\n.end\n"},
  };
  for (const auto& c : cases) {
    // Status 0, with the error stream printed if the case is refused. Each accepted file must also
    // leave the termination notice on the error stream.
    EXPECT_EQ(read(c.text), 0) << c.what << "\n" << errors;
    EXPECT_NE(errors.find("parsing terminated ...\n"), std::string::npos)
        << c.what;
  }
}

TEST_F(BlifGrammar, RuleTrace)
{
  // Trace level 1 makes each reduction write one line to the log. The file has one latch and two
  // tables, one of them with a don't-care, so latch, table and list rules all appear.
  ASSERT_EQ(read(".model m\n.inputs a\n.outputs y\n.latch n s 1\n"
                 ".names a s n\n1- 1\n.names s y\n1 1\n.end\n",
                 1),
            0);
  // Each line gives a rule number, then an alternative number after a comma when it is above 1,
  // then the rule's label. The lines follow the bottom-up order of reductions: each identifier
  // comes before the list rule that takes it in, and rule 1 comes last.
  const char* expected =
      "6 --> m\n"
      "19 --> nom circuit\n"
      "2 --> definition nom declaration\n"
      "6 --> a\n"
      "5 --> creation liste ident\n"
      "3,2 --> definition liste inputs\n"
      "6 --> y\n"
      "5 --> creation liste ident\n"
      "4,2 --> definition liste output\n"
      "7 --> equation booleenne gen seule\n"
      "6 --> n\n"
      "12 --> def var suivante\n"
      "6 --> s\n"
      "13 --> def var actuelle\n"
      "14,2 --> valeur initiale 1\n"
      "9 --> def equation latch\n"
      "8 --> equation de latch\n"
      "7,2 --> ajout equation gen liste\n"
      "6 --> a\n"
      "5 --> creation liste ident\n"
      "6 --> s\n"
      "5,2 --> ajout ident liste\n"
      "6 --> n\n"
      "5,2 --> ajout ident liste\n"
      "11 --> def declaration bool\n"
      "18,2 --> operateur ``1 logique''\n"
      "17 -->  liste de var a 1 element\n"
      "18,3 --> indiferent detecte :\n"
      "17,2 -->  add var liste\n"
      "18,2 --> operateur ``1 logique''\n"
      "17,2 -->  add var liste\n"
      "16 --> produit\n"
      "15 --> premier produit\n"
      "10 --> def equation bool\n"
      "8,2 --> equation boolenne\n"
      "7,2 --> ajout equation gen liste\n"
      "6 --> s\n"
      "5 --> creation liste ident\n"
      "6 --> y\n"
      "5,2 --> ajout ident liste\n"
      "11 --> def declaration bool\n"
      "18,2 --> operateur ``1 logique''\n"
      "17 -->  liste de var a 1 element\n"
      "18,2 --> operateur ``1 logique''\n"
      "17,2 -->  add var liste\n"
      "16 --> produit\n"
      "15 --> premier produit\n"
      "10 --> def equation bool\n"
      "8,2 --> equation boolenne\n"
      "7,2 --> ajout equation gen liste\n"
      "1 --> definition finale\n";
  EXPECT_EQ(log, expected);
}

TEST_F(BlifGrammar, LatchesRecordTheirInitialValues)
{
  // Three latches with values 1, 0 and 1. The fixture copies one entry of reader.initial_values
  // per state variable.
  ASSERT_EQ(read(".model m\n.inputs a\n.outputs y\n"
                 ".latch n1 s1 1\n.latch n2 s2 0\n.latch n3 s3 1\n"
                 ".names a s1 s2 s3 y\n1111 1\n.end\n"),
            0);
  // The values come back in the order of the .latch lines.
  EXPECT_EQ(initial_values, (std::vector<int>{1, 0, 1}));
}

TEST_F(BlifGrammar, DebugLawWritesOnlyAtLevelOne)
{
  std::ostringstream out;
  // The arguments are rule number, alternative, label, level and stream. Alternative 1 is printed
  // as the bare rule number, and 2 is printed after a comma.
  blif_debuger_law(5, 1, "creation liste ident", 1, out);
  blif_debuger_law(5, 2, "ajout ident liste", 1, out);
  // Levels 0 and 2 write nothing, so only the two level-1 calls reach the stream.
  blif_debuger_law(5, 2, "ajout ident liste", 0, out);
  blif_debuger_law(5, 2, "ajout ident liste", 2, out);
  EXPECT_EQ(out.str(), "5 --> creation liste ident\n5,2 --> ajout ident liste\n");
}

using BlifGrammarDeathTest = BlifReader;

TEST_F(BlifGrammarDeathTest, AFailedFirstPassStopsBeforeTheFirstToken)
{
  // Naming a both as input and output is refused by the first pass, which exits before the second
  // pass reads any token. The trailing $ pins the message to the end of the child's error stream.
  EXPECT_EXIT(read_and_exit(".model m\n.inputs a\n.outputs a\n.end\n"),
              ::testing::ExitedWithCode(1),
              literally("PARSING ERROR: sets of inputs and outputs are not "
                        "exclusive !\n --> Found Signal: \"a\"\n") +
                  "$");
}

TEST_F(BlifGrammarDeathTest, TableFaultsEndWithStatus1)
{
  // The same ports as the grammar cases, so each fault lies in the latch or table lines after
  // them.
  const std::string head = ".model m\n.inputs a\n.outputs y\n";
  const struct {
    const char* what;
    std::string text;
    std::string message;
  } cases[] = {
      {"a row longer than its names", head + ".names a y\n1 1 1\n.end\n",
       "error in blif definition about \"y\" variable"},
      {"a comment at the end of a row joins two rows",
       head + ".names a y\n1 1 # c\n0 1\n.end\n",
       "error in blif definition about \"y\" variable"},
      {"a joined row in a table that defines an input",
       head + ".names y a\n1 1 # c\n0 1\n.end\n",
       "error in blif definition about \"a\" variable"},
      {"rows of both output values", head + ".names a y\n1 1\n0 0\n.end\n",
       "PARSING ERROR: .names table mixes rows of output 1 and rows of output "
       "0 !\n --> Found Signal: \"y\""},
      {"a table defining an input", head + ".names y a\n1 1\n.end\n",
       "PARSING ERROR: .names table defines an input !\n --> Found Signal: "
       "\"a\""},
      {"a table defining a latch variable",
       head + ".latch n s 0\n.names a s\n1 1\n.end\n",
       "PARSING ERROR: .names table defines a latch variable !\n --> Found "
       "Signal: \"s\""},
      {"a name cut at a dot by the scanner",
       head + ".names p.q y\n11 1\n.end\n",
       "PARSING ERROR: a signal name is made of letters, digits, _ and @ and does not "
       "begin with a digit !\n --> Found Signal: \"p.q\""},
      // Names and rows the scanner would read as another circuit, even
      // where every name it reads is declared.
      {"a name ending with a dot", ".model m\n.inputs a a.\n.outputs y\n.names a. y\n0 1\n.end\n",
       "PARSING ERROR: a signal name is made of letters, digits, _ and @ and does not "
       "begin with a digit !\n --> Found Signal: \"a.\""},
      {"a name with a byte outside ASCII", ".model m\n.inputs a a\xc3\xa9\n.outputs y\n"
       ".names a\xc3\xa9 y\n1 1\n.end\n",
       "PARSING ERROR: a signal name is made of letters, digits, _ and @ and does not "
       "begin with a digit !\n --> Found Signal: \"a\xc3\xa9\""},
      {"a latch on a name ending with a dot", head + ".latch n s. 0\n.names a n\n1 1\n.end\n",
       "PARSING ERROR: a signal name is made of letters, digits, _ and @ and does not "
       "begin with a digit !\n --> Found Signal: \"s.\""},
      {"a row value other than 0, 1 and -", head + ".names a y\n1 3\n.end\n",
       "PARSING ERROR: a table row holds only 0, 1, - and blanks !\n --> Found on line 5: "
       "\"3\""},
  };
  // Each case runs in a child process that must exit with status 1 and whose error stream ends
  // with the message and a line break. literally escapes the dots and other regex characters in
  // the messages.
  for (const auto& c : cases)
    EXPECT_EXIT(read_and_exit(c.text), ::testing::ExitedWithCode(1),
                literally(c.message + "\n") + "$")
        << c.what;
}

TEST_F(BlifGrammarDeathTest, ALatchOnAnUndeclaredSignalIsRefused)
{
  // The file declares one latch, on s. After the first pass, latch_declared is called directly
  // with a name the file does not declare.
  write(".model m\n.latch n s 1\n.end\n");
  // The refusal exits with status 1, so the calls run in a child process.
  EXPECT_EXIT(
      {
        class_blif_parser reader;
        reader.preparse(path.c_str());
        reader.latch_declared("s_cut", "1");
      },
      ::testing::ExitedWithCode(1),
      literally("PARSING ERROR: .latch line on a signal that is not a declared "
                "latch variable !\n --> Found Signal: \"s_cut\"\n") +
          "$");
}

}  // namespace
