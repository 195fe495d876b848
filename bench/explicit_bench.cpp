// Explicit automata benchmark: folds 10^4 random transitions into an FBA of
// 12 state variables, 8 inputs and 8 actions, and builds the decision trees
// of an FSM of 64 states over 10 inputs. Each phase runs in a child process
// of its own, so that its peak memory is its own.
//
// usage: explicit_bench [seed]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include "bench/bench_support.h"
#include "explicit/FBA.h"
#include "explicit/FSM.h"

namespace {

// Set by main before any fork; each child process inherits the value it has at its fork.
unsigned seed = 1;

using bench::peak_kb;

struct timer {
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  double seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
};

void fold_phase() {
  std::mt19937 rng(seed);
  // 12 state variables give 4096 state codes, the range that from and to are drawn from below.
  const int n = 12, k = 8, m = 8, count = 10000;
  std::list<std::string> states, actions;
  std::list<FSM_input> inputs;
  for (int i = 0; i < n; ++i) states.push_back("s" + std::to_string(i));
  for (int j = 0; j < k; ++j) inputs.push_back(FSM_input(FSM_pure, "i" + std::to_string(j)));
  for (int a = 0; a < m; ++a) actions.push_back("o" + std::to_string(a));
  std::set<int> init{0};
  FBA fba("bench", init, inputs, actions, states);
  bddpp_manager* mg = fba.get_manager();

  // Guards and action conditions drawn beforehand: only folding is timed.
  struct drawn {
    int from, to;
    bdd guard;
    std::vector<bdd> conds;
  };
  std::vector<drawn> all(count);
  for (drawn& d : all) {
    d.from = static_cast<int>(rng() % 4096u);
    d.to = static_cast<int>(rng() % 4096u);
    d.guard = mg->Bdd_one();
    // Inputs are variables 2n+j; each joins the guard as a positive literal, a negative one, or
    // not at all (half the draws), so a guard is a random cube: r = 0, 2, 1 for j = 0, 1, 2 gives
    // i0 and not i2 so far.
    for (int j = 0; j < k; ++j) {
      const unsigned r = rng() % 4u;
      const bdd x = mg->Bdd_var_by_index(2 * n + j);
      if (r == 0) d.guard = mg->Bdd_and(d.guard, x);
      if (r == 1) d.guard = mg->Bdd_and(d.guard, mg->Bdd_not(x));
    }
    for (int a = 0; a < m; ++a) {
      const unsigned r = rng() % 4u;
      const bdd x = mg->Bdd_var_by_index(2 * n + static_cast<int>(rng() % k));
      // Each action condition is false, true, or a literal of one random input, a quarter each.
      d.conds.push_back(r == 0 ? mg->Bdd_zero() : r == 1 ? mg->Bdd_one() : r == 2 ? x : mg->Bdd_not(x));
    }
  }
  // Counted before and after, the difference is the nodes made by folding alone.
  const long nodes_before = mg->Bdd_total_size();
  timer t;
  for (drawn& d : all)
    fba.add_evolution(FBA_real_transition(&fba, d.from, d.to, d.conds.data(), d.guard));
  const double s = t.seconds();
  std::printf("%-44s %9.3f s %9ld KB peak %10ld nodes made\n",
              "FBA: fold 10^4 transitions (12 sv, 8 in, 8 act)", s, peak_kb(),
              mg->Bdd_total_size() - nodes_before);
}

// Builds 64 states of 8 transitions over 10 inputs, times the FSM constructor alone, and prints
// the leaves of all decision trees.
void fsm_phase() {
  std::mt19937 rng(seed);
  const int k = 10, states = 64, targets_per_state = 8;
  bddpp_manager mgr;
  std::vector<bdd> in;
  std::list<FSM_input> inputs;
  std::list<std::string> actions;
  for (int j = 0; j < k; ++j) {
    inputs.push_back(FSM_input(FSM_pure, "i" + std::to_string(j)));
    in.push_back(mgr.New_var_last("i" + std::to_string(j)));
  }
  std::vector<bdd> act;
  for (int a = 0; a < 4; ++a) {
    actions.push_back("o" + std::to_string(a));
    act.push_back(mgr.New_var_last("o" + std::to_string(a)));
  }
  // Each state splits its inputs into disjoint cubes at random depths up to
  // every input, and merges them into a few transitions by target.
  std::list<FSM_transition> transitions;
  for (int s = 0; s < states; ++s) {
    std::vector<bdd> cond(targets_per_state, mgr.Bdd_zero());
    std::vector<int> to(targets_per_state);
    for (int& t : to) t = static_cast<int>(rng() % states);
    // The cube is split on input `depth`; splitting stops at depth 10, or with chance 1/3 at any
    // depth from 5 to 9, so a state's cubes are disjoint and cover every input value, 32 to 1024
    // of them.
    std::function<void(int, bdd)> split = [&](int depth, bdd cube) {
      if (depth == k || (depth > 4 && rng() % 3u == 0)) {
        const int t = static_cast<int>(rng() % targets_per_state);
        cond[t] = mgr.Bdd_or(cond[t], cube);
        return;
      }
      split(depth + 1, mgr.Bdd_and(cube, in[depth]));
      split(depth + 1, mgr.Bdd_and(cube, mgr.Bdd_not(in[depth])));
    };
    split(0, mgr.Bdd_one());
    // Targets and slots repeat freely; a slot that got no cube keeps condition zero and is still
    // added, and actions cycle over the four by slot.
    for (int t = 0; t < targets_per_state; ++t)
      transitions.push_back(FSM_transition(&mgr, s, to[t], cond[t], act[t % 4]));
  }
  timer t;
  FSM fsm(&mgr, "bench", 0, 0, inputs, actions, transitions);
  const double s = t.seconds();
  long leaves = 0;
  // A node without a right child counts as a leaf; otherwise both children are visited.
  std::function<void(BTree_node<FSM_dec_node>*)> count = [&](BTree_node<FSM_dec_node>* x) {
    if (!x->right) {
      ++leaves;
      return;
    }
    count(x->right);
    count(x->left);
  };
  for (int i = 0; i < fsm.get_states_number(); ++i) count(fsm.get_decision_tree_state(i)->current);
  std::printf("%-44s %9.3f s %9ld KB peak %10ld leaves\n", "FSM: trees of 64 states over 10 inputs", s,
              peak_kb(), leaves);
}

// Runs a phase in a forked child; returns the child's exit status, or 1 when fork fails or the
// child ends other than by exiting, so a crash counts as a failure.
int run_apart(void (*phase)()) {
  // Flushing before fork keeps buffered output from being printed by both processes.
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid < 0) return 1;
  if (pid == 0) {
    phase();
    // _Exit skips the flush of stdout, so it is done here.
    std::fflush(stdout);
    std::_Exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) seed = static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10));
  int failures = run_apart(fold_phase);
  failures += run_apart(fsm_phase);
  return failures == 0 ? 0 : 1;
}
