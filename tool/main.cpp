// trekgen: reads a synchronous circuit in BLIF and prints, as tests, the
// paths of input conditions that drive its distinct behaviours from the
// initial state, up to a diameter.
//
// The process always ends through std::exit: 0 on every normal road, 1
// after an error, 2 after a fatal error of the BLIF scanner (which ends the
// process itself). The files are objects with static storage, so that an
// exit from anywhere, the reader's included, flushes and closes them.
//
// The standard streams and the target file go through large blocks, not
// line by line: every byte still reaches its stream, in order, since every
// exit drains the blocks (the standard streams' blocks from a handler that
// std::exit runs, whoever calls it).
#include "automaton/b_automaton.h"
#include "automaton/lex.blif.h"
#include "automaton/parse_blif.h"
#include "dialogs/formspp.h"
#include "tool/block_buffer.h"
#include "tool/trekgen_cli.h"
#include "tool/trekgen_explore.h"

#include <pthread.h>

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

namespace {

// Built before main and gone after the exit handler that drains them.
block_buffer stdout_block;
block_buffer stderr_block;
block_buffer target_block;

std::ifstream input_file;
std::fstream log_file;
std::ofstream target_file;
// Kept until the process ends.
blifFlexLexer* scanner = nullptr;
b_automaton* automaton = nullptr;
class_blif_parser* reader = nullptr;

void show(const std::string& text)
{
  fl_show_Smessages(text);
}

// Registered with std::atexit once the blocks are in place, so that it runs
// before the files close: the target file, then the standard output (a
// line written there before a message came first), then the standard
// error.
void drain_standard_streams()
{
  target_block.drain();
  stdout_block.drain();
  stderr_block.drain();
  std::cout.rdbuf(stdout_block.target());
  std::cerr.rdbuf(stderr_block.target());
}

void put_standard_streams_in_blocks()
{
  stdout_block.target(std::cout.rdbuf());
  stderr_block.target(std::cerr.rdbuf());
  std::cout.rdbuf(&stdout_block);
  std::cerr.rdbuf(&stderr_block);
  std::atexit(drain_standard_streams);
}

void close_files()
{
  target_block.drain();
  target_block.target(nullptr);
  if (input_file.is_open())
    input_file.close();
  if (log_file.is_open())
    log_file.close();
  if (target_file.is_open())
    target_file.close();
}

// The automaton and the reader live as long as the process; they are
// released at its end only so that no memory checker mistakes the nodes
// for lost ones.
void release_circuit()
{
  delete automaton;
  automaton = nullptr;
  delete reader;
  reader = nullptr;
  delete scanner;
  scanner = nullptr;
}

[[noreturn]] void end_process(int status)
{
  release_circuit();
  close_files();
  std::exit(status);
}

[[noreturn]] void fail(const std::string& message)
{
  show(message);
  end_process(1);
}

std::string listing_name(const trekgen_settings& settings)
{
  return settings.target_name.empty() ? std::string("the standard output")
                                      : settings.target_name;
}

// The whole run, from the command line to the end of the process.
[[noreturn]] void run_tool(int argc, char** argv)
{
  // Nothing here writes through C stdio, so the standard streams may keep
  // buffers of their own.
  std::ios::sync_with_stdio(false);
  put_standard_streams_in_blocks();
  const trekgen_command command = trekgen_read_command_line(argc, argv);
  for (const std::string& notice : command.notices)
    show(notice);
  if (command.road == trekgen_command::finish) {
    if (command.help)
      std::cout << std::endl;
    if (!command.message.empty())
      show(command.message);
    end_process(command.status);
  }
  const trekgen_settings& settings = command.settings;
  const std::string input_name = settings.input_name();
  const std::string log_name = settings.log_name();

  // Nothing is created before the circuit is known to be there, and the
  // target may overwrite neither the circuit nor its log.
  input_file.open(input_name, std::ios::in | std::ios::binary);
  if (!input_file.is_open())
    fail("Blif file " + input_name + " not found");
  // Creating the log empties it: through a link it would empty the circuit.
  if (trekgen_same_file(log_name, input_name))
    fail("Log file " + log_name + " is the circuit " + input_name + " itself: it is not written");
  if (!settings.target_name.empty() &&
      (trekgen_same_file(settings.target_name, input_name) ||
       trekgen_same_file(settings.target_name, log_name)))
    fail(trekgen_bad_file_name_message(settings.target_name));

  log_file.open(log_name, std::ios::out | std::ios::trunc);
  // On the standard output the listing shares the block of std::cout, so
  // that whatever else is written there keeps its place.
  std::ostream listing(&stdout_block);
  block_buffer* listing_block = &stdout_block;
  if (!settings.target_name.empty()) {
    target_file.open(settings.target_name, std::ios::out | std::ios::trunc);
    if (!target_file.is_open())
      fail("Target file " + settings.target_name + " cannot be written");
    target_block.target(target_file.rdbuf());
    listing.rdbuf(&target_block);
    listing_block = &target_block;
  }

  reader = new class_blif_parser();
  scanner = new blifFlexLexer(&input_file, &log_file);
  reader->lexer = scanner;
  reader->preparse(input_name.c_str());
  scanner->yyrestart(&input_file);
  if (reader->parse(log_file, 0) != 0 || reader->automaton == nullptr)
    fail("parsing error in file " + input_name);
  automaton = reader->automaton;

  const trekgen_exploration run =
      trekgen_explore(*automaton, settings.diameter, settings.with_states, listing);
  if (run.outcome == trekgen_exploration::step_failed)
    end_process(1);
  delete reader;
  reader = nullptr;

  bool written = run.outcome == trekgen_exploration::complete && listing.good() &&
                 listing_block->drain();
  target_block.target(nullptr);
  if (target_file.is_open()) {
    target_file.close();
    written = written && !target_file.fail();
  }
  if (!written)
    fail("The paths could not all be written to " + listing_name(settings));
  end_process(0);
}

struct tool_arguments {
  int argc;
  char** argv;
};

void* run_tool_thread(void* arguments)
{
  const tool_arguments* a = static_cast<const tool_arguments*>(arguments);
  run_tool(a->argc, a->argv);
}

}  // namespace

// The walks of the BDD engine recurse once per level of a diagram, and a
// circuit's diagrams are as deep as it has variables on one path: the run
// takes place on a thread whose stack holds millions of levels. Its pages
// are taken only as deep as the run goes.
int main(int argc, char** argv)
{
  const std::size_t stack_bytes = std::size_t{4} << 30;
  tool_arguments arguments{argc, argv};
  pthread_attr_t attributes;
  pthread_t worker;
  if (pthread_attr_init(&attributes) == 0 &&
      pthread_attr_setstacksize(&attributes, stack_bytes) == 0 &&
      pthread_create(&worker, &attributes, run_tool_thread, &arguments) == 0) {
    pthread_attr_destroy(&attributes);
    // The run ends the process itself; the join only waits for it.
    pthread_join(worker, nullptr);
  }
  // Without such a thread, the run takes place here, on the usual stack.
  run_tool(argc, argv);
}
