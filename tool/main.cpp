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
//
// What the system refuses ends the run with a message and status 1, never
// with a listing that looks complete: a closed standard descriptor is
// replaced by /dev/null before any file is opened, a log or target that
// is a FIFO without a reader is not waited for, a log and a target that
// turn out to be one file are refused, a file-size limit makes writes fail
// rather than end the process, and running out of memory is reported.
#include "automaton/b_automaton.h"
#include "automaton/lex.blif.h"
#include "automaton/parse_blif.h"
#include "dialogs/formspp.h"
#include "tool/block_buffer.h"
#include "tool/trekgen_cli.h"
#include "tool/trekgen_explore.h"
#include "tool/trekgen_system.h"

#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <new>
#include <string>

#if defined(TREKGEN_TEST_HOOKS)
// From here on, the memory a test allows the run counts (test_hooks.cpp).
void trekgen_test_run_starts();
#endif

namespace {

// Built before main and gone after the exit handler that drains them.
block_buffer stdout_block;
block_buffer stderr_block;
block_buffer target_block;

std::ifstream input_file;
// The circuit's bytes, read once: both passes of the reader read these, so
// that they read one circuit whatever happens to the file meanwhile.
class circuit_bytes : public std::streambuf {
 public:
  // False when the stream could not be read to its end.
  bool load(std::istream& in)
  {
    char chunk[1 << 16];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
      bytes_.append(chunk, static_cast<std::size_t>(in.gcount()));
    rewind();
    return !in.bad();
  }
  void rewind() { setg(&bytes_[0], &bytes_[0], &bytes_[0] + bytes_.size()); }

 private:
  std::string bytes_;
};
circuit_bytes circuit_buffer;
std::istream circuit(&circuit_buffer);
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

// The stack the run has, and the limit that sets it when that is less than
// the walks could want; known before the run starts.
std::size_t run_stack_bytes = 0;
std::string run_stack_limit;

// The engine's walks recurse once per variable along a diagram; one level
// was measured at up to about 350 bytes of stack in optimised builds and
// 1.4 KiB under the address sanitizer: these leave room to spare.
#if defined(__SANITIZE_ADDRESS__)
const std::size_t stack_bytes_per_variable = 4096;
#else
const std::size_t stack_bytes_per_variable = 1024;
#endif

// Writes straight on the error descriptor: for notes written before the
// standard streams are set up.
void note(const std::string& text)
{
  std::size_t at = 0;
  while (at < text.size()) {
    const ssize_t n = ::write(2, text.data() + at, text.size() - at);
    if (n <= 0)
      return;
    at += static_cast<std::size_t>(n);
  }
}

std::string in_kib(std::size_t bytes)
{
  return std::to_string(bytes >> 10) + " KiB";
}

std::string listing_name(const trekgen_settings& settings)
{
  return settings.target_name.empty() ? std::string("the standard output")
                                      : settings.target_name;
}

// A circuit whose walks could go deeper than the run's stack holds is
// refused before any of its equations is built: an overflow would end the
// process without a word.
void refuse_what_the_stack_cannot_hold(const std::string& input_name)
{
  if (!reader->preparse_ok || run_stack_limit.empty())
    return;
  const blif_signal_names& s = reader->signals();
  const std::size_t variables = s.states.size() + s.nexts.size() + s.inputs.size() +
                                s.outputs.size() + s.locals.size();
  if (variables <= run_stack_bytes / stack_bytes_per_variable)
    return;
  fail("The circuit " + input_name + " has " + std::to_string(variables) +
       " signals: the stack of " + in_kib(run_stack_bytes) + " that " + run_stack_limit +
       " leaves is too small to explore it");
}

[[noreturn]] void run(int argc, char** argv);

// The whole run, from the command line to the end of the process. Memory
// that runs out ends it with a message: whatever was listed is written,
// and the status says the listing is not complete. The circuit is not
// released then, as an operation of the engine may have stopped half-way.
[[noreturn]] void run_tool(int argc, char** argv)
{
  // Nothing here writes through C stdio, so the standard streams may keep
  // buffers of their own.
  std::ios::sync_with_stdio(false);
  put_standard_streams_in_blocks();
#if defined(TREKGEN_TEST_HOOKS)
  trekgen_test_run_starts();
#endif
  try {
    run(argc, argv);
  } catch (const std::bad_alloc&) {
    const std::string text = "out of memory";
    try {
      // Without a display, the message goes to the error stream anyway.
      if (!fl_dialogs_headless())
        std::cerr << text << '\n';
      show(text);
    } catch (const std::bad_alloc&) {
      note(text + "\n");
    }
    close_files();
    std::exit(1);
  }
}

[[noreturn]] void run(int argc, char** argv)
{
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
#if defined(TREKGEN_TEST_HOOKS)
  // Another circuit takes the name once this one is open.
  if (const char* replacement = std::getenv("TREKGEN_TEST_RENAME_AFTER_OPEN"))
    std::rename(replacement, input_name.c_str());
#endif
  // Creating the log empties it: through a link it would empty the circuit.
  if (trekgen_same_file(log_name, input_name))
    fail("Log file " + log_name + " is the circuit " + input_name + " itself: it is not written");
  if (!settings.target_name.empty() &&
      (trekgen_same_file(settings.target_name, input_name) ||
       trekgen_same_file(settings.target_name, log_name)))
    fail(trekgen_bad_file_name_message(settings.target_name));

  // Neither is waited for when it is a FIFO without a reader: such a log
  // is not written (as any log that cannot be opened), such a target
  // cannot be written.
  const int log_fd = trekgen_open_for_writing(log_name);
  if (log_fd >= 0)
    log_file.open(trekgen_descriptor_path(log_fd, log_name), std::ios::out | std::ios::trunc);
  // On the standard output the listing shares the block of std::cout, so
  // that whatever else is written there keeps its place.
  std::ostream listing(&stdout_block);
  block_buffer* listing_block = &stdout_block;
  if (!settings.target_name.empty()) {
    const int target_fd = trekgen_open_for_writing(settings.target_name);
    if (target_fd >= 0)
      target_file.open(trekgen_descriptor_path(target_fd, settings.target_name),
                       std::ios::out | std::ios::trunc);
    // Names that reached no file before both were opened (a dangling link)
    // may reach the same one now.
    const bool same = trekgen_same_open_file(log_fd, target_fd);
    if (target_fd >= 0)
      ::close(target_fd);
    if (same) {
      ::close(log_fd);
      fail(trekgen_bad_file_name_message(settings.target_name));
    }
    if (!target_file.is_open())
      fail("Target file " + settings.target_name + " cannot be written");
    target_block.target(target_file.rdbuf());
    listing.rdbuf(&target_block);
    listing_block = &target_block;
  }
  if (log_fd >= 0)
    ::close(log_fd);

  if (!circuit_buffer.load(input_file))
    fail("Blif file " + input_name + " cannot be read");
  input_file.close();
  reader = new class_blif_parser();
  scanner = new blifFlexLexer(&circuit, &log_file);
  reader->lexer = scanner;
  reader->preparse(circuit);
  refuse_what_the_stack_cannot_hold(input_name);
  circuit.clear();
  circuit_buffer.rewind();
  scanner->yyrestart(&circuit);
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
// takes place on a thread whose stack holds millions of levels, or as many
// as the address-space limit leaves room for. Its pages are taken only as
// deep as the run goes.
int main(int argc, char** argv)
{
  trekgen_open_standard_descriptors();
  // Past a file-size limit a write fails (EFBIG) instead of ending the
  // process: the temporary file keeps its conditions in memory, a listing
  // is reported as not written.
  std::signal(SIGXFSZ, SIG_IGN);

  const std::size_t wanted = std::size_t{4} << 30;
  const std::size_t stack_bytes = trekgen_worker_stack_bytes(
      trekgen_address_space_limit(), trekgen_address_space_used(), wanted);
  bool thread_allowed = stack_bytes > 0;
#if defined(TREKGEN_TEST_HOOKS)
  if (std::getenv("TREKGEN_TEST_NO_THREAD"))
    thread_allowed = false;
#endif
  if (thread_allowed) {
    run_stack_bytes = stack_bytes;
    if (stack_bytes < wanted) {
      run_stack_limit = "ulimit -v";
      note("The address-space limit (ulimit -v) leaves the run a stack of " +
           in_kib(stack_bytes) + " instead of " + in_kib(wanted) + "\n");
    }
    tool_arguments arguments{argc, argv};
    pthread_attr_t attributes;
    pthread_t worker;
    if (pthread_attr_init(&attributes) == 0) {
      const bool made = pthread_attr_setstacksize(&attributes, stack_bytes) == 0 &&
                        pthread_create(&worker, &attributes, run_tool_thread, &arguments) == 0;
      pthread_attr_destroy(&attributes);
      // The run ends the process itself; the join only waits for it.
      if (made)
        pthread_join(worker, nullptr);
    }
  }
  // Without such a thread, the run takes place here, on the usual stack,
  // less what the process took of it so far.
  const std::size_t main_bytes = trekgen_main_stack_bytes(wanted);
  const std::size_t taken = std::size_t{64} << 10;
  run_stack_bytes = main_bytes > taken ? main_bytes - taken : 0;
  run_stack_limit = "ulimit -s";
  note("No thread with a large stack could be made: the run takes place on the main stack of " +
       in_kib(main_bytes) + "\n");
  run_tool(argc, argv);
}
