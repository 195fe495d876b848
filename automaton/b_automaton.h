// The Boolean register automaton.
//
// Every signal of an automaton is a variable of one BDD manager, and every
// equation a `Bddexpression` of one forest that the automaton owns. The
// variables are created in a fixed layout, so that a variable's order
// position tells its role (N state variables, I inputs, O outputs, L
// locals):
//
//   0 .. N-1                 state variables (register outputs)
//   N .. 2N-1                next-state variables; state i is fed by N+i
//   2N .. 2N+I-1             inputs
//   2N+I .. 2N+I+O-1         outputs
//   2N+I+O .. 2N+I+O+L-1     locals
//
// The layout holds only when the five name lists are pairwise disjoint and
// free of repeats: a name that already names a variable yields that
// variable, which shifts every later position.
//
// The next-state and output equations carry the user type 1, which the
// forest's simplifications use to keep them.
#ifndef TREKGEN_AUTOMATON_B_AUTOMATON_H
#define TREKGEN_AUTOMATON_B_AUTOMATON_H

#include <cstdint>
#include <cstring>
#include <fstream>
#include <list>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "bdd/bddpp.h"
#include "equations/Bddexpression.h"

// The first stage of an automaton: the names of the five kinds of signals,
// and a new manager and forest with one variable per name in the layout
// above. It owns them until an automaton is built from it; from then on it
// holds only copies of pointers that the automaton owns.
class b_autom_dec {
 public:
  std::string* state_vars;       // N names, null when N = 0
  std::string* next_state_vars;  // entry i feeds state_vars[i]
  std::string* inputs;
  std::string* outputs;
  std::string* locals;
  int state_vars_number;
  int inputs_number;
  int outputs_number;
  int locals_number;
  Bddexpressionwood* wood;  // over a manager of its own

  // State and next-state lists of different lengths end the process with
  // status 1 after a message.
  b_autom_dec(std::list<std::string>& state, std::list<std::string>& next,
              std::list<std::string>& inputs, std::list<std::string>& outputs,
              std::list<std::string>& locals);
  // Inputs, outputs and locals in ascending byte order of their names.
  b_autom_dec(std::list<std::string>& state, std::list<std::string>& next,
              std::set<std::string>& inputs, std::set<std::string>& outputs,
              std::set<std::string>& locals);
  // Releases the arrays and the forest (with its manager) unless an
  // automaton has taken them over.
  ~b_autom_dec();
  b_autom_dec(const b_autom_dec&) = delete;
  b_autom_dec& operator=(const b_autom_dec&) = delete;

  // A new local after all existing variables; a name that already names a
  // variable changes nothing.
  void add_ident(const std::string& name);

  bddpp_manager* manager_associe();
  Bddexpressionwood* wood_associee();
  // Position of f's top variable.
  long ident_associe(bdd f);
  // Position of the named variable, -1 when unknown.
  long ident_associe(const std::string& name);
  // The named variable; the constant 0 when unknown.
  bdd bdd_ident_associe(const std::string& name);
  std::string nom_ident_associe(bdd f);

 private:
  friend class b_automaton;
  // False once an automaton owns the arrays and the forest.
  bool owns_parts;
  void build(std::list<std::string>& state, std::list<std::string>& next,
             const char* form);
  template <class Names>
  void take_ports(Names& inputs_names, Names& outputs_names,
                  Names& locals_names);
};

// One wire of a composition: output `source_output` of sub-automaton
// `source_automaton` feeds input `target_input` of sub-automaton
// `target_automaton`; -1 when unset.
class b_automaton_connector {
 public:
  int source_automaton;
  int source_output;
  int target_automaton;
  int target_input;

  b_automaton_connector();
  b_automaton_connector(int source_automaton, int source_output,
                        int target_automaton, int target_input);
  b_automaton_connector(const b_automaton_connector&) = default;
  b_automaton_connector& operator=(b_automaton_connector& other);
};

// "source:output --> target:input" and an end of line.
std::ostream& operator<<(std::ostream& out,
                         const b_automaton_connector& connector);

class b_automaton;

// What a clock step decides before all of its inputs are known: the
// values that evaluation_etat_suivant gives on an array (typically a state
// with its inputs undetermined), which it gives as well on every array that
// agrees with that one wherever that one is 0 or 1, since a value decided on
// fewer entries stays decided on more. A step from such a refined array
// then evaluates only the equations left undetermined here.
class b_automaton_step_base {
 private:
  friend class b_automaton;
  const b_automaton* automaton = nullptr;
  unsigned long generation = 0;  // of the order the values follow
  std::vector<int> prepared;     // the array prepared on
  std::vector<long> determined;  // its positions that are not 2
  std::vector<int> decided;      // per place in the order: 0, 1, or 2 open
  std::vector<long> lefts;       // per place: the left member's position, -1 none
  std::vector<long> order;       // the order prepared with
  bool fixed = false;            // the caller answers for the forest (prepare_step)
  std::vector<long> stored;      // in order, the left members that lie in the array
  std::vector<int> stored_decided;  // and the values their places decided
  bool closed = false;           // every equation left open has such a place
  // For a step whose caller knows every equation left open: per position,
  // the value decided at a stored left member and 2 elsewhere; whether a
  // position is a stored left member; the stored left members left open,
  // in order. Only when no left member is stored twice.
  std::vector<int> settled;
  std::vector<int> is_left;
  std::vector<long> open_lefts;
  std::vector<int> open_left;  // per position: all ones at an open left member, else 0
  bool settled_once = false;
};

// What a split decided under each of its conditions (see
// b_automaton::input_conditions): for every position, 0 or 1 where it
// decided an equation's variable, 2 elsewhere; for a condition appended
// with its literals (has_literals), also the literals' values at their own
// positions. Packed two bits a position, in blocks, so that a long split
// never moves what it holds.
class b_automaton_decided {
 public:
  // The values under condition number `condition`, one byte per position
  // for `count` positions; false, with `out` untouched, when they are not
  // held for that count.
  bool values(std::size_t condition, long count, char* out) const;
  // The same values packed, four positions a byte (position p in bits
  // 2 (p mod 4) and up): null when they are not held for that count.
  const unsigned char* packed(std::size_t condition, long count) const;
  // Bytes held.
  std::size_t size() const;
  std::size_t conditions() const { return conditions_; }
  void clear();
  // Appends one condition of `count` positions: those in `set` take their
  // entry of `values` (2 where it has none), the others 2; all 2 with
  // `none`. The first condition sets the count; later ones keep it.
  void append(std::size_t count, const std::vector<int>& values, const std::vector<long>& set,
              bool none);
  // The same for the positions whose two bits are set in `mask`, packed as
  // the values are (see packed_mask): a split whose every condition decides
  // the same positions packs its values four at a time.
  void append(std::size_t count, const std::vector<int>& values,
              const std::vector<unsigned char>& mask);
  // The same, where `values` also holds the literals of the condition
  // itself, at the positions of `literals`, which `mask` holds too: they
  // are kept with its values, for for_each_literal. All the conditions of
  // one set keep their literals on the same mask: one that gives another
  // keeps none.
  void append(std::size_t count, const std::vector<int>& values,
              const std::vector<unsigned char>& mask, const std::vector<unsigned char>& literals);
  // The mask of `positions` over `count` positions, for the appends above;
  // positions outside 0..count-1 are left out.
  static std::vector<unsigned char> packed_mask(std::size_t count,
                                                const std::vector<long>& positions);
  // Whether condition number `condition` was appended with its literals.
  bool has_literals(std::size_t condition) const
  {
    return condition < conditions_ &&
           (with_literals_[condition / 64] >> (condition % 64) & 1) != 0;
  }
  // Calls literal(position, positive) for each literal kept with condition
  // number `condition`, in position order: the cube of the condition,
  // without its nodes. False, calling nothing, when its literals are not
  // kept for that count.
  template <class Literal>
  bool for_each_literal(std::size_t condition, long count, Literal literal) const
  {
    const unsigned char* bytes = has_literals(condition) ? packed(condition, count) : nullptr;
    if (!bytes)
      return false;
    // The two bits of a literal's position are 00 or 01, of an open one
    // 10: a literal's high bit, moved onto its low one, is clear. Eight
    // bytes at a time, the mask's empty words skipped.
    const std::size_t n = literal_mask_.size();
    const auto take = [&literal](std::uint64_t mask, std::uint64_t v, std::size_t b) {
      std::uint64_t kept = mask & ~(v >> 1) & 0x5555555555555555ull;
      while (kept) {
        const unsigned bit = static_cast<unsigned>(__builtin_ctzll(kept));
        literal(static_cast<long>(4 * b + bit / 2), ((v >> bit) & 1u) != 0);
        kept &= kept - 1;
      }
    };
    std::size_t b = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    for (; b + 8 <= n; b += 8) {
      std::uint64_t mask, v;
      std::memcpy(&mask, literal_mask_.data() + b, 8);
      if (!mask)
        continue;
      std::memcpy(&v, bytes + b, 8);
      take(mask, v, b);
    }
#endif
    for (; b < n; ++b)
      take(literal_mask_[b], bytes[b], b);
    return true;
  }

 private:
  // The bytes of one more condition, all open.
  unsigned char* next_condition();
  // Sets the positions per condition, and the bytes and block they take.
  void set_count(std::size_t count);

  // Gives a whole block back to the engine's pages.
  struct pages_release {
    void operator()(unsigned char* block) const;
  };
  std::size_t count_ = 0;       // positions per condition
  std::size_t stride_ = 0;      // bytes per condition
  std::size_t per_block_ = 1;   // conditions per block
  std::size_t conditions_ = 0;
  // The first block grows with what it holds; the next ones are taken
  // whole, from the engine's large pages.
  std::string first_;
  std::vector<std::unique_ptr<unsigned char[], pages_release>> blocks_;
  // The positions of the literals kept, and per condition whether it kept
  // its own (a bit each).
  std::vector<unsigned char> literal_mask_;
  std::vector<std::uint64_t> with_literals_;
};

class b_automaton {
 public:
  std::string* state_vars;
  std::string* next_state_vars;
  std::string* inputs;
  std::string* outputs;
  std::string* locals;
  int state_vars_number;
  int inputs_number;
  int outputs_number;
  int locals_number;
  int levels_number;        // date levels found by sort(); 0 until then
  Bddexpressionwood* wood;  // owned, and through it the manager
  int* initial_values;      // N entries: 0, 1, or 2 for unknown
  bdd assertion;
  bdd invariant;

  // ---- life cycle ----------------------------------------------------------
  // Takes over the declaration's arrays and forest; `init` (N values) is
  // copied.
  b_automaton(b_autom_dec* dec, int* init, bdd assertion, bdd invariant);
  // Synchronous composition of k automata (prefixes name their registers
  // and locals; connectors wire outputs to inputs). A connector that names
  // no existing sub-automaton, output or input is reported on the error
  // stream and left out. Two composed variables of one name (a shared input
  // that is also a shared output, a prefixed name equal to a plain one) end
  // the process with status 1 after a message naming the name.
  b_automaton(int k, b_automaton** automata, std::string* prefixes,
              int connector_count, b_automaton_connector* connectors);
  // Always deletes the manager, whatever the shared-manager flag says.
  ~b_automaton();
  b_automaton(const b_automaton&) = delete;
  b_automaton& operator=(const b_automaton&) = delete;

  void set_common_bdd_manager(int flag);
  // User type 1 on every existing next-state and output equation.
  void keep_outputs_registers_equations();

  // ---- counts and parts ------------------------------------------------------
  int nb_state_vars();
  int nb_inputs();
  int nb_outputs();
  int nb_locals();
  int nb_equ_def() const;
  Bddexpression* equ_def(int i);
  bddpp_manager* manager_associe();
  Bddexpressionwood* wood_associee();

  // ---- names -------------------------------------------------------------------
  // "?" and a message on the error stream outside the range.
  std::string nom_state_var(int i);
  std::string nom_next_state_var(int i);
  std::string nom_input(int i);
  std::string nom_output(int i);
  std::string nom_local(int i);
  // Only the name array changes, not the variable's name in the manager.
  void change_nom_input(int i, const std::string& name);
  void change_nom_output(int i, const std::string& name);
  // First position with that name, -1 when none.
  int num_input(const std::string& name);
  int num_output(const std::string& name);
  int num_local(const std::string& name);
  // Copies of the names of one kind, in position order.
  std::list<std::string> state_vars_list();
  std::list<std::string> next_state_vars_list();
  std::list<std::string> inputs_list();
  std::list<std::string> outputs_list();
  std::list<std::string> locals_list();

  // ---- variables through the manager ------------------------------------------------
  long ident_associe(bdd f);
  long ident_associe(const std::string& name);
  bdd bdd_ident_associe(const std::string& name);
  std::string nom_ident_associe(bdd f);
  std::string nom_associe(long index);
  // A copy of the right member of the named variable's equation; the null
  // handle when the variable has none.
  bdd bdd_exp_ident_associe(const std::string& name);

  // ---- text of functions -------------------------------------------------------------
  std::string bddtoString(bdd f, int level);
  std::ostream& putbdd(bdd f, std::ostream& out, int level);

  // ---- changes -------------------------------------------------------------------
  void reverse_output(int i);
  void change_assertion(const std::string& text);

  // ---- initial state --------------------------------------------------------------
  bdd bdd_etat_init();
  // Initial values at the state positions, 2 up to the forest's variable
  // count, which is returned.
  long etat_init(int* values);
  int valeur_initiale_state_var(int i);
  // The assertion's value on a value array: 0, 1, or 2 when it depends on
  // undetermined variables; 1 when there is no assertion (null handle).
  int verifie_assertion(int* values);

  // ---- ordering and transfer ------------------------------------------------------
  // Computes the dates; returns the positions caught in a causality loop.
  std::list<long> sort();
  // f rebuilt in `target`, variable k becoming target's variable map[k].
  bdd bdd_isomorphe(bddpp_manager* target, bdd f, int* map);

  // ---- evaluation ---------------------------------------------------------------
  // One clock step on value arrays; 1 when every equation is determined.
  int evaluation_etat_suivant(int* values, int report, int* result);
  // Prepares `base` on `values` (see b_automaton_step_base). With
  // `forest_fixed`, the caller answers for the forest from now until its
  // last step from `base`: no equation, variable or date changes (no sort,
  // no cleaning, no write into the table or an equation), so the steps take
  // the order `base` was prepared with as it is, without comparing it with
  // the forest at every step. Without it, every step checks the order.
  void prepare_step(const int* values, b_automaton_step_base& base, bool forest_fixed = false);
  // The step above, with the same result array, return value and report,
  // reading from `base` what it decided when `values` refines the array it
  // was prepared on and the equations and their order are still those it
  // was prepared with; otherwise every equation is evaluated.
  int evaluation_etat_suivant(const b_automaton_step_base& base, int* values, int report,
                              int* result);
  // The same, where `known` (one byte per position, or null) gives the
  // value that the caller knows an equation takes on `values`: an equation
  // whose variable's byte is 0 or 1 is given that value without being
  // evaluated. Read only when the base holds and `values` leaves every
  // equation's variable at 2. What a split decided under a completed input
  // condition of a state is known this way for the step from the state and
  // the condition, when the forest sorts without a causality loop
  // (input_conditions above).
  int evaluation_etat_suivant(const b_automaton_step_base& base, const char* known,
                              int* values, int report, int* result);
  // The same, where what the caller knows is what `decided` holds for
  // condition number `condition` (nothing when it holds nothing for it), read
  // where the step needs it.
  int evaluation_etat_suivant(const b_automaton_step_base& base,
                              const b_automaton_decided& decided, std::size_t condition,
                              int* values, int report, int* result);
  // One clock step on a point; returns the next-state cube and stores the
  // output cube. Next-state and output equations keep their literals even
  // when other equations read them.
  bdd evaluation_etat_suivant(bdd& point, int unused, bdd* outputs);
  // Every behaviour from a state; returns the number of cases written.
  // Needs the dates of sort(). The conditions are pairwise disjoint cubes
  // that cover 1, over the inputs (and any state variable the state leaves
  // free): under a complete state there are at most 2^I cases, and the
  // caller sizes the three arrays for them.
  int evaluation_etats_suivants(bdd& state, bdd* conditions, bdd* next_states,
                                bdd* output_cubes);
  // Input conditions under which every equation is determined.
  std::list<bdd> old_sensibilite_entrees(bdd state);
  // The same split, traced the same way, that stops at the first condition
  // whose split makes no progress (a causality loop): it then returns
  // false with the diagnostic of that condition, and `conditions` holds
  // the conditions completed, the one that stopped and those still
  // waiting. True, with an empty diagnostic, when every condition
  // completed.
  bool input_conditions(bdd state, std::list<bdd>& conditions, std::string& diagnostic);
  // The same split, which also gives the values each condition completed
  // with: 0 or 1 where the split decided an equation's variable, 2
  // elsewhere, and all 2 for a condition that completed nothing; `decided`
  // holds nothing when those of one split pass 16 MB.
  bool input_conditions(bdd state, std::list<bdd>& conditions, std::string& diagnostic,
                        b_automaton_decided& decided);
  std::list<bdd> sensibilite_entrees(bdd state, long index);

  // ---- cleaning and loop breaking ------------------------------------------------
  // Breaks causality loops by splitting on inputs; the variables it creates
  // extend the locals. 1 when no loop is left.
  int make_sortable(int verbose, int dump, std::fstream& trace);
  // Deletes the equations that no output needs and returns the marking
  // (new[], one entry per variable; null without variables). A needed state
  // variable also makes its next-state variable needed, so that a needed
  // register keeps its transition. Every reported equation is deleted,
  // except those of a loop of useless equations that read each other.
  int* useless_clean();
  // Next-state variables, outputs and locals without an equation.
  std::list<std::string> identify_undef_variables();
  // Quantify every input out of every right member. Register and output
  // equations that become constant stay (their value is still substituted
  // into their readers); locals that do are substituted and deleted.
  void forget_exist_inputs();
  void forget_forall_inputs();
  void export_awaited_inputs();

  // ---- writers -------------------------------------------------------------------
  // Each writes the frame of its language and hands the equations to one
  // forest writer, which takes them in the order of their dates: call sort()
  // first, or the equations come out misordered or not at all.
  void BLIF_put(std::ostream& out, int unused, const std::string& model) const;
  void BLIF_restrict_put(std::ostream& out, int unused, const std::string& model,
                         int* keep) const;
  void LUSTRE_put(std::ostream& out, int strategy, const std::string& model);
  void DOC_put(std::ostream& out, int strategy, const std::string& model);
  void RAGH_put(std::ostream& out, int strategy, const std::string& model);
  void BAC_put(std::ostream& out, int unused, const std::string& model);
  void SYSTEMC_put(std::ostream& code, std::ostream& header, int strategy,
                   const std::string& model);
  void LATEX_put(std::ostream& out, int strategy, const std::string& model);
  void ESTEREL_put(std::ostream& out, int strategy, const std::string& model);
  void C_put(std::ostream& code, std::ostream& header, int unused,
             const std::string& model);
  void INO_put_grafcet(std::ostream& out, int unused, const std::string& model,
                       std::list<std::string>& pulse_outputs);
  void CSHARP_put(std::ostream& out, int unused, const std::string& model);
  void VHDL_put(std::ostream& out, int std_logic, const std::string& model);

 private:
  // The step from a fixed, closed base when the caller knows every
  // equation the base left open, written into `result` (apart from
  // `values`): false, with `result` unspecified, when it does not apply.
  template <class Known>
  bool complete_step(const b_automaton_step_base& base, Known known, const int* values,
                     int* result);
  // Whether such a step applies to `values` from `base`.
  bool completes_on(const b_automaton_step_base& base, const int* values);
  // A step's end: the state variables take the next state's values.
  void take_next_state(int* result);
  // The same, where `packed` gives a value (or 2) at every position, four
  // positions a byte as b_automaton_decided packs them.
  bool complete_step_packed(const b_automaton_step_base& base, const unsigned char* packed,
                            const int* values, int* result);
  // The split behind both input_conditions; the arrays only with `keep`.
  bool input_conditions(bdd state, std::list<bdd>& conditions, std::string& diagnostic,
                        b_automaton_decided& decided, bool keep);
};

// Readable text: declarations, initial values, equations, assertion and
// invariant.
std::ostream& operator<<(std::ostream& out, b_automaton& automaton);

// Merge and equivalence observer, built on the composition. The observer
// carries the assertion 1 and the invariant 0, like an automaton read from
// BLIF, so that it constrains nothing: the assertion of an observed
// composition is the conjunction of the observed automata's.
b_automaton* merge(b_automaton* a, b_automaton* b);
b_automaton* equiv_observer(std::list<std::string>& outputs1,
                            std::list<std::string>& outputs2,
                            int* connector_count,
                            b_automaton_connector** connectors);
b_automaton* observateur_equivalence(b_automaton* a, b_automaton* b);

// The marking step of useless_clean: 1 when it marked at least one variable
// that the equation at `index` reads directly.
int internal_use_detection(Bddexpressionwood* wood, int* used, int index);

#endif
