/*
 * End-to-end tests that drive the built trekgen tool through TrekgenRun. Each test writes BLIF
 * circuits, runs the tool with an argument vector, and compares the exit status, the listing on
 * standard output, the error stream and the files left behind against exact text. The Listings
 * fixture preloads a toggle circuit and covers successful explorations. The Roads fixture starts
 * empty and covers bad command lines, bad circuits, refused target names and listings that cannot
 * be written. Expected listings are assembled from the shared separator, the closing line and the
 * syntax line.
 */
#include "tests/tool/trekgen_run.h"

#include <string>
#include <vector>

namespace {

// One input t and a latch q starting at 0. The rows 10 and 01 make next = q xor t, and on copies
// q, so on is 1 only in steps taken from state q.
const char* const toggle_circuit =
    ".model toggle\n"
    ".inputs t\n"
    ".outputs on\n"
    ".latch next q 0\n"
    ".names q t next\n"
    "10 1\n"
    "01 1\n"
    ".names q on\n"
    "1 1\n"
    ".end\n";

// Written after every path: a newline, 47 dashes, then another newline.
const std::string dashes = "\n-----------------------------------------------\n";

// For example, closing(2) gives "EXPLORATION TERMINATED FINDING 2 PATHS... \n"; the blank before
// the newline is part of the expected bytes.
std::string closing(int paths)
{
  return "EXPLORATION TERMINATED FINDING " + std::to_string(paths) + " PATHS... \n";
}

// Shared by the unknown-option error, the missing-target error and the help text.
const std::string syntax_line =
    "         trekgen <filename> <diameter> [-state] [-targetfile <filename>]\n";

struct Listings : TrekgenRun {
  // TrekgenRun's own setup runs before the circuit is written, so every test here can run "toggle"
  // by its base name.
  void SetUp() override
  {
    TrekgenRun::SetUp();
    write("toggle.blif", toggle_circuit);
  }
};

// Diameter 1 gives one path per value of t, so 2 paths, and diameter 2 gives 2 x 2 = 4. With
// "inf", "not t" from not q loops straight back, and both steps from q reach a visited state (q
// again or not q), so 3 paths remain; without -state the same three paths are listed with the
// states dropped.
TEST_F(Listings, ToggleAtEveryDiameter)
{
  struct Case {
    std::vector<std::string> args;
    std::string listing;
  } cases[] = {
      {{"toggle", "1"},
       "PATH: 1\n- t  --->  ::\n" + dashes + "PATH: 2\n- not t  --->  ::\n" + dashes + closing(2)},
      {{"toggle", "1", "-state"},
       "PATH: 1\ninitial state: not q\n- t  --->  :: with new state: q\n" + dashes +
           "PATH: 2\ninitial state: not q\n- not t  --->  :: with new state: not q\n" + dashes +
           closing(2)},
      // The child of the last condition is explored first.
      {{"toggle", "2"},
       "PATH: 1\n- not t  --->  ::\n- t  --->  ::\n" + dashes +
           "PATH: 2\n- not t  --->  ::\n- not t  --->  ::\n" + dashes +
           "PATH: 3\n- t  --->  ::\n- not t  ---> on ::\n" + dashes +
           "PATH: 4\n- t  --->  ::\n- t  ---> on ::\n" + dashes + closing(4)},
      // A step back into a visited state ends the path, a self-loop at once.
      {{"toggle", "inf", "-state"},
       "PATH: 1\ninitial state: not q\n- not t  --->  :: with new state: not q\n" + dashes +
           "PATH: 2\ninitial state: not q\n- t  --->  :: with new state: q\n"
           "- not t  ---> on :: with new state: q\n" +
           dashes +
           "PATH: 3\ninitial state: not q\n- t  --->  :: with new state: q\n"
           "- t  ---> on :: with new state: not q\n" +
           dashes + closing(3)},
      {{"toggle", "inf"},
       "PATH: 1\n- not t  --->  ::\n" + dashes + "PATH: 2\n- t  --->  ::\n- not t  ---> on ::\n" +
           dashes + "PATH: 3\n- t  --->  ::\n- t  ---> on ::\n" + dashes + closing(3)},
  };
  // Every case must succeed, print exactly its listing, write the sensitivity trace and leave a
  // log even though nothing failed.
  for (const Case& c : cases) {
    const TrekgenResult r = run(c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.listing) << c.args[1];
    EXPECT_NE(r.err.find("call sensibilite_entrees()\n"), std::string::npos);
    EXPECT_TRUE(exists("toggle.log"));
  }
}

// Each state trace pushes both literals of t, then handles the cube labelled 1 before the one
// labelled 0. From q the literals come out negated first, the mirror of the trace from not q.
TEST_F(Listings, TraceOfEveryExploredState)
{
  // At diameter 2 the initial state is explored, then the state reached by
  // "not t" (the same one: its trace is written again), then q.
  const std::string from_not_q =
      "call sensibilite_entrees()\n---> 0: 1\nevaluation impossible pour: t\n"
      "   empilement de t\n   empilement de !t\n---> 1: t\nAdding :t\n---> 0: !t\n"
      "Adding :!t\n";
  const std::string from_q =
      "call sensibilite_entrees()\n---> 0: 1\nevaluation impossible pour: !t\n"
      "   empilement de !t\n   empilement de t\n---> 1: !t\nAdding :!t\n---> 0: t\n"
      "Adding :t\n";
  const TrekgenResult r = run({"toggle", "2"});
  EXPECT_EQ(r.status, 0);
  // The whole stream is the two parse messages followed by the three state traces, in that order
  // and with nothing between them.
  EXPECT_EQ(r.err, "preparsing file ...\nparsing terminated ...\n" + from_not_q + from_not_q +
                       from_q);
}

// Only the last -targetfile counts: the listing lands in paths.txt, byte for byte what the console
// run printed. Standard output stays empty and "first" is never created.
TEST_F(Listings, TargetFileTakesTheListing)
{
  const std::string on_console = run({"toggle", "2", "-state"}).out;
  const TrekgenResult r = run({"toggle", "2", "-targetfile", "first", "-state",
                               "-targetfile", "paths.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(read("paths.txt"), on_console);
  EXPECT_FALSE(exists("first"));
}

// Options are matched case-sensitively. rfind(..., 0) == 0 checks that the skip message opens the
// error stream, and the -state that follows still takes effect.
TEST_F(Listings, UnknownOptionIsSkipped)
{
  const TrekgenResult r = run({"toggle", "1", "-State", "-state"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err.rfind("Unknown option \"-State\"!\n\n   skiping ...\n", 0), 0u) << r.err;
  EXPECT_NE(r.out.find("initial state: not q\n"), std::string::npos);
}

// c0 flips on en, c1 flips when c0 and en (up), carry is c1 and up, and zero is not c0 and not c1.
// Path 4 runs the full cycle 00 -> 10 -> 01 -> 11 -> 00 and ends on the return to the visited
// initial state. The five paths are that cycle plus a "not en" self-loop at each of the four
// states. zero shows on the first step because outputs come from the state the step leaves.
TEST_F(Listings, SeveralOutputsAndLocals)
{
  // A two-bit counter with enable; up is a local.
  write("counter.blif",
        ".model counter\n.inputs en\n.outputs carry zero\n"
        ".latch n0 c0 0\n.latch n1 c1 0\n"
        ".names c0 en n0\n10 1\n01 1\n"
        ".names c0 en up\n11 1\n"
        ".names c1 up n1\n10 1\n01 1\n"
        ".names c1 up carry\n11 1\n"
        ".names c0 c1 zero\n00 1\n.end\n");
  const TrekgenResult r = run({"counter", "inf", "-state"});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string start = "PATH: 1\ninitial state: not c0 and not c1\n";
  EXPECT_EQ(r.out.substr(0, start.size()), start);
  EXPECT_NE(r.out.find("PATH: 4\ninitial state: not c0 and not c1\n"
                       "- en  ---> zero :: with new state: c0 and not c1\n"
                       "- en  --->  :: with new state: not c0 and c1\n"
                       "- en  --->  :: with new state: c0 and c1\n"
                       "- en  ---> carry :: with new state: not c0 and not c1\n" +
                       dashes),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.substr(r.out.size() - closing(5).size()), closing(5));
}

// Three cubes come out, each with a single verdict for every output, and the trace must not
// contain the message about use without a cube.
TEST_F(Listings, ConditionsAreCubesUnderWideImplicants)
{
  // o1 = a and b, o2 = a: the condition "not (a and b)" would mix a = 1 and
  // a = 0 under one verdict for o2.
  write("wide.blif",
        ".model wide\n.inputs a b\n.outputs o1 o2\n"
        ".names a b o1\n11 1\n.names a o2\n1 1\n.end\n");
  const TrekgenResult r = run({"wide", "1"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "PATH: 1\n- a and b  ---> o1 and o2 ::\n" + dashes +
                       "PATH: 2\n- not a  --->  ::\n" + dashes +
                       "PATH: 3\n- a and not b  ---> o2 ::\n" + dashes + closing(3));
  EXPECT_EQ(r.err.find("not used with a cube"), std::string::npos);
}

TEST_F(Listings, LatchFreeConstantCircuit)
{
  // o has the row "1", so it is constant 1, and p has no rows, so it is constant 0. With no latch,
  // the state and the input condition are both 1, and each diameter lists this one path.
  write("k.blif", ".model k\n.outputs o p\n.names o\n1\n.names p\n.end\n");
  for (const char* diameter : {"1", "inf"}) {
    const TrekgenResult r = run({"k", diameter, "-state"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "PATH: 1\ninitial state: 1\n- 1  ---> o :: with new state: 1\n" + dashes +
                         closing(1));
  }
}

// No circuit is preloaded, so each test writes what it needs.
struct Roads : TrekgenRun {};

// A diameter must be a plain positive decimal that fits an int, or exactly "inf". 2147483648 is
// 2^31, and 4294967297 is 2^32 + 1, which would read as 1 if cut to 32 bits. A target name may not
// be empty, contain a slash, or begin with a dot or a digit.
TEST_F(Roads, CommandLineTable)
{
  write("toggle.blif", toggle_circuit);
  const std::string diameter_error = " is not a correct value for the diameter!\n";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;  // the whole error stream
  } cases[] = {
      {{},
       0,
       "missing input filename in parameter !\nsyntax :\n\n   trekgen <filename> <diameter> "
       "\n\n\n   or trekgen -v\n\n   or trekgen -h\n"},
      {{"-v"}, 0, "trekgen : version  0.2.2\n"},
      {{"toggle"}, 1, "Unknown option!\n\n  syntax:\n\n" + syntax_line + "\n"},
      {{"-V"}, 1, "Unknown option!\n\n  syntax:\n\n" + syntax_line + "\n"},
      {{"toggle", "0"}, 1, "\"0\"" + diameter_error},
      {{"toggle", "-3"}, 1, "\"-3\"" + diameter_error},
      {{"toggle", "1x"}, 1, "\"1x\"" + diameter_error},
      {{"toggle", "3,"}, 1, "\"3,\"" + diameter_error},
      {{"toggle", ""}, 1, "\"\"" + diameter_error},
      {{"toggle", "-"}, 1, "\"-\"" + diameter_error},
      {{"toggle", "+2"}, 1, "\"+2\"" + diameter_error},
      {{"toggle", "Inf"}, 1, "\"Inf\"" + diameter_error},
      {{"toggle", "4294967297"}, 1, "\"4294967297\"" + diameter_error},
      {{"toggle", "2147483648"}, 1, "\"2147483648\"" + diameter_error},
      {{"toggle", "1", "-targetfile"},
       1,
       "Option error!\n\n target filename not found:\n" + syntax_line + "\n"},
      {{"toggle", "1", "-x", "-targetfile"},
       1,
       "Unknown option \"-x\"!\n\n   skiping ...\nOption error!\n\n target filename not found:\n" +
           syntax_line + "\n"},
      {{"toggle", "1", "-targetfile", ".out"}, 1, "\".out\" is not a correct name for a file!\n"},
      {{"toggle", "1", "-targetfile", "/tmp/out"},
       1,
       "\"/tmp/out\" is not a correct name for a file!\n"},
      {{"toggle", "1", "-targetfile", "9out"}, 1, "\"9out\" is not a correct name for a file!\n"},
      {{"toggle", "1", "-targetfile", ""}, 1, "\"\" is not a correct name for a file!\n"},
      {{"absent", "1"}, 1, "Blif file absent.blif not found\n"},
  };
  // shown wraps each argument in brackets, e.g. [toggle][1x], so an empty argument still shows up
  // as [].
  for (const Case& c : cases) {
    const TrekgenResult r = run(c.args);
    std::string shown;
    for (const std::string& a : c.args)
      shown += "[" + a + "]";
    EXPECT_EQ(r.status, c.status) << shown;
    EXPECT_EQ(r.err, c.err) << shown;
    // No refused command line may print a listing.
    EXPECT_EQ(r.out, "") << shown;
  }
  // A missing circuit creates no file.
  EXPECT_FALSE(exists("absent.log"));

  // Help goes to the error stream with status 0; standard output gets only one newline.
  const TrekgenResult help = run({"-h"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, "\n");
  EXPECT_EQ(help.err,
            "        trekgen: explicit test generation from blif\n"
            "        author Vesk, version 0.2.2\n\n   syntax:\n\n" +
                syntax_line +
                "\n         or trekgen -v\n\n         or trekgen -h\n\n   options:\n\n"
                "      -h : this help\n\n      -v : version\n\n"
                "      -state : show states found\n\n"
                "      -targetfile <filename> : target file (by default: console)\n\n\n");

  // "-h" before a diameter is a base name.
  const TrekgenResult named = run({"-h", "2"});
  // Once a second argument follows, "-h" is taken as a circuit name and looked up as -h.blif.
  EXPECT_EQ(named.status, 1);
  EXPECT_EQ(named.err, "Blif file -h.blif not found\n");
}

TEST_F(Roads, CircuitErrors)
{
  // A syntax error; the echoed carriage return and digit reach the log.
  write("bad.blif", ".model m\r\n.inputs a\n.outputs o\n.latch n s 2\n.names a o\n1 1\n.end\n");
  // The latch initial value 2 is neither 0 nor 1. The carriage return and the 2 that the scanner
  // echoed are all the log holds.
  TrekgenResult r = run({"bad", "1"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("syntax error, unexpected TOKEN_names, expecting TOKEN_ZERO or TOKEN_ONE\n"
                       "parsing error in file bad.blif\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(read("bad.log"), "\r2");

  // A row longer than its names ends the process inside the reader: what
  // the scanner echoed before is in the log all the same.
  write("long.blif", ".model m\r\n.inputs a\n.outputs o\n.names a o\n111 1\n.end\n");
  // The row 111 has three columns for two names. The target "paths" must read empty afterwards, so
  // no partial listing gets into it.
  r = run({"long", "1", "-targetfile", "paths"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("error in blif definition about \"o\" variable\n"), std::string::npos);
  EXPECT_EQ(read("long.log"), "\r");
  EXPECT_EQ(read("paths"), "");

  // Inputs and outputs sharing a name.
  write("overlap.blif", ".model m\n.inputs a\n.outputs a\n.names a\n.end\n");
  // a is declared as both an input and an output.
  r = run({"overlap", "1"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("PARSING ERROR: sets of inputs and outputs are not exclusive !\n"),
            std::string::npos);

  // A causality loop leaves the step undetermined.
  write("loop.blif",
        ".model loop\n.inputs i\n.outputs o\n.names l2 i l1\n11 1\n.names l1 l2\n1 1\n"
        ".names l1 o\n1 1\n.end\n");
  // l1 needs l2 and l2 needs l1, so o cannot be evaluated, the run fails and no path is printed.
  r = run({"loop", "1"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("ERROR IN EVALUATION: \n\n because the variable o  depends on "),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.out, "");
}

// A target naming the circuit or its log is refused even when spelled through sub/.., and both
// files keep their contents.
TEST_F(Roads, TargetMayNotOverwriteTheCircuitOrItsLog)
{
  write("toggle.blif", toggle_circuit);
  write("toggle.log", "kept");
  for (const char* target : {"toggle.blif", "toggle.log"}) {
    const TrekgenResult r = run({"toggle", "1", "-targetfile", target});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "\"" + std::string(target) + "\" is not a correct name for a file!\n");
  }
  // Another spelling of the same path.
  std::filesystem::create_directory(path("sub"));
  const TrekgenResult r = run({"toggle", "1", "-targetfile", "sub/../toggle.blif"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "\"sub/../toggle.blif\" is not a correct name for a file!\n");
  EXPECT_EQ(read("toggle.blif"), toggle_circuit);
  EXPECT_EQ(read("toggle.log"), "kept");
}

TEST_F(Roads, ListingThatCannotBeWritten)
{
  write("toggle.blif", toggle_circuit);
  // The folder "nofolder" does not exist, so opening the target fails and the run ends with status
  // 1.
  TrekgenResult r = run({"toggle", "1", "-targetfile", "nofolder/paths"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Target file nofolder/paths cannot be written\n"), std::string::npos)
      << r.err;

  // Standard output is sent to /dev/full, where every write fails, and the tool must notice and
  // return 1.
  r = run({"toggle", "1"}, "/dev/full");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("The paths could not all be written to the standard output\n"),
            std::string::npos)
      << r.err;
}

}  // namespace
