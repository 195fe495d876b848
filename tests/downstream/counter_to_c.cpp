// Writes the C text of a BLIF circuit: <model>.c and <model>.h in a folder.
//   counter_to_c <circuit.blif> <model> <folder>
#include "read_blif.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
  if (argc != 4) {
    std::cerr << "usage: counter_to_c <circuit.blif> <model> <folder>\n";
    return 2;
  }
  const std::string model = argv[2];
  const std::string folder = argv[3];
  std::unique_ptr<b_automaton> automaton = read_blif(argv[1]);
  if (!automaton) {
    std::cerr << "counter_to_c: " << argv[1] << " was refused\n";
    return 1;
  }
  // The writers take the equations in the order of their dates.
  automaton->sort();
  std::ofstream code(folder + "/" + model + ".c"), header(folder + "/" + model + ".h");
  automaton->C_put(code, header, 0, model);
  code.close();
  header.close();
  return code && header ? 0 : 1;
}
