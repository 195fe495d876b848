// The exploration against the plain one it stands for: path records that
// copy their lists, the union of the states each path visited, the split
// asked again for every state, and listings printed from the records. The
// tool's exploration remembers states, shares prefixes and keeps its own
// account of the states on the current path; listing and trace must come
// out byte for byte the same.
#include "automaton/b_automaton.h"
#include "automaton/lex.blif.h"
#include "automaton/parse_blif.h"
#include "automaton/split_resume.h"
#include "tests/automaton/blif_load.h"
#include "dialogs/formspp.h"
#include "tool/FSM_context.h"
#include "tool/trekgen_explore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Listing {
  std::string out;
  std::string trace;
};

class ExploreReference : public ::testing::Test {
 protected:
  void SetUp() override
  {
    lex_blif_newline_mode = 0;
    fl_dialogs_force_headless(true);
    // Tests of this suite run side by side: each has a file of its own.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path = ::testing::TempDir() + "explore_reference_" + info->name() + ".blif";
    log_path = path + ".log";
  }
  void TearDown() override
  {
    fl_dialogs_force_headless(false);
    std::remove(path.c_str());
    std::remove(log_path.c_str());
  }

  // The circuit read as the tool reads it; null when it is refused.
  std::unique_ptr<b_automaton> load(const std::string& text)
  {
    {
      std::ofstream out(path, std::ios::binary);
      out << text;
    }
    return load_blif(path, log_path);
  }

  static Listing tool(b_automaton& a, long diameter, int with_states)
  {
    Listing r;
    std::ostringstream out;
    ::testing::internal::CaptureStderr();
    const trekgen_exploration run = trekgen_explore(a, diameter, with_states, out);
    r.trace = ::testing::internal::GetCapturedStderr();
    r.out = out.str();
    if (run.outcome != trekgen_exploration::complete)
      r.out += "<not complete>";
    return r;
  }

  static Listing reference(b_automaton& a, long diameter, int with_states)
  {
    Listing r;
    std::ostringstream out;
    ::testing::internal::CaptureStderr();
    a.sort();
    std::list<std::string> names;
    for (int i = 0; i < a.nb_outputs(); ++i)
      names.push_back(a.nom_output(i));
    bddpp_manager* m = a.manager_associe();
    std::vector<int> step(static_cast<std::size_t>(m->variables_number));
    std::vector<int> result(step.size());
    a.etat_init(step.data());
    FSM_context root;
    root.define_manager(m);
    root.add_state(m->Literals_to_bdd(step.data()));
    std::deque<FSM_context> open{root};
    long paths = 0;
    bool complete = true;
    while (complete && !open.empty()) {
      FSM_context parent = open.back();
      open.pop_back();
      const bdd s = parent.last_state();
      for (const bdd& c : a.old_sensibilite_entrees(s)) {
        if (m->Bdd_is_tautology(c, 0))
          continue;
        m->Bdd_to_literals(m->Bdd_and(c, s), step.data());
        if (!a.evaluation_etat_suivant(step.data(), 1, result.data())) {
          complete = false;
          break;
        }
        const bdd next =
            m->Bdd_keep_first_variables(m->Literals_to_bdd(result.data()), a.nb_state_vars());
        FSM_context child = parent;
        child.add_trans(c, internal_b_automaton_filtre_sorties(m, result.data(), names), next);
        if (child.nb_trans() < diameter || (diameter == -1 && !parent.state_already_fund(next))) {
          open.push_back(child);
          continue;
        }
        out << "PATH: " << ++paths << std::endl;
        child.print(out, with_states);
        out << std::endl << "-----------------------------------------------" << std::endl;
      }
    }
    if (complete)
      out << "EXPLORATION TERMINATED FINDING " << paths << " PATHS... " << std::endl;
    r.trace = ::testing::internal::GetCapturedStderr();
    r.out = out.str();
    if (!complete)
      r.out += "<not complete>";
    return r;
  }

  // Every diameter of the list, with and without states, on one circuit.
  void compare(const std::string& name, const std::string& text, const std::vector<long>& diameters)
  {
    for (long d : diameters)
      for (int with_states = 0; with_states < 2; ++with_states) {
        SCOPED_TRACE(name + " d=" + std::to_string(d) + (with_states ? " -state" : ""));
        // A fresh automaton each: nothing the other run made is reused.
        const auto plain = load(text);
        const auto fast = load(text);
        ASSERT_TRUE(plain && fast);
        const Listing want = reference(*plain, d, with_states);
        const Listing got = tool(*fast, d, with_states);
        EXPECT_TRUE(got.out == want.out) << "listing differs; expected " << want.out.size()
                                         << " bytes, got " << got.out.size();
        EXPECT_TRUE(got.trace == want.trace) << "trace differs; expected " << want.trace.size()
                                             << " bytes, got " << got.trace.size();
      }
  }

  std::string path;
  std::string log_path;
};

std::string slurp(const std::string& file)
{
  std::ifstream in(file, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// An n-bit shift register that steps while en is 1 and holds while it is 0,
// fed back from two taps: from its initial state an "inf" path runs as deep
// as the register's cycle. With `branch`, an input read by an output only
// splits every step in two, so that each level leaves a sibling waiting.
std::string shift_register(int n, int tap_a, int tap_b, bool branch)
{
  std::string t = ".model shift\n.inputs en";
  t += branch ? " x\n.outputs out sel\n" : "\n.outputs out\n";
  for (int i = 0; i < n; ++i)
    t += ".latch n" + std::to_string(i) + " q" + std::to_string(i) + (i ? " 0\n" : " 1\n");
  t += ".names en q" + std::to_string(tap_a) + " q" + std::to_string(tap_b) + " q0 n0\n";
  t += "110- 1\n101- 1\n0--1 1\n";
  for (int i = 1; i < n; ++i) {
    t += ".names en q" + std::to_string(i - 1) + " q" + std::to_string(i) + " n" +
         std::to_string(i) + "\n11- 1\n0-1 1\n";
  }
  t += ".names q" + std::to_string(n - 1) + " out\n1 1\n";
  if (branch)
    t += ".names en x sel\n11 1\n";
  return t + ".end\n";
}

// A latch whose next state no equation gives: every state after the first
// leaves it unknown, so that a state covers two points, and the split
// divides on the latch as on an input.
const char* const unknown_latch =
    ".model unknown\n.inputs en\n.outputs out\n"
    ".latch n0 q0 0\n.latch nf q1 1\n.latch n2 q2 0\n"
    ".names en q0 n0\n10 1\n01 1\n"
    ".names en q0 q2 n2\n11- 1\n0-1 1\n"
    ".names q0 q1 out\n11 1\n.end\n";

TEST_F(ExploreReference, ProjectCircuits)
{
  for (const char* name : {"toggle", "counter", "traffic"})
    compare(name, slurp(TREKGEN_SOURCE_DIR "/examples/" + std::string(name) + ".blif"),
            {1, 2, 3, 4, -1});
  for (const char* name : {"crlf", "rand1", "rand2", "rand3", "rand4"})
    compare(name, slurp(TREKGEN_TEST_DATA "/pinned/" + std::string(name) + ".blif"),
            {1, 2, 3, -1});
}

// Deep "inf" paths: the visited states of a path of 63 steps, a tree whose
// every level leaves a sibling waiting, and states that leave a latch
// unknown.
TEST_F(ExploreReference, DeepPaths)
{
  compare("shift6", shift_register(6, 5, 4, false), {1, 5, -1});
  compare("shift3x", shift_register(3, 2, 1, true), {2, -1});
  compare("unknown latch", unknown_latch, {1, 2, 3, -1});
}

TEST_F(ExploreReference, PublicCircuits)
{
  const std::string public_circuits = TREKGEN_SOURCE_DIR "/../shared/circuits/";
  if (!std::filesystem::exists(public_circuits))
    GTEST_SKIP() << "no public circuits at " << public_circuits;
  compare("s27", slurp(public_circuits + "s27.blif"), {2, -1});
  compare("dk27", slurp(public_circuits + "dk27.blif"), {3, -1});
  compare("bbtas", slurp(public_circuits + "bbtas.blif"), {2, -1});
  compare("s298", slurp(public_circuits + "s298.blif"), {2});
  compare("s386", slurp(public_circuits + "s386.blif"), {1});
}

// The parts of a split walk only what their parent left open, from the
// values it ended with; the plain split walks every equation for every
// condition. Both give the same listing and trace and make the same nodes
// (the next global id is the same at the end), whether every part finds its
// record, none does, or records come and go under a limit of a few.
class ResumedSplit : public ExploreReference {
 protected:
  void TearDown() override
  {
    split_resume_limit = saved;
    ExploreReference::TearDown();
  }
  void compare_walks(const std::string& name, const std::string& text,
                     const std::vector<long>& diameters)
  {
    for (long d : diameters) {
      SCOPED_TRACE(name + " d=" + std::to_string(d));
      split_resume_limit = 0;
      const auto plain = load(text);
      ASSERT_TRUE(plain);
      const Listing want = tool(*plain, d, 1);
      for (std::size_t limit : {saved, std::size_t{100}}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        split_resume_limit = limit;
        const auto resumed = load(text);
        ASSERT_TRUE(resumed);
        const Listing got = tool(*resumed, d, 1);
        EXPECT_TRUE(got.out == want.out) << "listing differs";
        EXPECT_TRUE(got.trace == want.trace) << "trace differs";
        EXPECT_EQ(resumed->manager_associe()->next_global_id,
                  plain->manager_associe()->next_global_id);
      }
    }
  }
  const std::size_t saved = split_resume_limit;
};

// An equation that reads a local whose own equation comes after it in no
// order: a causality loop, where no part may resume.
const char* const loop =
    ".model loop\n.inputs a b c\n.outputs y\n.latch n q 0\n"
    ".names a y x\n11 1\n.names x b y\n1- 1\n-1 1\n.names c q x n\n1-1 1\n01- 1\n.end\n";

TEST_F(ResumedSplit, WalksAsThePlainSplit)
{
  for (const char* name : {"toggle", "counter", "traffic"})
    compare_walks(name, slurp(TREKGEN_SOURCE_DIR "/examples/" + std::string(name) + ".blif"),
                  {3, -1});
  for (const char* name : {"rand1", "rand2", "rand3", "rand4"})
    compare_walks(name, slurp(TREKGEN_TEST_DATA "/pinned/" + std::string(name) + ".blif"), {3});
  compare_walks("unknown latch", unknown_latch, {3});
  compare_walks("loop", loop, {2});
  const std::string public_circuits = TREKGEN_SOURCE_DIR "/../shared/circuits/";
  if (!std::filesystem::exists(public_circuits))
    return;
  compare_walks("s27", slurp(public_circuits + "s27.blif"), {3});
  compare_walks("s298", slurp(public_circuits + "s298.blif"), {2});
  compare_walks("s344", slurp(public_circuits + "s344.blif"), {1});
  compare_walks("s386", slurp(public_circuits + "s386.blif"), {1});
}

}  // namespace
