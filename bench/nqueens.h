// The n-queens BDD: every placement of n queens on an n x n board, one
// variable per square (row by row). Each row holds a queen; a queen on a
// square excludes every other square of its row, column and diagonals.
// Shared by the benchmark and by the computed-table tests.
#ifndef TREKGEN_BENCH_NQUEENS_H
#define TREKGEN_BENCH_NQUEENS_H

#include "bdd/bddpp.h"

#include <string>
#include <vector>

// Builds the board in m (whose variables it creates); `step` sees the board
// after each conjunction.
template <class Step>
bdd Nqueens(bddpp_manager& m, int n, Step step) {
  std::vector<bdd> x;
  for (int i = 0; i < n * n; ++i) x.push_back(m.New_var_last("x" + std::to_string(i)));
  bdd board = m.Bdd_one();
  for (int i = 0; i < n; ++i) {
    bdd row = m.Bdd_zero();
    for (int j = 0; j < n; ++j) row = m.Bdd_or(row, x[i * n + j]);
    board = m.Bdd_and(board, row);
    step(board);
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
      step(board);
    }
  return board;
}

#endif  // TREKGEN_BENCH_NQUEENS_H
