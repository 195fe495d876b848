// Benchmark of the FBA writers: FBAs of 16 state variables, 10 inputs and 8
// actions, folded from random transitions among 40 random states (2,000 of
// them, then 40 and 20), written into memory by every writer at the
// sum-of-products strategy 1. One line per writer: the time of one call, the
// size of its text and the peak memory of the process that made it.
//
// The writers' cost lies in the engine's sums of products of the next-state
// functions and the tables, which grows steeply with the transitions: each
// writer therefore runs in a child process of its own under a time limit,
// and a writer stopped by it says so.
//
// usage: fba_writers_bench [seconds per writer, default 5] [seed]
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <list>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "explicit/FBA.h"

namespace {

using bench::clock_type;
using bench::seconds_since;

struct Writer {
  const char* name;
  std::function<void(const FBA&, std::ostream&, std::ostream&)> write;
};

// An FBA of n state variables, k inputs and m actions folded from `count`
// random transitions among `states` distinct state codes (the first one is
// the initial state); prints how long the folding took.
std::unique_ptr<FBA> random_fba(unsigned seed, int count) {
  std::mt19937 rng(seed);
  const int n = 16, k = 10, m = 8, states = 40;
  std::list<std::string> state_names, actions;
  std::list<FSM_input> inputs;
  for (int i = 0; i < n; ++i) state_names.push_back("s" + std::to_string(i));
  for (int j = 0; j < k; ++j) inputs.push_back(FSM_input(FSM_pure, "i" + std::to_string(j)));
  for (int a = 0; a < m; ++a) actions.push_back("o" + std::to_string(a));
  std::vector<int> codes;
  std::set<int> seen;
  while (static_cast<int>(codes.size()) < states) {
    const int c = static_cast<int>(rng() % (1u << n));
    if (seen.insert(c).second) codes.push_back(c);
  }
  std::set<int> init;
  for (int i = 0; i < n; ++i)
    if ((codes[0] >> i) & 1) init.insert(i);
  std::unique_ptr<FBA> fba(new FBA("bench", init, inputs, actions, state_names));
  bddpp_manager* mg = fba->get_manager();

  // Guards: random cubes over the inputs; action conditions: constants,
  // input literals, and now and then a next-state variable.
  const auto start = clock_type::now();
  for (int t = 0; t < count; ++t) {
    const int from = codes[rng() % states];
    const int to = codes[rng() % states];
    bdd guard = mg->Bdd_one();
    for (int j = 0; j < k; ++j) {
      const unsigned r = rng() % 4u;
      const bdd x = mg->Bdd_var_by_index(2 * n + j);
      if (r == 0) guard = mg->Bdd_and(guard, x);
      if (r == 1) guard = mg->Bdd_and(guard, mg->Bdd_not(x));
    }
    std::vector<bdd> conds;
    for (int a = 0; a < m; ++a) {
      const unsigned r = rng() % 6u;
      const bdd x = mg->Bdd_var_by_index(2 * n + static_cast<int>(rng() % k));
      const bdd next = mg->Bdd_var_by_index(n + static_cast<int>(rng() % n));
      conds.push_back(r <= 1   ? mg->Bdd_zero()
                      : r == 2 ? mg->Bdd_one()
                      : r == 3 ? x
                      : r == 4 ? mg->Bdd_not(x)
                               : mg->Bdd_and(x, next));
    }
    fba->add_evolution(FBA_real_transition(fba.get(), from, to, conds.data(), guard));
  }
  const double fold = seconds_since(start);

  // The internal nodes of the tables, once each.
  std::list<bdd> nodes;
  for (int i = 0; i < n; ++i) {
    fba->enumeration_bdd(nodes, fba->get_forcage_0(i));
    fba->enumeration_bdd(nodes, fba->get_forcage_1(i));
  }
  for (int a = 0; a < m; ++a) fba->enumeration_bdd(nodes, fba->get_emission(a));
  std::printf("FBA writers on %d sv, %d in, %d act, %d transitions among %d states "
              "(folded in %.3f s, %zu table nodes):\n",
              n, k, m, count, states, fold, nodes.size());
  std::fflush(stdout);
  return fba;
}

// One call of the writer in a child process, stopped after `limit` seconds.
void time_writer(const FBA& fba, const Writer& w, int limit) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child < 0) {
    std::printf("  %-17s cannot fork\n", w.name);
    return;
  }
  if (child == 0) {
    alarm(static_cast<unsigned>(limit));
    std::ostringstream code, header;
    const auto start = clock_type::now();
    w.write(fba, code, header);
    const double s = seconds_since(start);
    std::printf("  %-17s %10.2f ms %11zu bytes %9ld KB peak\n", w.name, 1e3 * s,
                code.str().size() + header.str().size(), bench::peak_kb());
    std::fflush(stdout);
    _exit(0);
  }
  int status = 0;
  rusage u{};
  wait4(child, &status, 0, &u);
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
    std::printf("  %-17s stopped after %d s %9ld KB peak\n", w.name, limit, u.ru_maxrss);
  else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    std::printf("  %-17s failed (status %d)\n", w.name, status);
}

}  // namespace

int main(int argc, char** argv) {
  const int limit = argc > 1 ? std::atoi(argv[1]) : 5;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1u;
  if (limit <= 0) {
    std::fprintf(stderr, "usage: fba_writers_bench [seconds per writer] [seed]\n");
    return 2;
  }
  const int level = 1;
  std::list<std::string> pulses{"o0", "o3"};
  using O = std::ostream;
  const std::vector<Writer> writers = {
      {"RAGH", [&](const FBA& f, O& o, O&) { f.RAGH_put(o, level); }},
      {"BAC", [&](const FBA& f, O& o, O&) { f.BAC_put(o, level); }},
      {"documentation", [&](const FBA& f, O& o, O&) { f.DOC_put(o, level); }},
      {"Lustre", [&](const FBA& f, O& o, O&) { f.LUSTRE_put(o, level); }},
      {"Esterel", [&](const FBA& f, O& o, O&) { f.ESTEREL_put(o, level); }},
      {"LaTeX", [&](const FBA& f, O& o, O&) { f.LATEX_put(o, level); }},
      {"C", [&](const FBA& f, O& o, O& h) { f.c_put(o, h, level); }},
      {"Arduino", [&](const FBA& f, O& o, O&) { f.ino_put_grafcet(o, level, pulses); }},
      {"C#", [&](const FBA& f, O& o, O&) { f.CSHARP_put(o, level); }},
      {"VHDL grafcet bit", [&](const FBA& f, O& o, O&) { f.VHDL_grafcet_put(o, 0, level); }},
      {"VHDL grafcet std", [&](const FBA& f, O& o, O&) { f.VHDL_grafcet_put(o, 1, level); }},
      {"VHDL bit", [&](const FBA& f, O& o, O&) { f.VHDL_put(o, 0, level); }},
      {"VHDL std_logic", [&](const FBA& f, O& o, O&) { f.VHDL_put(o, 1, level); }},
      {"BLIF",
       [&](const FBA& f, O& o, O&) {
         // Its end note goes to the error stream: kept off the benchmark's output.
         std::ostringstream note;
         std::streambuf* err = std::cerr.rdbuf(note.rdbuf());
         f.BLIF_put(o, level);
         std::cerr.rdbuf(err);
       }},
      {"FBA text", [&](const FBA& f, O& o, O&) { f.FBA_put(o, level); }},
      {"SC6", [&](const FBA& f, O& o, O&) { f.SC_put(o, level); }},
  };
  for (int count : {2000, 40, 20}) {
    const std::unique_ptr<FBA> fba = random_fba(seed, count);
    for (const Writer& w : writers) time_writer(*fba, w, limit);
  }
  return 0;
}
