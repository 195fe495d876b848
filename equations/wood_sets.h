// Position sets of the forest kept up to date in place.
//
// The dependency and users sets of a forest are remade for every state the
// test-path generator splits on, and they mostly come out as they were: each
// set is brought to its new contents by erasing and inserting only what
// differs, so that an unchanged set costs a walk and no allocation.
#ifndef TREKGEN_EQUATIONS_WOOD_SETS_H
#define TREKGEN_EQUATIONS_WOOD_SETS_H

#include "bdd/bddpp.h"

#include <set>
#include <vector>

namespace wood_sets {

// The positions of the variables f reads, ascending, into `out`: what
// set_of_index_depend_on gives, for a function of the manager m.
void support_positions(bddpp_manager* m, const bdd& f, std::vector<long>& out);

// Whether s holds exactly the ascending run [first, last).
bool holds_exactly(const std::set<long>& s, const long* first, const long* last);

// Makes s hold exactly the ascending run [first, last), keeping the elements
// it already holds.
void assign(std::set<long>& s, const long* first, const long* last);

inline void assign(std::set<long>& s, const std::vector<long>& run)
{
  assign(s, run.data(), run.data() + run.size());
}

// The dependencies of a right member of m's: the positions it reads, or
// what set_of_index_depend_on says (its warning included) for a function
// of another manager.
void assign_support(std::set<long>& s, bddpp_manager* m, const bdd& f);

}  // namespace wood_sets

#endif  // TREKGEN_EQUATIONS_WOOD_SETS_H
