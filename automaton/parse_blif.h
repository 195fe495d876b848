// The BLIF reader: a first pass by words that declares every signal and fixes
// the variable layout, then a grammar pass through the scanner that checks
// the structure, records the latches' initial values, turns each ".names"
// table into one equation and builds the automaton.
//
// Use: construct the reader (it becomes the current reader), store a
// blifFlexLexer on the input stream in `lexer`, call preparse(file name) or
// preparse(the input stream), rewind and restart the scanner on the input
// stream, call parse(trace, level) and, on 0, take `automaton`. Reading
// both passes from the one stream reads one file, even when the name is
// given to another file between them.
#ifndef TREKGEN_AUTOMATON_PARSE_BLIF_H
#define TREKGEN_AUTOMATON_PARSE_BLIF_H

#include <fstream>
#include <list>
#include <ostream>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

class FlexLexer;
class bdd;
class bddpp_manager;
class b_autom_dec;
class b_automaton;
class Bddexpression;
class Bddexpressionwood;

// One ".names" block: the names of its line (the last one is the signal it
// defines, the others its inputs in column order) and its rows, each value
// 0, 1 or 2 (don't care).
class class_equation_blif {
 public:
  std::list<std::string> names;
  std::list<std::list<int>> rows;

  class_equation_blif();
  class_equation_blif(const class_equation_blif& other);
  ~class_equation_blif();
  class_equation_blif& operator=(const class_equation_blif&) = default;

  std::list<std::string>& my_vars();
  void add_vars(std::list<std::string>& names);
  void add_pla(std::list<std::list<int>>& rows);

  // The signal the block defines ("" for a block without names).
  std::string defined_signal() const;
  // The table's value for the defined signal: 1 when every row gives 1
  // (rows shorter than the name list and a "-" there give 1), 0 when every
  // row gives 0, -1 when rows of both kinds are mixed. A table without rows
  // counts as 1.
  int output_polarity() const;
  // True when a row holds more values than the block has names.
  bool has_overlong_row() const;

  // Builds the block's equation in the forest and returns it.
  Bddexpression* bddexpression_convert(Bddexpressionwood* wood);
};

// The function a checked table defines over the manager's variables of its
// names: the disjunction of its rows' cubes, negated when the rows list the
// signal's off-set; the constant 0 for a table without rows. The table must
// neither mix on-set and off-set rows nor hold a row longer than its names.
bdd blif_table_function(bddpp_manager& manager,
                        const class_equation_blif& block);

// The signals that the first pass found, each name in one role only.
struct blif_signal_names {
  std::list<std::string> states;  // latch outputs, in file order
  std::list<std::string> nexts;   // latch inputs, entry i feeds states[i]
  std::set<std::string> inputs;
  std::set<std::string> outputs;
  std::set<std::string> locals;

  // Every name in variable order: states, next states, inputs, outputs,
  // locals.
  std::list<std::string> layout() const;
  bool declares(const std::string& name) const;
  // Position of a latch output in `states`, -1 when it is none.
  int state_index(const std::string& name) const;
  // Builds the tables that let the two questions above find a latch by
  // hash rather than along the lists; call it once the lists are complete.
  void index_latches();

 private:
  std::unordered_map<std::string, int> state_positions_;  // first position of each name
  std::unordered_set<std::string> next_names_;
  bool indexed_ = false;
};

class class_blif_parser {
 public:
  int preparse_ok;
  int trace_level;
  std::fstream* trace_stream;
  FlexLexer* lexer;
  b_autom_dec* declaration;
  b_automaton* automaton;
  int* initial_values;

  class_blif_parser();
  // The scanner and the automaton are the caller's; the automaton has its
  // own copy of the initial values and owns what the declaration held.
  // Frees the declaration, and with it the forest when no automaton took
  // it over.
  ~class_blif_parser();

  // First pass on the named file; always returns 1. On success preparse_ok
  // is 1 and the declaration and the (zeroed) initial values exist; after a
  // reported overlap of roles preparse_ok is 0 and neither is created.
  int preparse(const char* filename);
  // The same from a stream, read to its end.
  int preparse(std::istream& in);
  // Grammar pass: 0 accepted, 1 syntax error, 2 parse stack exhausted.
  int parse(std::fstream& trace, int level);

  // What the first pass declared.
  const blif_signal_names& signals() const { return signal_names; }

  // Steps of the grammar's actions.
  void trace(int law, int alternative, const char* text);
  void latch_declared(const std::string& state, const std::string& value);
  void names_declared(class_equation_blif& block);
  void circuit_complete();

 private:
  blif_signal_names signal_names;
  // What the first pass met that the scanner would read otherwise: the
  // first name that is not one identifier, the first table row word
  // holding a byte other than 0, 1 and "-" (with its line). Refused once
  // the grammar has read the whole text, so that its own syntax errors
  // come first.
  std::string malformed_name;
  std::string malformed_row;
  long malformed_row_line = 0;
  // Ends the process with the message of the malformed name, if any.
  void refuse_malformed_name();

  // The parts that work on the BDD manager and the equation forest.
  void create_declaration();
  void convert_block(class_equation_blif& block);
  void create_automaton();
};

// The current reader, set by the reader's constructor: the grammar's actions
// and its token function reach the reader through it.
extern class_blif_parser* pblif_parser;

// Writes the message and a line break on the error stream and shows it in an
// alert window.
void bliferror(const char* message);

// With level 1, writes "law[,alternative] --> text" and a line break on out
// (the alternative only when it is not 1); any other level writes nothing.
void blif_debuger_law(int law, int alternative, const char* text, int level,
                      std::ostream& out);

#endif
