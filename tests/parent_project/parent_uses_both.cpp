// Calls the project's own libraries and reads a circuit through the trekgen
// tree's, writing it as C text.
//   parent_uses_both <circuit.blif>
#include "read_blif.h"

#include <iostream>
#include <sstream>

int own_utilities();
int own_bdd();

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::cerr << "usage: parent_uses_both <circuit.blif>\n";
    return 2;
  }
  const std::unique_ptr<b_automaton> automaton = read_blif(argv[1]);
  if (!automaton)
    return 1;
  automaton->sort();
  std::ostringstream code, header;
  automaton->C_put(code, header, 0, "counter");
  std::cout << code.str();
  return own_utilities() == 1 && own_bdd() == 2 &&
                 code.str().find("counter_automaton") != std::string::npos
             ? 0
             : 1;
}
