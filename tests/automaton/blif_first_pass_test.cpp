/*
 * Tests the first pass of the BLIF reader on its own. The fixture's preparse(reader) returns what
 * the pass wrote to stderr, and the reader then shows preparse_ok, the signal layout and sets, the
 * declaration and the initial values. The cases cover the layout of two latches, which names
 * become locals, a file without a model, and the refusal of signals that take more than one role.
 */
#include "blif_reader_fixture.h"

#include <list>

namespace {

using BlifFirstPass = BlifReader;
using names = std::list<std::string>;

TEST_F(BlifFirstPass, LayoutOfTwoLatches)
{
  write(two_latches);
  class_blif_parser reader;
  EXPECT_EQ(preparse(reader), "preparsing file ...\n");
  EXPECT_EQ(reader.preparse_ok, 1);
  EXPECT_EQ(reader.signals().layout(),
            (names{"sa", "sb", "na", "nb", "en", "rst", "q", "t"}));
  ASSERT_NE(reader.initial_values, nullptr);
  // After the first pass alone both initial values read 0, whereas the full read gives the second
  // latch the value 1.
  EXPECT_EQ(reader.initial_values[0], 0);
  EXPECT_EQ(reader.initial_values[1], 0);
}

TEST_F(BlifFirstPass, WhatBecomesALocal)
{
  // Words after "#" are dropped, and the backslash joins the next line onto the table. A name that
  // is used but never defined (never_defined), or that only a table defines (z), becomes a local,
  // while y stays an output.
  write(".model m\n"
        ".inputs b a B # c d\n"
        ".outputs y\n"
        ".names a \\\n b never_defined y\n"
        "1-1 1\n"
        "-11 1\n"
        "# comment words are no names\n"
        ".names y z\n"
        "0 1\n"
        ".end");
  class_blif_parser reader;
  EXPECT_EQ(preparse(reader), "");  // .end ends the file: no word after it
  EXPECT_EQ(reader.signals().inputs, (std::set<std::string>{"B", "a", "b"}));
  EXPECT_EQ(reader.signals().locals,
            (std::set<std::string>{"never_defined", "z"}));
}

TEST_F(BlifFirstPass, AFileWithoutModelDeclaresNothing)
{
  // Without ".model" the pass still succeeds but declares no signal.
  write(".inputs a\n.outputs y\n.names a y\n1 1\n.end\n");
  class_blif_parser reader;
  preparse(reader);
  EXPECT_EQ(reader.preparse_ok, 1);
  EXPECT_TRUE(reader.signals().layout().empty());
}

TEST_F(BlifFirstPass, OverlappingRolesAreRefused)
{
  // Every refusal message appears twice in the captured stderr.
  auto shown = [](const std::string& message) {
    return message + "\n" + message + "\n";
  };
  const std::string inputs_outputs =
      "PARSING ERROR: sets of inputs and outputs are not exclusive !\n"
      " --> Found Signal: ";
  const std::string next_in_ports =
      "PARSING ERROR: sets of inputs-outputs and latch next variables are not "
      "exclusive !\n --> Found Signal: ";
  const std::string state_in_ports =
      "PARSING ERROR: sets of inputs-outputs and latch variables are not "
      "exclusive !\n --> Found Signal: ";
  const std::string next_is_state =
      "PARSING ERROR: sets of latch variables and latch next variables are "
      "not exclusive !\n --> Found Signal: ";
  const std::string state_twice =
      "PARSING ERROR: latch variable given by more than one latch !\n"
      " --> Found Signal: ";
  const std::string next_twice =
      "PARSING ERROR: latch next variable used by more than one latch !\n"
      " --> Found Signal: ";
  // Clashes between inputs and outputs are named in sorted order: "a" before "b", even though the
  // inputs were listed b a. Latch clashes follow the order of the latches.
  const struct {
    const char* what;
    const char* text;
    std::string messages;
  } cases[] = {
      {"inputs and outputs, before anything else",
       ".model m\n.inputs b a\n.outputs a b\n.latch a s 0\n.end",
       shown(inputs_outputs + "\"a\"") + shown(inputs_outputs + "\"b\"")},
      {"latch inputs that are ports",
       ".model m\n.inputs a\n.outputs y\n.latch y s 0\n.latch a t 1\n.end",
       shown(next_in_ports + "\"y\"") + shown(next_in_ports + "\"a\"")},
      {"a latch output listed as an output",
       ".model m\n.inputs a\n.outputs s\n.latch n s 0\n.end",
       shown(state_in_ports + "\"s\"")},
      {"a latch output that is an input",
       ".model m\n.inputs s\n.latch n s 0\n.end", shown(state_in_ports + "\"s\"")},
      {"the input of one latch is the output of another",
       ".model m\n.latch s1 s2 0\n.latch n s1 0\n.end",
       shown(next_is_state + "\"s1\"")},
      {"a latch feeding itself", ".model m\n.latch s s 0\n.end",
       shown(next_is_state + "\"s\"")},
      {"two latches with one output",
       ".model m\n.latch n1 s 0\n.latch n2 s 1\n.end",
       shown(state_twice + "\"s\"")},
      {"two latches fed by one signal",
       ".model m\n.latch n s1 0\n.latch n s2 1\n.end",
       shown(next_twice + "\"n\"")},
  };
  // Each refused file must leave preparse_ok at 0 with no declaration and no initial values.
  for (const auto& c : cases) {
    write(c.text);
    class_blif_parser reader;
    EXPECT_EQ(preparse(reader), c.messages) << c.what;
    EXPECT_EQ(reader.preparse_ok, 0) << c.what;
    EXPECT_EQ(reader.declaration, nullptr) << c.what;
    EXPECT_EQ(reader.initial_values, nullptr) << c.what;
  }
}

}  // namespace
