// Automaton over Boolean state variables whose transitions are folded into
// tables of BDDs the moment they are added.
//
// An FBA keeps no list of transitions. Per state variable i it holds the
// condition under which the variable becomes 0 at the next step
// (`forcage_0[i]`) and the one under which it becomes 1 (`forcage_1[i]`);
// per action a, the condition under which the action is emitted
// (`emissions[a]`). Tables start at constant 0 and only grow.
//
// Variables of the FBA's own manager, in this fixed order (every writer
// relies on it), with n state variables and k inputs:
//   positions 0 .. n-1      "X" + state variable name     current value
//   positions n .. 2n-1     "X" + name + "next"           next value
//   positions 2n .. 2n+k-1  input name                    input
// Actions are not variables. State numbers are binary codes: bit i of a
// number is the value of state variable i.
//
// There is no "stay" default. Where no transition applies in a state (neither
// forcing entry holds), the next value is not fixed by the tables: the writers'
// next-state function, Bdd_simplify3 of forcage_1 against forcage_0, picks
// whatever shortens the expression. A state that must stay where it is needs
// a self-loop. Where two transitions of one state overlap towards different
// targets, both entries hold and the next value is 1.
//
// All names must be distinct: the "X" names, the "next" names and the input
// names share the manager, and the action names become identifiers next to
// them in every writer. The constructor ends the process (status 1) after a
// one-line message when two of them clash.
#ifndef TREKGEN_EXPLICIT_FBA_H
#define TREKGEN_EXPLICIT_FBA_H

#include <list>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "bdd/bddpp.h"
#include "explicit/FSM_input.h"

class FBA;

// Transition between binary-coded states. A negative number denotes no state.
// A transition only serves to be folded (FBA::add_evolution): it points to
// its FBA, which sizes its action conditions, and may be dropped afterwards.
// The action conditions a transition carries: one handle per action of its
// FBA, owned by the transition. Without an FBA there is none. Assignment
// takes the other's count, reallocating when it differs.
class FBA_action_conditions {
 public:
  FBA_action_conditions() = default;
  // owner->get_actions_number() handles copied from source; a null source
  // stands for "emits nothing": every entry constant 0.
  FBA_action_conditions(const FBA* owner, const bdd* source);
  FBA_action_conditions(const FBA_action_conditions& other);
  FBA_action_conditions& operator=(const FBA_action_conditions& other);
  ~FBA_action_conditions() { delete[] array; }

  int size() const { return count; }
  const bdd* data() const { return array; }
  // Entry a; the null handle outside 0..size()-1.
  bdd get(int a) const { return a >= 0 && a < count ? array[a] : bdd(); }

  friend bool operator==(const FBA_action_conditions& x, const FBA_action_conditions& y);

 private:
  bdd* array = nullptr;  // null when there is no owner or no action
  int count = 0;
};

class FBA_real_transition {
 public:
  // No owner, no action condition, states -1, empty guard.
  FBA_real_transition() = default;
  // Copies owner->get_actions_number() handles from cond_actions (a null
  // array stands for "emits nothing": every entry constant 0).
  FBA_real_transition(const FBA* owner, int initial, int final, bdd* cond_actions, bdd cond);

  const FBA* get_owner() const { return owner; }
  int get_initial() const { return initial; }
  int get_final() const { return final; }
  const bdd& get_cond() const { return cond; }
  // Number of action conditions: the owner's action count, 0 without owner.
  int get_cond_actions_number() const { return cond_actions.size(); }
  // Entry a; the null handle outside 0..get_cond_actions_number()-1.
  bdd get_cond_action(int a) const { return cond_actions.get(a); }

  friend bool operator==(const FBA_real_transition& x, const FBA_real_transition& y);
  friend std::ostream& operator<<(std::ostream& os, const FBA_real_transition& t);
  friend class FBA;

 private:
  const FBA* owner = nullptr;
  int initial = -1;
  int final = -1;
  FBA_action_conditions cond_actions;
  bdd cond;
};

// Transition between states given as the sets of the state variables that
// are 1 in them (every other state variable is 0 there).
class FBA_transition {
 public:
  FBA_transition() = default;
  FBA_transition(const FBA* owner, std::set<int> initial, std::set<int> final,
                 bdd* cond_actions, bdd cond);

  const FBA* get_owner() const { return owner; }
  const std::set<int>& get_initial() const { return initial; }
  const std::set<int>& get_final() const { return final; }
  const bdd& get_cond() const { return cond; }
  int get_cond_actions_number() const { return cond_actions.size(); }
  bdd get_cond_action(int a) const { return cond_actions.get(a); }

  friend bool operator==(const FBA_transition& x, const FBA_transition& y);
  friend std::ostream& operator<<(std::ostream& os, const FBA_transition& t);
  friend class FBA;

 private:
  const FBA* owner = nullptr;
  std::set<int> initial;
  std::set<int> final;
  FBA_action_conditions cond_actions;
  bdd cond;
};

bool operator!=(const FBA_real_transition& x, const FBA_real_transition& y);
bool operator!=(const FBA_transition& x, const FBA_transition& y);

// Condition text of f for the Esterel writer: "not tick" for constant 0,
// "tick" for constant 1, else a sum of products with " or ", " and ", "not ".
std::string local_FSM_bddtoexpesterel(bddpp_manager* manager, bdd f, int level);

class FBA {
 public:
  // initially_true: positions (in the order of state_variables) of the state
  // variables that are 1 in the initial state; others are ignored.
  FBA(std::string name, std::set<int>& initially_true, const std::list<FSM_input>& inputs,
      const std::list<std::string>& actions, const std::list<std::string>& state_variables);
  ~FBA();
  FBA(const FBA&) = delete;
  FBA& operator=(const FBA&) = delete;

  // ---- queries -------------------------------------------------------------
  bddpp_manager* get_manager() const { return manager; }
  const std::string& get_name() const { return name; }
  int get_state_variables_number() const { return state_variables_number; }
  // "X" + name of state variable i; "?" with a message outside 0..n-1.
  std::string get_variable(int i) const;
  // 1 when the initial state sets variable i to 0 (to 1); 0 out of range.
  int variable_initialy_false(int i) const;
  int variable_initialy_true(int i) const;
  int get_actions_number() const { return actions_number; }
  std::string get_action(int a) const;
  int get_inputs_number() const { return inputs_number; }
  std::string get_input(int k) const;
  // The manager's next node serial number: node arrays sized by it have an
  // element for every node.
  long get_bdd_nodes_number() const;
  // 2n + inputs.
  int get_bdd_termes_number() const;
  // Sum of products with "+ ", ".", "!"; constants "0" and "1".
  std::string my_bddtoa(bdd f) const;
  // The variable of that name; constant 0 for an unknown name.
  bdd termetobdd(const std::string& name) const;
  // New array (delete[] by the caller) of every variable name in position
  // order; null when the manager has no variable.
  std::string* my_table_bdd_nom_termes() const;

  // The tables and the initial state (read-only). Out of range: a message and
  // the null handle.
  const bdd& get_initial() const { return initial; }
  bdd get_forcage_0(int i) const;
  bdd get_forcage_1(int i) const;
  bdd get_emission(int a) const;

  // ---- maintenance ------------------------------------------------------------
  void bdd_var_reorder();
  void bdd_garbage_collector();

  // ---- folding transitions into the tables ---------------------------------------
  // Each term carries the complete source state and forces every state
  // variable. A transition whose states name no state (negative, or 2^n and
  // more) folds nothing and is reported; so is a guard or action condition
  // that is not a function of this automaton's manager, and an action or input
  // number out of range (that element is skipped). Folding twice changes
  // nothing; the order of folding does not matter.
  void add_evolution(FBA_real_transition t);
  void add_evolution(FBA_transition t);
  // Guard: product of the positive and the negated inputs (input numbers).
  void add_evolution(std::set<int>& initial, std::set<int>& final, std::set<int> actions,
                     std::set<int> positive_inputs, std::set<int> negative_inputs);
  // Emits the action whenever state variable `variable` is 1 after the step
  // and cond holds.
  void add_post_evolution(int variable, int action, bdd cond);
  // Emits the action whenever the step reaches `state` and cond holds.
  void add_Moore_action(int state, int action, bdd cond);

  // ---- node enumeration (net lists) --------------------------------------------
  // Appends to `nodes`, in post-order (then side before else side), the
  // functions of the internal nodes reachable from f that the list does not
  // hold yet; a node reached with both polarities is listed once per polarity.
  void enumeration_bdd(std::list<bdd>& nodes, bdd f) const;
  // Largest i < count with table[i] equivalent to f; -1 for a constant, for
  // count <= 0 or when there is none.
  int internal_enum_numero_associee_bdd(bdd f, bdd* table, int count) const;
  // "0", "1", the variable name for a positive variable, else "wire" + the
  // position of the last equivalent entry ("wire?" when there is none).
  std::string internal_enum_nom_associee_bdd(bdd f, bdd* table, int count) const;

  friend std::ostream& operator<<(std::ostream& os, const FBA& fba);

  // ---- writers (FBA_writers_*.cpp) -----------------------------------------------
  // Each writes only on the given streams and computes every next-state
  // function (Bdd_simplify3 of forcage_1 against forcage_0) once per call.
  // `level` is the sum-of-products strategy of the BDD engine.
  void RAGH_put(std::ostream& os, int level) const;
  void BAC_put(std::ostream& os, int level) const;
  void DOC_put(std::ostream& os, int level) const;
  void LUSTRE_put(std::ostream& os, int level) const;
  // Writes both forcing conditions of every state variable, not their merge.
  void ESTEREL_put(std::ostream& os, int level) const;
  // A complete LaTeX document; every name goes through latex_String_filter.
  void LATEX_put(std::ostream& os, int level) const;
  // C code (globals, reset and step functions) and the header declaring them.
  void c_put(std::ostream& code, std::ostream& header, int level) const;
  // Arduino sketch; an action named in `pulses` calls one function while it
  // holds, every other one calls its _true or _false function at each loop.
  void ino_put_grafcet(std::ostream& os, int level, std::list<std::string>& pulses) const;
  void CSHARP_put(std::ostream& os, int level) const;
  // use_std_logic 0: bit; otherwise std_logic. The grafcet form names its
  // ports after the inputs and actions and updates on the rising edge; the
  // other prefixes them with the name, captures the inputs on the rising edge
  // and updates on the falling edge.
  void VHDL_grafcet_put(std::ostream& os, int use_std_logic, int level) const;
  void VHDL_put(std::ostream& os, int use_std_logic, int level) const;
  // BLIF model: one latch per state variable, one table per next-state
  // function (Bdd_simplify of forcage_1 against forcage_0) and per action.
  // Its end note goes to the standard error stream.
  void BLIF_put(std::ostream& os, int level) const;
  // The same model with the two forcing tables as stored, in a falling and a
  // rising section.
  void FBA_put(std::ostream& os, int level) const;
  // SC6 circuit text: one net per manager variable, three per internal node.
  void SC_put(std::ostream& os, int level) const;

 private:
  // Whether f is a non-null handle of this automaton's manager.
  bool own(const bdd& f) const;
  // Whether a state number names a state of this automaton: 0 .. 2^n - 1.
  bool state_in_range(int number) const;
  // Minterm of a state number over the variables starting at position `first`.
  bdd state_minterm(int number, int first) const;
  // ORs g into forcing entry i (entry of forcage_1 when one is set).
  void force(int i, bool one, const bdd& g);
  // g AND the source state given by `initial` (the variables that are 1), OR-ed
  // into the forcing entries towards the target given by `final`; returned
  // for the emissions.
  bdd fold_between(bdd g, const std::set<int>& initial, const std::set<int>& final);
  // Whether a transition's guard is a function of this automaton; a message
  // when it is not.
  bool own_guard(const bdd& cond) const;
  // ORs (cond_actions[a] AND g) into every emission entry a; an entry past
  // `count` or not of this automaton is skipped with a message.
  void emit_under(const bdd* cond_actions, int count, const bdd& g);
  // The writers' next-state functions, one per state variable: Bdd_simplify3
  // of forcage_1 against forcage_0 (FBA_writers_text.cpp).
  std::vector<bdd> next_state_functions() const;

  std::string name;
  bddpp_manager* manager;  // owned
  int inputs_number;
  FSM_input* inputs;  // inputs_number entries; null when there is none
  int state_variables_number;
  std::string* state_variables;  // n names without prefix; null when n is 0
  bdd initial;                   // null handle when n is 0
  bdd* forcage_0;                // n entries; null when n is 0
  bdd* forcage_1;                // n entries; null when n is 0
  int actions_number;
  std::string* actions;  // m names; null when m is 0
  bdd* emissions;        // m entries; null when m is 0
};

#endif
