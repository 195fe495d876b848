// Benchmark of the automaton's symbolic operations on public circuits:
// the equivalence observer of s5378 with itself (built, sorted and stepped
// 1,000 times on random inputs), and every case of the initial state of
// s298 and s344 computed symbolically. Prints the time of each phase and
// the peak memory of the process.
//
// usage: automaton_ops_bench <folder of the public circuits>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "automaton/b_automaton.h"
#include "bench/bench_blif.h"
#include "bench/bench_support.h"

namespace {

using bench::clock_type;
using bench::load_blif;
using bench::peak_kb;
using bench::seconds_since;

// Composes the equivalence observer of s5378 with a second copy of itself and steps it 1,000 times
// on random inputs; returns true only when every step ran and equiv was 1 after each one, as two
// copies of one circuit must agree.
bool observer_run(const std::string& folder)
{
  const std::string path = folder + "/s5378.blif";
  auto start = clock_type::now();
  std::unique_ptr<b_automaton> a = load_blif(path), b = load_blif(path);
  if (!a || !b) {
    std::cout << "s5378: cannot be read from " << folder << std::endl;
    return false;
  }
  a->sort();
  b->sort();
  const double read = seconds_since(start);

  start = clock_type::now();
  std::unique_ptr<b_automaton> observed(observateur_equivalence(a.get(), b.get()));
  const double built = seconds_since(start);
  start = clock_type::now();
  // A non-empty list from sort() is what the summary line reports as causality loops.
  const bool loops = !observed->sort().empty();
  const double sorted = seconds_since(start);

  start = clock_type::now();
  std::vector<int> values(static_cast<std::size_t>(observed->manager_associe()->variables_number));
  std::vector<int> result(values.size());
  observed->etat_init(values.data());
  // Entries that etat_init leaves at 2 start the run as 0.
  for (int& v : values)
    if (v == 2)
      v = 0;
  const int n = observed->nb_state_vars();
  // Inputs are written from index 2n on, and the first n entries of result are copied back into
  // values after each step, so the state advances step by step.
  const long first_input = 2L * n;
  const long equiv = observed->manager_associe()->Index_var_by_name("equiv");
  // Fixed seed 1: every run draws the same input sequence, so timings compare across runs.
  std::mt19937 random(1);
  int steps = 0, differences = 0;
  for (; steps < 1000; ++steps) {
    for (int i = 0; i < observed->nb_inputs(); ++i)
      values[static_cast<std::size_t>(first_input + i)] = static_cast<int>(random() & 1u);
    // A return other than 1 ends the loop early, which leaves steps below 1000 and makes the run
    // fail.
    if (observed->evaluation_etat_suivant(values.data(), 0, result.data()) != 1)
      break;
    if (result[static_cast<std::size_t>(equiv)] != 1)
      ++differences;
    for (int i = 0; i < n; ++i)
      values[static_cast<std::size_t>(i)] = result[static_cast<std::size_t>(i)];
  }
  const double stepped = seconds_since(start);
  std::printf("observer s5378 x s5378: %d registers, %d equations%s\n", n, observed->nb_equ_def(),
              loops ? " (causality loops!)" : "");
  std::printf("  read and sort both   %8.3f s\n", read);
  std::printf("  compose              %8.3f s\n", built);
  std::printf("  sort                 %8.3f s\n", sorted);
  std::printf("  %4d steps           %8.3f s   equiv = 0 at %d steps\n", steps, stepped,
              differences);
  std::printf("  peak memory so far   %8ld KB\n", peak_kb());
  return steps == 1000 && differences == 0;
}

// Computes every case of the initial state of the named circuit in one call; fails only when the
// file cannot be read or no case comes back.
bool cases_run(const std::string& folder, const std::string& name)
{
  auto start = clock_type::now();
  std::unique_ptr<b_automaton> a = load_blif(folder + "/" + name + ".blif");
  if (!a) {
    std::cout << name << ": cannot be read from " << folder << std::endl;
    return false;
  }
  a->sort();
  const double read = seconds_since(start);
  bdd state = a->bdd_etat_init();
  // Disjoint input cubes under a complete state: at most 2^I cases.
  const std::size_t room = std::size_t{1} << a->nb_inputs();
  int count = 0;
  double spent = 0;
  {
    std::vector<bdd> conditions(room), nexts(room), outputs(room);
    start = clock_type::now();
    count = a->evaluation_etats_suivants(state, conditions.data(), nexts.data(), outputs.data());
    spent = seconds_since(start);
  }
  state = bdd();
  std::printf("cases of %s from its initial state: %d cases (%d inputs)\n", name.c_str(), count,
              a->nb_inputs());
  std::printf("  read and sort        %8.3f s\n", read);
  std::printf("  all cases            %8.3f s\n", spent);
  std::printf("  peak memory so far   %8ld KB\n", peak_kb());
  return count > 0;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc < 2) {
    std::cerr << "usage: automaton_ops_bench <folder of the public circuits>" << std::endl;
    return 2;
  }
  const std::string folder = argv[1];
  std::ifstream probe(folder + "/s5378.blif");
  if (!probe.is_open()) {
    std::cout << "automaton operations: the public circuits are missing (" << folder
              << "): nothing measured" << std::endl;
    return 0;
  }
  // Each run sits on the left of &&, so a failed run never skips the later ones; a missing s5378
  // means nothing is measured and the exit status is 0, while any failed run gives 1.
  bool ok = cases_run(folder, "s298");
  ok = cases_run(folder, "s344") && ok;
  ok = observer_run(folder) && ok;
  return ok ? 0 : 1;
}
