// Depth-first exploration of an automaton from its initial state, printing
// every path of input conditions up to the diameter as one test.
#ifndef TREKGEN_TOOL_TREKGEN_EXPLORE_H
#define TREKGEN_TOOL_TREKGEN_EXPLORE_H

#include "bdd/bddpp.h"

#include <list>
#include <ostream>
#include <string>

class b_automaton;

// The conjunction of the variables whose entry is 1 and whose name is in
// the list; the constant 0 when there is none.
bdd internal_b_automaton_filtre_sorties(bddpp_manager* manager, int* values,
                                        std::list<std::string>& names);

struct trekgen_exploration {
  enum outcome_kind {
    complete,        // every path printed, then the closing line
    step_failed,     // a step left a value undetermined (its diagnostic shown)
    listing_failed,  // the listing stream failed while printing
  } outcome = complete;
  long paths = 0;
};

// Sorts the automaton's equations, then explores: with a diameter d > 0
// every path of d steps is printed; with -1 every path that comes back to a
// state it visited before. The listing ends with the closing line when the
// exploration completes.
trekgen_exploration trekgen_explore(b_automaton& automaton, long diameter, int with_states,
                                    std::ostream& listing);

#endif
