// Calls the user's shared library: the engine's text and a circuit's C text.
//   uses_shared <circuit.blif>
#include "shared_user.h"

#include <iostream>

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::cerr << "usage: uses_shared <circuit.blif>\n";
    return 2;
  }
  const std::string sop = shared_sop();
  const std::string code = shared_circuit_as_c(argv[1], "counter");
  std::cout << sop << "\n" << code;
  return sop == "a.!b" && code.find("counter_automaton") != std::string::npos ? 0 : 1;
}
