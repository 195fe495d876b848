// The tool when the system says no: closed standard descriptors, links
// that point nowhere yet, FIFOs, a file-size limit, memory that runs out, a
// small stack, a circuit replaced while it is read. Every run ends within
// its time limit, and a listing that is not complete never comes with
// status 0. Memory and the thread are refused through the test build's
// hooks (tool/test_hooks.cpp), the rest by the shell.
#include "tests/tool/trekgen_run.h"
#include "tool/trekgen_system.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

const char* const toggle_circuit =
    ".model toggle\n.inputs t\n.outputs on\n.latch next q 0\n.names q t next\n10 1\n01 1\n"
    ".names q on\n1 1\n.end\n";

struct Refusals : TrekgenRun {
  void SetUp() override
  {
    TrekgenRun::SetUp();
    limit_seconds = 120;
    write("toggle.blif", toggle_circuit);
  }

  void remove(const std::string& name) const { std::filesystem::remove(path(name)); }

  // A gate of `inputs` inputs: its diagrams are that deep.
  void write_wide_gate(const std::string& name, int inputs) const
  {
    std::string names, row;
    for (int k = 0; k < inputs; ++k) {
      names += " i" + std::to_string(k);
      row += '1';
    }
    write(name + ".blif", ".model g\n.inputs" + names + "\n.outputs y\n.names" + names +
                              " y\n" + row + " 1\n.end\n");
  }
};

// Whatever the descriptors and links, the listing goes where it was asked
// to and the log gets nothing but what the scanner echoes (nothing here).
TEST_F(Refusals, TheLogNeverTakesTheListing)
{
  const TrekgenResult reference = run({"toggle", "2"});
  ASSERT_EQ(reference.status, 0) << reference.err;
  const struct {
    const char* what;
    const char* setup;
    std::vector<std::string> args;
    const char* redirections;
    int status;
    std::string err;  // found in the error stream; "" for none
    bool listing_on_out;
    bool listing_in_paths;
  } cases[] = {
      // Both names reach no file until the log is created.
      {"a target that is a dangling link to the log", "ln -s toggle.log paths",
       {"toggle", "2", "-targetfile", "paths"}, "", 1,
       "\"paths\" is not a correct name for a file!\n", false, false},
      {"no standard input and output", "", {"toggle", "2"}, "<&- >&-", 1,
       "The paths could not all be written to the standard output\n", false, false},
      {"no standard input and output, a target", "", {"toggle", "2", "-targetfile", "paths"},
       "<&- >&-", 0, "", false, true},
      {"no standard input and error", "", {"toggle", "2"}, "<&- 2>&-", 0, "", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    remove("toggle.log");
    remove("paths");
    const TrekgenResult r = shell(c.setup, "", c.args, c.redirections);
    EXPECT_EQ(r.status, c.status) << r.err;
    if (!c.err.empty()) {
      EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    EXPECT_EQ(r.out, c.listing_on_out ? reference.out : "");
    if (c.listing_in_paths) {
      EXPECT_EQ(read("paths"), reference.out);
    }
    EXPECT_EQ(read("toggle.log"), "");
    EXPECT_EQ(read("toggle.blif"), toggle_circuit);
  }
}

// A FIFO that nobody reads is not waited for: as a log it is not written,
// as a target it cannot be written.
TEST_F(Refusals, AFifoWithoutReaderIsNotWaitedFor)
{
  const TrekgenResult reference = run({"toggle", "2"});
  ASSERT_EQ(reference.status, 0) << reference.err;
  remove("toggle.log");
  TrekgenResult r = shell("mkfifo toggle.log", "", {"toggle", "2"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, reference.out);

  remove("toggle.log");
  r = shell("mkfifo paths", "", {"toggle", "2", "-targetfile", "paths"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Target file paths cannot be written\n"), std::string::npos) << r.err;
}

// Past the file-size limit a write fails: the listing is reported as not
// written, the process is not killed. The limit (400 blocks of 512 or 1024
// bytes) holds the trace but not the listing.
TEST_F(Refusals, AFileSizeLimitIsAWriteFailure)
{
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"toggle", "10", "-state", "-targetfile", "paths"},
       "The paths could not all be written to paths\n"},
      {{"toggle", "10", "-state"}, "The paths could not all be written to the standard output\n"},
  };
  for (const auto& c : cases) {
    const TrekgenResult r = shell("ulimit -f 400", "", c.args);
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err.substr(r.err.size() - 200);
  }
}

// Memory that runs out at any point of the run (reading, exploring,
// listing) gives "out of memory" and status 1; what was listed before is
// written, a beginning of the whole listing.
TEST_F(Refusals, OutOfMemoryIsReported)
{
  const TrekgenResult reference = run({"toggle", "12"});
  ASSERT_EQ(reference.status, 0) << reference.err;
  for (const char* bytes : {"1000", "100000", "2000000"}) {
    for (const bool to_file : {false, true}) {
      SCOPED_TRACE(std::string(bytes) + (to_file ? " bytes, target file" : " bytes"));
      remove("paths");
      std::vector<std::string> args{"toggle", "12"};
      if (to_file)
        args.insert(args.end(), {"-targetfile", "paths"});
      const TrekgenResult r =
          shell("", std::string("TREKGEN_TEST_MEMORY_BYTES=") + bytes, args);
      EXPECT_EQ(r.status, 1);
      const std::string message = "out of memory\n";
      ASSERT_GE(r.err.size(), message.size());
      EXPECT_EQ(r.err.substr(r.err.size() - message.size()), message)
          << r.err.substr(r.err.size() > 2000 ? r.err.size() - 2000 : 0);
      const std::string listed = to_file ? read("paths") : r.out;
      EXPECT_LT(listed.size(), reference.out.size());
      EXPECT_EQ(reference.out.compare(0, listed.size(), listed), 0);
    }
  }
}

// Without the thread of the large stack the run takes place on the main
// stack: a circuit whose walks could overflow it is refused before it is
// built, one that fits runs.
TEST_F(Refusals, TheMainStackTakesOnlyWhatItHolds)
{
  const TrekgenResult reference = run({"toggle", "2"});
  ASSERT_EQ(reference.status, 0) << reference.err;
  TrekgenResult r = shell("ulimit -s 8192", "TREKGEN_TEST_NO_THREAD=1", {"toggle", "2"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, reference.out);
  EXPECT_EQ(r.err.rfind("No thread with a large stack could be made: the run takes place on "
                        "the main stack of 8192 KiB\n",
                        0),
            0u)
      << r.err;

  write_wide_gate("wide", 3000);
  r = shell("ulimit -s 1024", "TREKGEN_TEST_NO_THREAD=1", {"wide", "1"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("The circuit wide.blif has 3001 signals: the stack of 960 KiB that "
                       "ulimit -s leaves is too small to explore it\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

// The thread's stack is half of what the address-space limit leaves, at
// most what the walks want.
TEST(WorkerStack, FitsTheAddressSpaceLimit)
{
  const std::size_t wanted = std::size_t{4} << 30;
  const std::uint64_t mib = 1 << 20;
  const struct {
    std::uint64_t limit, used;
    std::size_t bytes;
  } cases[] = {
      {0, 100 * mib, wanted},                           // no limit
      {16384 * mib, 100 * mib, wanted},                 // room for more
      {4000000 * std::uint64_t{1024}, 96 * mib, (4000000 * std::uint64_t{1024} - 96 * mib) / 2},
      {200 * mib, 100 * mib, 50 * mib},
      {100 * mib, 100 * mib, 0},                        // nothing left
      {100 * mib, 300 * mib, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(trekgen_worker_stack_bytes(c.limit, c.used, wanted), c.bytes)
        << c.limit << " " << c.used;
}

// A circuit given another's name once it is open is read as it was when
// opened, by both passes of the reader: the listing is its own.
TEST_F(Refusals, TheCircuitIsReadOnce)
{
  // Two latches, read in the other order and with other initial values.
  const std::string first =
      ".model two\n.inputs t\n.outputs o\n.latch na a 1\n.latch nb b 0\n"
      ".names a t na\n1- 1\n-1 1\n.names b nb\n0 1\n.names a b o\n11 1\n.end\n";
  const std::string second =
      ".model two\n.inputs t\n.outputs o\n.latch nb b 1\n.latch na a 0\n"
      ".names a t na\n11 1\n.names b nb\n1 1\n.names a b o\n10 1\n.end\n";
  write("two.blif", first);
  const TrekgenResult reference = run({"two", "2", "-state"});
  ASSERT_EQ(reference.status, 0) << reference.err;
  write("other.blif", second);
  const TrekgenResult r =
      shell("", "TREKGEN_TEST_RENAME_AFTER_OPEN=other.blif", {"two", "2", "-state"});
  EXPECT_EQ(read("two.blif"), second);  // the hook did replace it
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, reference.out);
}

}  // namespace
