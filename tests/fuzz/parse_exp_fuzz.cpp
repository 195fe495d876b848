// libFuzzer target: the Boolean expression parser on any text. A text is
// either accepted, with a result that a second parse gives again, or
// refused with code 1 (2 for a nesting past the parser's stack); nothing
// may crash, leak or read out of bounds.
#include "bdd/bddpp.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string text(reinterpret_cast<const char*>(data), size);
  bddpp_manager manager;
  for (const char* name : {"a", "b", "c", "d", "x1", "y_2", "n@3", "p.q"})
    manager.New_var_last(name);
  int priority = 0, code = -1;
  const bdd f = manager.Parse_expression(text, &priority, &code);
  if (code < 0 || code > 2)
    std::abort();
  if (code == 0) {
    int again_priority = 0, again_code = -1;
    const bdd g = manager.Parse_expression(text, &again_priority, &again_code);
    if (again_code != 0 || g != f || again_priority != priority)
      std::abort();
  } else if (f != manager.Bdd_zero()) {
    std::abort();
  }
  return 0;
}
