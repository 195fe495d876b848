// Prints the test paths of a BLIF circuit up to a diameter through the
// tool's library, as `trekgen <circuit> <diameter> -state` lists them.
//   explore_counter <circuit.blif> <diameter>
#include "read_blif.h"

#include <trekgen/tool/trekgen_explore.h>

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv)
{
  if (argc != 3) {
    std::cerr << "usage: explore_counter <circuit.blif> <diameter>\n";
    return 2;
  }
  std::unique_ptr<b_automaton> automaton = read_blif(argv[1]);
  if (!automaton)
    return 1;
  const trekgen_exploration run = trekgen_explore(*automaton, std::atol(argv[2]), 1, std::cout);
  return run.outcome == trekgen_exploration::complete ? 0 : 1;
}
