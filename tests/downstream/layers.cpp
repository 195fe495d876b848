// One small use of one layer, built once per layer with TREKGEN_LAYER set to
// its number and linked to that layer's target alone: a target that does not
// carry what it needs fails to link. Exit 0 when the result is the expected
// one.
#include <iostream>
#include <list>
#include <sstream>
#include <string>

#if TREKGEN_LAYER == 1
#include <trekgen/utilities/Stringpp.h>
#include <trekgen/utilities/list_set.h>

int main()
{
  std::list<long> numbers{3, 5, 8};
  std::ostringstream text;
  text << numbers;
  std::cout << text.str() << " " << long2S(Stol("-42")) << "\n";
  return text.str() == "(3, 5, 8)" && long2S(Stol("-42")) == "-42" ? 0 : 1;
}

#elif TREKGEN_LAYER == 2
#include <trekgen/bdd/bddpp.h>

int main()
{
  bddpp_manager manager;
  const bdd a = manager.New_var_last("a");
  const bdd b = manager.New_var_last("b");
  const std::string sop =
      manager.Print_sop_to_String(" + ", ".", "!", "", manager.Bdd_and(a, manager.Bdd_not(b)), 0);
  std::cout << sop << "\n";
  return sop == "a.!b" ? 0 : 1;
}

#elif TREKGEN_LAYER == 3
#include <trekgen/equations/Bddexpression.h>

int main()
{
  Bddexpressionwood forest;
  const bdd a = forest.New_var_last("a");
  const bdd b = forest.New_var_last("b");
  const bdd y = forest.New_var_last("y");
  new Bddexpression("y", &forest, y, forest.manager->Bdd_or(a, b), 0, 0, 0);
  std::ostringstream blif;
  forest.Put_blif(blif, "");
  std::cout << blif.str();
  return blif.str().find(" y\n1 1\n") != std::string::npos ? 0 : 1;
}

#elif TREKGEN_LAYER == 4
#include <trekgen/dialogs/formspp.h>

// Run without a display: the message goes to the standard error stream.
int main()
{
  fl_show_Smessages("dialogs linked");
  return fl_dialogs_headless() ? 0 : 1;
}

#elif TREKGEN_LAYER == 8
#include <trekgen/viewer/afficheur.h>

// Run without a display: the viewer writes its page on the standard error
// stream and returns.
int main()
{
  std::string lines[] = {"#C 3 ", "abc#def"};
  OFD_afficheur viewer(nullptr, 1);
  viewer.activation(lines, 2, "viewer linked", "");
  return viewer.browser_lines().size() == 2 ? 0 : 1;
}

#else
#error "TREKGEN_LAYER names no layer of this program"
#endif
