// Calls the project's own libraries and reads a circuit through the trekgen
// tree's, writing it as C text.
//   parent_uses_both <circuit.blif>
#include "read_blif.h"

#include <iostream>

int own_utilities();
int own_bdd();

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::cerr << "usage: parent_uses_both <circuit.blif>\n";
    return 2;
  }
  const std::string code = circuit_as_c(argv[1], "counter");
  std::cout << code;
  return own_utilities() == 1 && own_bdd() == 2 &&
                 code.find("counter_automaton") != std::string::npos
             ? 0
             : 1;
}
