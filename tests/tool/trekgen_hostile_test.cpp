// Hostile and large circuits through the built tool: every run ends within
// its time limit, a refused circuit with a clear message, a short error
// stream and status 1, the circuit untouched and the log kept.
#include "tests/tool/trekgen_run.h"

#include <unistd.h>

#include <string>

namespace {

const std::string hostile_dir = TREKGEN_SOURCE_DIR "/tests/tool/hostile/";

std::string file_text(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

const char* const toggle_circuit =
    ".model toggle\n.inputs t\n.outputs on\n.latch next q 0\n.names q t next\n10 1\n01 1\n"
    ".names q on\n1 1\n.end\n";

const std::string undecided = "ERROR IN EVALUATION: \n\n because the variable ";
const std::string bad_name =
    "PARSING ERROR: a signal name is made of letters, digits, _ and @ and does not begin "
    "with a digit !\n --> Found Signal: ";

struct Hostile : TrekgenRun {
  void SetUp() override
  {
    TrekgenRun::SetUp();
    limit_seconds = 120;
  }
};

// Each file of tests/tool/hostile once crashed, hung or was read as
// another circuit.
TEST_F(Hostile, RefusedCircuits)
{
  const struct {
    const char* file;
    const char* diameter;
    std::string message;
    const char* log;  // null: not compared
  } cases[] = {
      // A loop through an output: the split of the input space came back to
      // its own conditions without end.
      {"loop_output", "1", undecided + "o  depends on !i.l1\n\n and I don't know how to evaluate it!\n",
       ""},
      {"loop_output", "inf", undecided + "o  depends on !i.l1\n", ""},
      // Gates that read themselves.
      {"self_loop", "1", undecided + "y  depends on 1\n", ""},
      {"self_loop_input", "1", undecided + "y  depends on i\n", ""},
      // Names and rows the scanner would have read as another circuit.
      {"name_dot", "1", bad_name + "\"a.\"\n", ".."},
      {"name_split", "1", bad_name + "\"a.b\"\n", ".."},
      {"name_accent", "1", bad_name + "\"a\xc3\xa9\"\n", "\xc3\xa9\xc3\xa9"},
      {"row_digit", "1",
       "PARSING ERROR: a table row holds only 0, 1, - and blanks !\n --> Found on line 5: \"3\"\n",
       "3"},
      // Reported as hangs by the fuzzer, on a loaded machine.
      {"fuzz_hang_name_control_byte", "1", bad_name + "\"qaiting\x10" "car\"\n", nullptr},
      {"fuzz_hang_syntax", "1",
       "syntax error, unexpected TOKEN_ident, expecting TOKEN_latch or TOKEN_names or "
       "TOKEN_end\n",
       nullptr},
  };
  for (const auto& c : cases) {
    const std::string circuit = file_text(hostile_dir + c.file + ".blif");
    ASSERT_FALSE(circuit.empty()) << c.file;
    write(std::string(c.file) + ".blif", circuit);
    const TrekgenResult r = run({c.file, c.diameter});
    EXPECT_EQ(r.status, 1) << c.file << " " << c.diameter;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.file << ":\n" << r.err.substr(0, 2000);
    EXPECT_LT(r.err.size(), std::size_t{1} << 20) << c.file;
    EXPECT_EQ(r.out, "") << c.file;
    if (c.log)
      EXPECT_EQ(read(std::string(c.file) + ".log"), c.log) << c.file;
    else
      EXPECT_TRUE(exists(std::string(c.file) + ".log")) << c.file;
    EXPECT_EQ(read(std::string(c.file) + ".blif"), circuit) << c.file;
  }
}

TEST_F(Hostile, ALogThatIsTheCircuitIsNotCreated)
{
  write("toggle.blif", toggle_circuit);
  ASSERT_EQ(symlink("toggle.blif", path("toggle.log").c_str()), 0);
  TrekgenResult r = run({"toggle", "1"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Log file toggle.log is the circuit toggle.blif itself: it is not written\n");
  EXPECT_EQ(read("toggle.blif"), toggle_circuit);

  std::filesystem::remove(path("toggle.log"));
  ASSERT_EQ(link(path("toggle.blif").c_str(), path("toggle.log").c_str()), 0);
  r = run({"toggle", "1", "-targetfile", "paths"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(read("toggle.blif"), toggle_circuit);
  EXPECT_FALSE(exists("paths"));
}

// A chain of `gates` buffers from the input to a toggle's next state.
std::string chain_circuit(long gates)
{
  std::string text = ".model chain\n.inputs a\n.outputs o\n.latch n s 0\n.names a x0\n1 1\n";
  for (long k = 1; k < gates; ++k)
    text += ".names x" + std::to_string(k - 1) + " x" + std::to_string(k) + "\n1 1\n";
  text += ".names x" + std::to_string(gates - 1) + " s n\n10 1\n01 1\n.names s o\n1 1\n.end\n";
  return text;
}

TEST_F(Hostile, AChainOfTwoHundredThousandGatesRuns)
{
  write("short.blif", chain_circuit(2));
  const TrekgenResult expected = run({"short", "2"});
  ASSERT_EQ(expected.status, 0) << expected.err;
  write("chain.blif", chain_circuit(200000));
  const TrekgenResult r = run({"chain", "2"});
  EXPECT_EQ(r.status, 0) << r.err.substr(0, 2000);
  EXPECT_EQ(r.out, expected.out);
}

}  // namespace

namespace {

// Tokens of a megabyte: the name is read whole, and the blanks, line
// breaks, carriage returns and comment around it change nothing.
TEST_F(Hostile, TokensOfAMegabyteAreReadWhole)
{
  const std::string name(std::size_t{1} << 20, 'n');
  const std::string filler(std::size_t{1} << 20, ' ');
  write("wide.blif", ".model m\n#" + std::string(std::size_t{1} << 20, 'c') + "\n.inputs " + name +
                         filler + "\n.outputs y\n.names " + name + " y\n1 1" +
                         std::string(std::size_t{1} << 20, '\n') + std::string(1000, '\r') +
                         "\n1 1\n.end\n");
  const TrekgenResult r = run({"wide", "1"});
  EXPECT_EQ(r.status, 0) << r.err.substr(0, 2000);
  // Compared as a truth value: a failure would print megabytes.
  EXPECT_TRUE(r.out == "PATH: 1\n- " + name + "  ---> y ::\n\n" + std::string(47, '-') +
                       "\nPATH: 2\n- not " + name + "  --->  ::\n\n" + std::string(47, '-') +
                       "\nEXPLORATION TERMINATED FINDING 2 PATHS... \n")
      << r.out.substr(0, 200);
  EXPECT_EQ(read("wide.log"), std::string(1000, '\r'));
}

}  // namespace

namespace {

// A toggle per latch.
std::string latches_circuit(long latches)
{
  std::string text = ".model latches\n.inputs t\n.outputs o\n";
  for (long i = 0; i < latches; ++i)
    text += ".latch n" + std::to_string(i) + " s" + std::to_string(i) + (i % 2 ? " 1\n" : " 0\n");
  for (long i = 0; i < latches; ++i)
    text += ".names t s" + std::to_string(i) + " n" + std::to_string(i) + "\n10 1\n01 1\n";
  return text + ".names s0 o\n1 1\n.end\n";
}

// A hundred thousand latches make a state cube a hundred thousand levels
// deep, which every walk of the engine over a state goes down.
TEST_F(Hostile, AHundredThousandLatchesRun)
{
  write("few.blif", latches_circuit(3));
  const TrekgenResult expected = run({"few", "2"});
  ASSERT_EQ(expected.status, 0) << expected.err;
  write("latches.blif", latches_circuit(100000));
  const TrekgenResult r = run({"latches", "2"});
  EXPECT_EQ(r.status, 0) << r.err.substr(0, 2000);
  EXPECT_EQ(r.out, expected.out);
}

}  // namespace
