// n-queens benchmark: the BDD of every placement of n queens on an n x n
// board, built with this engine and with the reference engine, alternately
// in one process, best of three runs each. One line per n:
//   nqueens n=<n> nodes=<result node count> ours_ms=<ms> buddy_ms=<ms> ratio=<ours/buddy>
#include "bdd/bddpp.h"
#include "bench/nqueens.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

extern "C" int reference_nqueens(int n);

namespace {

long Our_nqueens(int n) {
  bddpp_manager m;
  return m.Bdd_size(Nqueens(m, n, [](const bdd&) {}));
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
    long nodes = 0;
    for (int run = 0; run < 3; ++run) {
      ours = std::min(ours, Milliseconds([&] { nodes = Our_nqueens(n); }));
      theirs = std::min(theirs, Milliseconds([&] { reference_nqueens(n); }));
    }
    std::printf("nqueens n=%d nodes=%ld ours_ms=%.1f buddy_ms=%.1f ratio=%.2f\n", n, nodes, ours,
                theirs, ours / theirs);
    std::fflush(stdout);
  }
  return 0;
}
