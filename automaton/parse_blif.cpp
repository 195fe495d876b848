#include "automaton/parse_blif.h"

#include <cstdlib>
#include <iostream>

#include "automaton/b_automaton.h"
#include "automaton/blif_report.h"
#include "automaton/parse_blif.tab.h"

class_blif_parser* pblif_parser = nullptr;

class_blif_parser::class_blif_parser()
    : preparse_ok(0),
      trace_level(0),
      trace_stream(nullptr),
      lexer(nullptr),
      declaration(nullptr),
      automaton(nullptr),
      initial_values(nullptr)
{
  pblif_parser = this;
}

class_blif_parser::~class_blif_parser()
{
  // The automaton keeps its own copy of the initial values and has taken
  // over what the declaration held; a declaration that no automaton took
  // (after a syntax error) still owns its forest and frees it here. The
  // automaton is the caller's.
  delete[] initial_values;
  delete declaration;
  if (pblif_parser == this)
    pblif_parser = nullptr;
}

int class_blif_parser::parse(std::fstream& trace, int level)
{
  trace_stream = &trace;
  trace_level = level;
  const int result = blifparse();
  // The automaton is built as soon as ".end" is read; text after it can
  // still make the file fail. A refused file leaves no automaton to take.
  if (result != 0 && automaton != nullptr) {
    delete automaton;
    automaton = nullptr;
  }
  return result;
}

void class_blif_parser::trace(int law, int alternative, const char* text)
{
  if (trace_stream != nullptr)
    blif_debuger_law(law, alternative, text, trace_level, *trace_stream);
}

namespace {

[[noreturn]] void refuse(const std::string& message)
{
  blif_report(message);
  std::exit(1);
}

}  // namespace

void class_blif_parser::latch_declared(const std::string& state,
                                       const std::string& value)
{
  // The first pass fixed one variable per latch output, in latch order; a
  // name it did not see (cut differently by the scanner) has no slot.
  int index = signal_names.state_index(state);
  if (index < 0) {
    // Most likely a name the scanner cut: that name is the fault to show.
    refuse_malformed_name();
    refuse(blif_signal_message(
        "PARSING ERROR: .latch line on a signal that is not a declared latch "
        "variable !",
        state));
  }
  initial_values[index] = value == "0" ? 0 : 1;
}

void class_blif_parser::names_declared(class_equation_blif& block)
{
  const std::string defined = block.defined_signal();
  if (block.has_overlong_row())
    refuse("error in blif definition about \"" + defined + "\" variable");
  for (const std::string& name : block.names)
    if (!signal_names.declares(name)) {
      refuse_malformed_name();
      refuse(blif_signal_message(
          "PARSING ERROR: .names line on a signal that is not declared !",
          name));
    }
  if (signal_names.inputs.count(defined) != 0)
    refuse(blif_signal_message("PARSING ERROR: .names table defines an input !",
                               defined));
  if (signal_names.state_index(defined) >= 0)
    refuse(blif_signal_message(
        "PARSING ERROR: .names table defines a latch variable !", defined));
  if (block.output_polarity() < 0)
    refuse(blif_signal_message(
        "PARSING ERROR: .names table mixes rows of output 1 and rows of "
        "output 0 !",
        defined));
  convert_block(block);
}

void class_blif_parser::refuse_malformed_name()
{
  if (!malformed_name.empty())
    refuse(blif_signal_message(
        "PARSING ERROR: a signal name is made of letters, digits, _ and @ and does "
        "not begin with a digit !",
        malformed_name));
}

void class_blif_parser::circuit_complete()
{
  refuse_malformed_name();
  if (!malformed_row.empty())
    refuse("PARSING ERROR: a table row holds only 0, 1, - and blanks !\n --> Found on "
           "line " + std::to_string(malformed_row_line) + ": \"" + malformed_row + "\"");
  create_automaton();
  std::cerr << "parsing terminated ..." << std::endl;
  preparse_ok = 0;
}

void bliferror(const char* message)
{
  blif_report(message);
}

void blif_debuger_law(int law, int alternative, const char* text, int level,
                      std::ostream& out)
{
  if (level != 1)
    return;
  out << law;
  if (alternative != 1)
    out << "," << alternative;
  out << " --> " << text << std::endl;
}
