// Helpers shared by the files of the two-level minimisation: the walk that
// collects implicants from a ternary tree, the prime implicants of a
// function drawn from a tree whose equal subtrees are built once, the
// fixed four-variable covers and the table of covers already computed.
//
// Every helper performs the connectives of the plain algorithms in their
// order; it only leaves out a connective whose very operands were combined
// before in the same manager, since that one can make no node.
#ifndef TREKGEN_BDD_BDD_TDD_H
#define TREKGEN_BDD_BDD_TDD_H

#include "bdd/bddpp.h"

#include <list>
#include <vector>

namespace bdd_minimise {

// The implicants below a tree node N (a Tdd, or a node of a shared tree: both
// have top, then_child, else_child and dont_care_child), with p the cube of
// the path so far. At a leaf 1 the first listed cube that implies p gives
// way to p; when none does, p is appended.
template <class N>
void Collect_implicants(bddpp_manager* m, const N* n, const bdd& p, std::list<bdd>& found) {
  if (m->Bdd_is_zero_tautologic(n->top)) return;
  if (m->Bdd_is_one_tautologic(n->top)) {
    for (bdd& c : found) {
      if (m->Bdd_imply(c, p)) {
        c = p;
        return;
      }
    }
    found.push_back(p);
    return;
  }
  Collect_implicants(m, n->then_child, m->Bdd_and(p, n->top), found);
  Collect_implicants(m, n->else_child, m->Bdd_and(p, m->Bdd_not(n->top)), found);
  Collect_implicants(m, n->dont_care_child, p, found);
}

// Keeps the implicants that imply no earlier one, in order.
void Keep_primes(bddpp_manager* m, const std::list<bdd>& implicants, std::list<bdd>& primes);

// Prime implicants of a function that is not constant.
void Prime_implicants(bddpp_manager* m, const bdd& f, std::list<bdd>& primes);

// For each place k of cubes: whether the disjunction (from 0, in order) of
// every other cube is f. With drop, a cube found redundant becomes 0 at once,
// so that the later places no longer count it.
std::vector<char> Redundant_cubes(bddpp_manager* m, const bdd& f, std::vector<bdd>& cubes,
                                  bool drop);

// The cover of f when f is one of the fixed four-variable functions; false
// (and an empty list) when it is none of them. The manager has at least four
// variables.
bool Fixed_cover(bddpp_manager* m, const bdd& f, std::list<bdd>& cubes);

// Table of cube lists already computed, per function and kind (the four
// strategies, and the prime implicants). An entry serves only while the
// manager has removed no node from its unique table and has the same
// variables: the computation it stands for would then make no node.
enum memo_kind { memo_sop0 = 0, memo_sop1, memo_sop2, memo_sop3, memo_primes };
bool Memo_find(bddpp_manager* m, const bdd& f, memo_kind kind, std::list<bdd>& cubes);
void Memo_store(bddpp_manager* m, const bdd& f, memo_kind kind, const std::list<bdd>& cubes);

}  // namespace bdd_minimise

#endif  // TREKGEN_BDD_BDD_TDD_H
