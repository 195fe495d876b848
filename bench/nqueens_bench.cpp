// n-queens benchmark: the BDD of every placement of n queens on an n x n
// board, built with this engine and with the reference engine, alternately
// in one process, best of three runs each. One line per n:
//   nqueens n=<n> nodes=<result node count> ours_ms=<ms> buddy_ms=<ms> ratio=<ours/buddy>
// and, on the error stream, the most nodes this engine held:
//   nqueens-peak n=<n> peak_nodes=<count>
#include "bdd/bddpp.h"
#include "bench/nqueens.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

extern "C" int reference_nqueens(int n);

namespace {

// The result's node count; `peak` gets the most nodes the manager held,
// which are all it made (nothing is collected during the build).
long Our_nqueens(int n, long& peak) {
  bddpp_manager m;
  long nodes = m.Bdd_size(Nqueens(m, n, [](const bdd&) {}));
  peak = static_cast<long>(m.unique_table->size()) + 1;
  return nodes;
}

template <class F>
double Milliseconds(F f) {
  auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

int main(int argc, char** argv) {
  int first = 6, last = 10;
  if (argc > 1) first = last = std::atoi(argv[1]);
  if (argc > 2) last = std::atoi(argv[2]);
  for (int n = first; n <= last; ++n) {
    double ours = 1e300, theirs = 1e300;
    long nodes = 0, peak = 0;
    for (int run = 0; run < 3; ++run) {
      ours = std::min(ours, Milliseconds([&] { nodes = Our_nqueens(n, peak); }));
      theirs = std::min(theirs, Milliseconds([&] { reference_nqueens(n); }));
    }
    std::printf("nqueens n=%d nodes=%ld ours_ms=%.1f buddy_ms=%.1f ratio=%.2f\n", n, nodes, ours,
                theirs, ours / theirs);
    std::fflush(stdout);
    // Beside the table, which scripts read line by line.
    std::fprintf(stderr, "nqueens-peak n=%d peak_nodes=%ld\n", n, peak);
  }
  return 0;
}
