// n-queens benchmark: the BDD of every placement of n queens on an n x n
// board, built with this engine and with the reference engine, alternately
// in one process, best of three runs each. One line per n:
//   nqueens n=<n> nodes=<result node count> ours_ms=<ms> buddy_ms=<ms> ratio=<ours/buddy>
#include "bdd/bddpp.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int reference_nqueens(int n);

namespace {

// Each row holds a queen; a queen on a square excludes every other square
// of its row, column and diagonals.
long Our_nqueens(int n) {
  bddpp_manager m;
  std::vector<bdd> x;
  for (int i = 0; i < n * n; ++i) x.push_back(m.New_var_last("x" + std::to_string(i)));
  bdd board = m.Bdd_one();
  for (int i = 0; i < n; ++i) {
    bdd row = m.Bdd_zero();
    for (int j = 0; j < n; ++j) row = m.Bdd_or(row, x[i * n + j]);
    board = m.Bdd_and(board, row);
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      bdd other = m.Bdd_one();
      for (int k = 0; k < n; ++k)
        for (int l = 0; l < n; ++l) {
          if (k == i && l == j) continue;
          if (k == i || l == j || k - l == i - j || k + l == i + j)
            other = m.Bdd_and(other, m.Bdd_not(x[k * n + l]));
        }
      board = m.Bdd_and(board, m.Bdd_implication(x[i * n + j], other));
    }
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
