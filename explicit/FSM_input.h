// Typed input signal of an explicit automaton (FSM and FBA).
//
// Both automata take their inputs as a list and keep them as an array in
// declaration order: an input's position is its number in every writer that
// numbers inputs, and its type decides how a writer declares the signal.
#ifndef TREKGEN_EXPLICIT_FSM_INPUT_H
#define TREKGEN_EXPLICIT_FSM_INPUT_H

#include <ostream>
#include <string>

// Held in an int: a value outside 0..3 can be stored and prints no word.
enum FSM_type_input : int {
  FSM_undefined = 0,  // type not given
  FSM_pure = 1,       // present or absent in a reaction
  FSM_bool = 2,       // carries a Boolean value (a sensor)
  FSM_integer = 3     // carries an integer value
};

// "undefined", "pure", "bool", "integer"; the empty text for any other value.
const char* FSM_type_input_word(FSM_type_input type);

class FSM_input {
 public:
  // Defaults let arrays of inputs be created with new, then assigned.
  FSM_input(FSM_type_input type = FSM_undefined, const std::string& name = std::string());
  FSM_input(const FSM_input& other);
  FSM_input& operator=(const FSM_input& other);

  std::string my_name() const { return name; }
  FSM_type_input my_type() const { return type; }

  friend bool operator==(const FSM_input& a, const FSM_input& b);

 private:
  FSM_type_input type;
  std::string name;
};

bool operator!=(const FSM_input& a, const FSM_input& b);

// "(type word,name)" with no blank and no end of line.
std::ostream& operator<<(std::ostream& os, const FSM_input& input);

#endif
