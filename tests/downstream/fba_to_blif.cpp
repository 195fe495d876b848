// Builds a two-state FBA, a push button that toggles a lamp, and writes its
// BLIF text to the named file.
//   fba_to_blif <file.blif>
#include <trekgen/explicit/FBA.h>

#include <fstream>
#include <iostream>
#include <list>
#include <set>
#include <string>

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::cerr << "usage: fba_to_blif <file.blif>\n";
    return 2;
  }
  // One state variable "on", off at first; one input "press"; one action
  // "lamp", emitted on the steps that leave the lamp on. A state is the set
  // of its state variables that are 1.
  std::set<int> initially_true;
  FBA lamp("lamp", initially_true, {FSM_input(FSM_bool, "press")}, {"lamp"}, {"on"});
  std::set<int> off, on{0};
  lamp.add_evolution(off, on, {0}, {0}, {});
  lamp.add_evolution(off, off, {}, {}, {0});
  lamp.add_evolution(on, off, {}, {0}, {});
  lamp.add_evolution(on, on, {0}, {}, {0});
  std::ofstream out(argv[1]);
  lamp.BLIF_put(out, 0);
  out.close();
  return out ? 0 : 1;
}
