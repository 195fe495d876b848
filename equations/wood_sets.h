// Position sets of the forest kept up to date in place.
//
// The dependency and users sets of a forest are remade for every state the
// test-path generator splits on, and they mostly come out as they were: each
// set is brought to its new contents by erasing and inserting only what
// differs, so that an unchanged set costs a walk and no allocation.
#ifndef TREKGEN_EQUATIONS_WOOD_SETS_H
#define TREKGEN_EQUATIONS_WOOD_SETS_H

#include "bdd/bddpp.h"
#include "equations/Bddexpression.h"

#include <set>
#include <vector>

namespace wood_sets {

// The positions of the variables f reads, ascending, into `out`: what
// set_of_index_depend_on gives, for a function of the manager m.
void support_positions(bddpp_manager* m, const bdd& f, std::vector<long>& out);

// Whether s holds exactly the ascending run [first, last).
bool holds_exactly(const std::set<long>& s, const long* first, const long* last);

// The nodes of the sets: what an erase below gives up waits in a store of
// the thread for the next insert, into whichever set, instead of going back
// to the allocator, so that sets remade per state mostly reuse nodes.
using node = std::set<long>::node_type;
void give_back(node&& n);
bool take_spare(node& n);

inline void insert(std::set<long>& s, std::set<long>::const_iterator hint, long x)
{
  node n;
  if (take_spare(n)) {
    n.value() = x;
    s.insert(hint, std::move(n));
  } else {
    s.insert(hint, x);
  }
}

inline void insert(std::set<long>& s, long x) { insert(s, s.lower_bound(x), x); }

inline void erase(std::set<long>& s, long x)
{
  auto it = s.find(x);
  if (it != s.end())
    give_back(s.extract(it));
}

inline void clear(std::set<long>& s)
{
  while (!s.empty())
    give_back(s.extract(s.begin()));
}

// Makes s hold exactly the ascending run [first, last), keeping the elements
// it already holds.
template <class It>
void assign(std::set<long>& s, It first, It last)
{
  auto it = s.begin();
  for (; first != last; ++first) {
    while (it != s.end() && *it < *first)
      give_back(s.extract(it++));
    if (it != s.end() && *it == *first)
      ++it;
    else
      insert(s, it, *first);
  }
  while (it != s.end())
    give_back(s.extract(it++));
}

inline void assign(std::set<long>& s, const std::vector<long>& run)
{
  assign(s, run.data(), run.data() + run.size());
}

inline void assign(std::set<long>& s, const std::set<long>& from)
{
  if (&s != &from)
    assign(s, from.begin(), from.end());
}

// The dependencies of a right member of m's: the positions it reads, or
// what set_of_index_depend_on says (its warning included) for a function
// of another manager.
void assign_support(std::set<long>& s, bddpp_manager* m, const bdd& f);

// Equations and users arrays that forests of this thread gave up, kept with
// their sets and texts for the next copy of a forest, which then mostly
// assigns into what it takes instead of allocating: a test-path generator
// copies a forest for every state it splits on.
// A spare equation, the one given up from that position when there is one,
// or a new one.
Bddexpression* take_equation(long position);
// Releases the equation's handles (the manager may go first) and keeps it.
void retire(Bddexpression* e, long position);
// A users set emptied at a position: its nodes wait whole, for the copy
// that fills that position's set again.
void park(long position, std::set<long>& s);
void unpark(long position, std::set<long>& s);
// Users arrays: the one given back last is taken by the next copy.
void take_users(std::vector<std::set<long>>& users);
void retire_users(std::vector<std::set<long>>& users);

}  // namespace wood_sets

#endif  // TREKGEN_EQUATIONS_WOOD_SETS_H
