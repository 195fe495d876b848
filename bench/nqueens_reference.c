/* The n-queens BDD built with the reference engine, through its C
   interface; same formulation as nqueens.h. */
#include <bdd.h>
#include <stdlib.h>

/* Installed as the collection hook: doing nothing keeps the library from printing collection
   statistics. */
static void quiet_gc(int pre, bddGbcStat* stat) {
  (void)pre;
  (void)stat;
}

/* Returns f and g with a reference of its own and drops the one held on f, so callers write x =
   and_into(x, y). */
static BDD and_into(BDD f, BDD g) {
  BDD r = bdd_addref(bdd_and(f, g));
  bdd_delref(f);
  return r;
}

int reference_nqueens(int n) {
  int i, j, k, l;
  BDD board, row, other, imp, t;
  /* Each call initializes the library and shuts it down at the end, so every run starts with room
     for a million nodes. */
  bdd_init(1000000, 100000);
  bdd_gbc_hook(quiet_gc);
  bdd_setvarnum(n * n);
  board = bdd_addref(bddtrue);
  for (i = 0; i < n; ++i) {
    row = bdd_addref(bddfalse);
    for (j = 0; j < n; ++j) {
      t = bdd_addref(bdd_or(row, bdd_ithvar(i * n + j)));
      bdd_delref(row);
      row = t;
    }
    board = and_into(board, row);
    bdd_delref(row);
  }
  for (i = 0; i < n; ++i)
    for (j = 0; j < n; ++j) {
      other = bdd_addref(bddtrue);
      for (k = 0; k < n; ++k)
        for (l = 0; l < n; ++l) {
          if (k == i && l == j) continue;
          if (k == i || l == j || k - l == i - j || k + l == i + j)
            other = and_into(other, bdd_nithvar(k * n + l));
        }
      imp = bdd_addref(bdd_imp(bdd_ithvar(i * n + j), other));
      bdd_delref(other);
      board = and_into(board, imp);
      bdd_delref(imp);
    }
  /* Counted while board is still referenced, before the library is shut down. */
  k = bdd_nodecount(board);
  bdd_delref(board);
  bdd_done();
  return k;
}
