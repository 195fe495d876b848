// Every byte the tool writes is pinned: listings, traces, logs and exit
// statuses of the runs in data/pinned/manifest.txt (and, when the public
// circuits sit next to the checkout, public_manifest.txt) were recorded
// once by data/pinned/pin.sh and must come out unchanged from any later
// version, however its speed work changes the inside.
#include "tests/tool/trekgen_run.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string pinned = TREKGEN_TEST_DATA "/pinned/";

std::string slurp(const std::string& file)
{
  std::ifstream in(file, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

struct PinnedRun {
  std::string circuit;
  std::vector<std::string> args;  // after the circuit name
  std::string key;
};

const std::string public_circuits = TREKGEN_SOURCE_DIR "/../shared/circuits/";

std::vector<PinnedRun> manifest(const std::string& name)
{
  std::vector<PinnedRun> runs;
  std::ifstream in(pinned + name);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    PinnedRun run;
    if (!(words >> run.circuit))
      continue;
    run.key = run.circuit;
    for (std::string w; words >> w;) {
      run.args.push_back(w);
      run.key += "_" + w;
    }
    runs.push_back(run);
  }
  return runs;
}

// Names the first differing line, so that a failure says where it starts.
std::string first_difference(const std::string& want, const std::string& got)
{
  std::istringstream a(want), b(got);
  std::string la, lb;
  for (int n = 1;; ++n) {
    const bool ea = !std::getline(a, la), eb = !std::getline(b, lb);
    if (ea && eb)
      return "same lines, different line ends";
    if (ea || eb || la != lb)
      return "line " + std::to_string(n) + ": expected \"" + (ea ? "<end>" : la) + "\", got \"" +
             (eb ? "<end>" : lb) + "\"";
  }
}

struct Pinned : TrekgenRun {
  void check(const std::vector<PinnedRun>& runs)
  {
    for (const PinnedRun& run : runs) {
      SCOPED_TRACE(run.key);
      std::string source = pinned + run.circuit + ".blif";
      if (!std::filesystem::exists(source))
        source = TREKGEN_SOURCE_DIR "/examples/" + run.circuit + ".blif";
      if (!std::filesystem::exists(source))
        source = public_circuits + run.circuit + ".blif";
      write(run.circuit + ".blif", slurp(source));

      std::vector<std::string> args{run.circuit};
      args.insert(args.end(), run.args.begin(), run.args.end());
      bool to_target = false;
      for (const std::string& a : run.args)
        to_target = to_target || a == "-targetfile";
      const TrekgenResult r = this->run(args);

      const std::string want_out = slurp(pinned + run.key + ".out");
      const std::string got_out = to_target ? read("paths.txt") : r.out;
      EXPECT_EQ(std::to_string(r.status) + "\n", slurp(pinned + run.key + ".status"));
      EXPECT_TRUE(got_out == want_out) << "listing: " << first_difference(want_out, got_out);
      const std::string want_err = slurp(pinned + run.key + ".err");
      EXPECT_TRUE(r.err == want_err) << "trace: " << first_difference(want_err, r.err);
      EXPECT_EQ(read(run.circuit + ".log"), slurp(pinned + run.key + ".log"));

      std::filesystem::remove(path("paths.txt"));
      std::filesystem::remove(path(run.circuit + ".log"));
    }
  }
};

TEST_F(Pinned, EveryRunWritesTheRecordedBytes)
{
  const std::vector<PinnedRun> runs = manifest("manifest.txt");
  ASSERT_GT(runs.size(), 0u) << "no manifest in " << pinned;
  check(runs);
}

// Public circuits split their input spaces over many more conditions and
// states than the examples.
TEST_F(Pinned, PublicCircuitsWriteTheRecordedBytes)
{
  if (!std::filesystem::exists(public_circuits))
    GTEST_SKIP() << "no public circuits at " << public_circuits;
  const std::vector<PinnedRun> runs = manifest("public_manifest.txt");
  ASSERT_GT(runs.size(), 0u) << "no public manifest in " << pinned;
  check(runs);
}

}  // namespace
