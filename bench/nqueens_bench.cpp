// n-queens benchmark: the BDD of every placement of n queens on an n x n
// board, built with this engine and with the reference engine, alternately
// in one process, best of five runs each (three from n = 11 on, where one
// run takes seconds): the machine is shared, and the best run is the one
// least disturbed. One line per n:
//   nqueens n=<n> nodes=<result node count> ours_ms=<ms> buddy_ms=<ms> ratio=<ours/buddy>
// and, on the error stream, the most nodes this engine held and how often
// it collected:
//   nqueens-peak n=<n> peak_nodes=<count> collections=<count>
// Both engines start with room for about a million nodes and collect
// unreferenced nodes when that fills: the reference engine by itself, this
// one through Bdd_gc between two conjunctions, once it holds more than the
// bound; the bound doubles when a collection leaves more than half of it
// alive.
#include "bdd/bddpp.h"
#include "bench/nqueens.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

extern "C" int reference_nqueens(int n);

namespace {

// The result's node count; `peak` gets the most nodes the manager held
// between two conjunctions, `collections` the number of Bdd_gc calls.
long Our_nqueens(int n, long& peak, int& collections) {
  bddpp_manager m;
  std::size_t bound = std::size_t(1) << 20;
  std::size_t most = 0;
  bdd board = Nqueens(m, n, [&](const bdd&) {
    const std::size_t held = m.unique_table->size() + 1;
    most = std::max(most, held);
    if (held <= bound) return;
    m.Bdd_gc();
    if (m.unique_table->size() + 1 > bound / 2) bound *= 2;
  });
  peak = static_cast<long>(most);
  collections = m.gc_calls;
  return m.Bdd_size(board);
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
  int first = 6, last = 11;
  if (argc > 1) first = last = std::atoi(argv[1]);
  if (argc > 2) last = std::atoi(argv[2]);
  for (int n = first; n <= last; ++n) {
    double ours = 1e300, theirs = 1e300;
    long nodes = 0, peak = 0;
    int collections = 0;
    const int runs = n < 11 ? 5 : 3;
    for (int run = 0; run < runs; ++run) {
      ours = std::min(ours, Milliseconds([&] { nodes = Our_nqueens(n, peak, collections); }));
      theirs = std::min(theirs, Milliseconds([&] { reference_nqueens(n); }));
    }
    std::printf("nqueens n=%d nodes=%ld ours_ms=%.1f buddy_ms=%.1f ratio=%.2f\n", n, nodes, ours,
                theirs, ours / theirs);
    std::fflush(stdout);
    // Beside the table, which scripts read line by line.
    std::fprintf(stderr, "nqueens-peak n=%d peak_nodes=%ld collections=%d\n", n, peak,
                 collections);
  }
  return 0;
}
