// The statistics report of a manager without its address, which changes
// from run to run: what tests compare.
#ifndef TREKGEN_TESTS_BDD_STATS_TEXT_H
#define TREKGEN_TESTS_BDD_STATS_TEXT_H

#include "bdd/bddpp.h"

#include <sstream>
#include <string>

// The report with the address after "memory adress: " replaced by `mark`.
inline std::string Stats_without_address(bddpp_manager& m, const std::string& mark = "") {
  std::ostringstream out;
  m.Bdd_stats(out);
  std::string s = out.str();
  const std::string head = "memory adress: ";
  const std::size_t at = s.find(head) + head.size();
  return s.replace(at, s.find(" Version: ", at) - at, mark);
}

#endif  // TREKGEN_TESTS_BDD_STATS_TEXT_H
