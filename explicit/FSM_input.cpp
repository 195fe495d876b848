/*
 * Implements the typed input: the type-to-word mapping, member-wise copy and assignment, equality
 * on both type and name, and the "(word,name)" text used by its printer.
 */
#include "explicit/FSM_input.h"

const char* FSM_type_input_word(FSM_type_input type) {
  // The switch is on the int value, so a stored value outside the four enumerators reaches the
  // default and gives "".
  switch (static_cast<int>(type)) {
    case FSM_undefined:
      return "undefined";
    case FSM_pure:
      return "pure";
    case FSM_bool:
      return "bool";
    case FSM_integer:
      return "integer";
    default:
      return "";
  }
}

FSM_input::FSM_input(FSM_type_input t, const std::string& n) : type(t), name(n) {}

FSM_input::FSM_input(const FSM_input& other) : type(other.type), name(other.name) {}

FSM_input& FSM_input::operator=(const FSM_input& other) {
  type = other.type;
  name = other.name;
  return *this;
}

bool operator==(const FSM_input& a, const FSM_input& b) {
  return a.type == b.type && a.name == b.name;
}

bool operator!=(const FSM_input& a, const FSM_input& b) { return !(a == b); }

std::ostream& operator<<(std::ostream& os, const FSM_input& input) {
  return os << "(" << FSM_type_input_word(input.my_type()) << "," << input.my_name() << ")";
}
