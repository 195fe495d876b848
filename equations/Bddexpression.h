// Equations and forests of equations over one BDD manager.
//
// A `Bddexpression` gives one variable (its left member) the value of a
// Boolean function (its right member); an abstract equation has no right
// member and is defined by a text and by dependency sets given explicitly.
// A `Bddexpressionwood` keeps the equations of one manager in a table
// indexed by the order position of their variable, with, per position, the
// users set (positions of the equations that read the variable) and the late
// date, and for the whole forest the set of positions holding an equation and
// the level count of the dates (0 while the dates are not computed).
//
// Conventions shared by every member:
// - positions are variable order positions of the forest's manager;
// - recursive walks are bounded by the covered count (the date propagation
//   by twice that count);
// - messages go to the standard error stream, each line ended by std::endl.
#ifndef TREKGEN_EQUATIONS_BDDEXPRESSION_H
#define TREKGEN_EQUATIONS_BDDEXPRESSION_H

#include "bdd/bddpp.h"

#include <list>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

class Bddexpressionwood;

// ---------------------------------------------------------------------------
// Equation
// ---------------------------------------------------------------------------
class Bddexpression {
 public:
  // ---- fields (read and written directly by the forest and its callers) ----
  Bddexpressionwood* wood = nullptr;  // not owned; null for a free equation
  std::string name;
  bdd variable;                       // left member; null handle when none
  int abstraction = 1;                // 1: defined by ExpDef and explicit sets
  std::string ExpDef;                 // definition text of an abstract equation
  bdd expression;                     // right member; null when abstract
  long W = 1;                         // weight on the critical paths
  std::set<long> dependances;         // positions the right member reads
  long early_date = 0;
  int user_type = 0;                  // caller's tag, see the keep lists

  // ---- construction ----------------------------------------------------------
  Bddexpression();
  explicit Bddexpression(Bddexpressionwood* forest);
  Bddexpression(std::string name, Bddexpressionwood* forest, bdd variable, bdd expression,
                long early, long late);
  Bddexpression(std::string name, Bddexpressionwood* forest, bdd variable, bdd expression,
                long early, long late, int user_type);
  Bddexpression(Bddexpressionwood* forest, bdd variable, bdd expression, long early, long late);
  Bddexpression(std::string name, Bddexpressionwood* forest, bdd variable, bdd expression,
                std::string ExpDef, long early, long late, int user_type);
  Bddexpression(long id, Bddexpressionwood* forest, std::set<long>* readers,
                std::set<long>* reads, long early, long late);
  Bddexpression(long id, Bddexpressionwood* forest, std::set<long>* readers,
                std::set<long>* reads, std::string ExpDef, long early, long late);
  Bddexpression(long id, Bddexpressionwood* forest, std::set<long>& reads, std::string ExpDef,
                long early, long late);
  // Unregistered copy in the source's forest.
  Bddexpression(const Bddexpression& source);
  // Unregistered copy into another forest, handles rebuilt by position.
  Bddexpression(Bddexpressionwood* destination, const Bddexpression& source);
  // Copy from the forest `from` into `to`, registered in `to`.
  Bddexpression(Bddexpressionwood* from, Bddexpressionwood* to, const Bddexpression& source);
  Bddexpression& operator=(const Bddexpression& source);
  ~Bddexpression();

  // ---- right member ------------------------------------------------------------
  // Replace the right member of a registered equation and keep the users sets
  // in step; the three first also walk the critical paths.
  void setBddExp(bdd f);
  void append_or_exp(bdd f);
  void append_and_exp(bdd f);
  void setBddExp(bdd f, long early, long late);
  void append_not_exp();
  // Only for a free equation.
  void setBddExp(bddpp_manager* m, bdd f);
  void setBddVar(bddpp_manager* m, bdd v);

  // ---- other fields -----------------------------------------------------------
  void setExpDef(std::string text);
  std::string getExpDef() const { return ExpDef; }
  void setAbstraction(int v) { abstraction = v; }
  void setW(long w) { W = w; }
  long getW() const { return W; }
  void setUserType(int t) { user_type = t; }
  int getUserType() const { return user_type; }
  void setBddexpressionwood(Bddexpressionwood* f);
  long getLateDate() const;
  void setLateDate(long d);

  // ---- dependency sets -----------------------------------------------------------
  void internal_build_dependances();
  void internal_build_dependances(bddpp_manager* m);
  void build_normal_dependances();
  std::set<long> set_of_index_used_variables() const;
  void add_specific_var_dependance(long p) { dependances.insert(p); }
  std::string my_bddname() const;

  // ---- raghc equation lines (numbers from a table indexed by position) ----
  // Nothing unless the forest has a manager and the variable is one of its
  // covered positions; no line end.
  void put_raghc(std::ostream& os, long* table) const;
  void put_raghc_2_0_4(std::ostream& os, long* table) const;
  void put_raghc_0_3_0(std::ostream& os, long* table, int strategy) const;

  // ---- reports --------------------------------------------------------------------
  std::string debug_in_string() const;

  // Splitting on a variable (causality-loop breaking).
  void Shannon_expand(long v, long& positive, long& negative);

  // ---- writers for the automaton languages ---------------------------------------
  // One equation each, without line end unless said otherwise. An equation
  // whose forest has no manager, or without variable or right member, writes
  // nothing. Names come from the manager; the name lists are searched for the
  // left name. The node-network forms use the mark pass their caller opened.
  void put_basic_doc(std::ostream& os, int strategy) const;
  void put_c(std::ostream& os, const std::string& array, const std::list<std::string>& pointers,
             const std::string& prefix, const std::string& suffix) const;
  // Pulse flags by order position; a position past the end counts as 0.
  void put_ino_grafcet(std::ostream& os, const std::string& array,
                       const std::list<std::string>& actions, const std::string& prefix,
                       const std::string& suffix, const std::vector<int>& pulse_flags) const;
  void put_vhdl(std::ostream& os, const std::string& array,
                const std::list<std::string>& outputs) const;
  void put_blif(std::ostream& os, const std::string& prefix) const;
  void put_systemc(std::ostream& os, int strategy) const;
  void put_latex(std::ostream& os, int strategy) const;
  void put_esterel(std::ostream& os, int strategy) const;

  // ---- further writers -----------------------------------------------------------
  void put_lustre(std::ostream& os, const std::string& array) const;
  void put_lustre_arrayless(std::ostream& os, const std::string& array) const;
  // Sets used[g] = 1 for every node of global id g reachable from the right
  // member and not yet marked (a single variable marks nothing); the vector
  // grows to the manager's Bdd_total_size first.
  void Lustre_writing_node_used(std::vector<int>& used) const;
  void put_lustre_compatibilite(std::ostream& os, int strategy) const;
  void put_c(std::ostream& os, const std::string& array,
             const std::list<std::string>& pointers) const;
  // Indentation: k blanks when k > 0, two when k is 0, none when negative.
  void put_csharp(std::ostream& os, const std::string& array, int indentation) const;
  void put_csharp(std::ostream& os, const std::string& array) const;
  void put_csharp(std::ostream& os, const std::string& array, const std::string& prefix,
                  const std::string& suffix, int indentation) const;
  void put_csharp(std::ostream& os, const std::string& array, const std::string& prefix,
                  const std::string& suffix) const;
  void put_doc(std::ostream& os, const std::string& array) const;
  void put_cat(std::ostream& os, const std::string& array, int strategy) const;
  void put_vhdl_vexa(std::ostream& os, const std::string& array,
                     const std::list<std::string>& outputs) const;
  void put_tree(std::ostream& os) const;

 private:
  friend class Bddexpressionwood;
  // Position of the left variable in the forest's manager; -3 without forest,
  // manager or variable of that manager.
  long own_position() const;
  void replace_right_member(bdd f);
  // The fields that every copy and assignment takes as they are; the
  // dependencies left out where the copy makes them again.
  void copy_plain_fields(const Bddexpression& source, bool with_dependances = true);
  // Shared body of the copies; `from` is the manager of the source's handles.
  void copy_from(Bddexpressionwood* destination, const Bddexpression& source,
                 bddpp_manager* from);
};

bool operator==(const Bddexpression& x, const Bddexpression& y);
bool operator!=(const Bddexpression& x, const Bddexpression& y);
std::ostream& operator<<(std::ostream& os, const Bddexpression& e);

// ---------------------------------------------------------------------------
// Forest
// ---------------------------------------------------------------------------
class Bddexpressionwood {
 public:
  // ---- fields --------------------------------------------------------------
  int shared_manager = 0;            // 0: the forest owns and deletes its manager
  bddpp_manager* manager = nullptr;
  std::set<long> exp_ids;            // positions holding an equation
  long nb_vars = 0;                  // covered count
  long array_length = 1;             // power of two, at most 2^29
  std::vector<Bddexpression*> exp_table;   // array_length entries
  std::vector<std::set<long>> users;        // users set of each position
  std::vector<long> late_dates;             // late date of each position
  long nb_level = 0;                 // 0: dates not computed

  // ---- construction ------------------------------------------------------------
  Bddexpressionwood();
  explicit Bddexpressionwood(bddpp_manager* m);
  explicit Bddexpressionwood(Bddexpressionwood* source);
  Bddexpressionwood(const Bddexpressionwood& source);
  Bddexpressionwood& operator=(const Bddexpressionwood& source);
  ~Bddexpressionwood();

  // ---- array upkeep and variables --------------------------------------------------
  void update_bdd_vars();
  void update_bdd_vars(long inserted);
  bdd New_var_last(const std::string& name);
  long Index_new_var_last(const std::string& name);
  bdd New_var_before_by_bdd(bdd v, const std::string& name);
  bdd New_var_before_by_index(long p, const std::string& name);
  bdd New_var_after_by_bdd(bdd v, const std::string& name);
  bdd New_var_after_by_index(long p, const std::string& name);

  // ---- registration and look-ups ------------------------------------------------------
  void learn_expression(Bddexpression* e);
  void learn_abstract_expression(Bddexpression* e, std::set<long>* readers);
  Bddexpression* exp(int n);
  Bddexpression* exp_by_index(long p);
  Bddexpression* exp_by_bdd(bdd v);
  Bddexpression* exp_by_bddname(const std::string& name);
  Bddexpression* exp_by_name(const std::string& name);
  long Index_exp_by_name(const std::string& name);
  std::string Name_exp_by_index(long p);
  std::string Name_exp_by_bdd(bdd v);
  std::string Bddname_exp_by_index(long p);
  std::string Bddname_exp_by_bdd(bdd v);
  long exp_number() const { return static_cast<long>(exp_ids.size()); }
  long Nb_bdd_vars() const { return nb_vars; }
  long Nb_level() const { return nb_level; }
  Bddexpression** Exp_table() { return exp_table.data(); }

  // ---- removal ----------------------------------------------------------------
  void forget_expression_by_bddid(long p);
  void absolute_forget_expression_by_bddid(long p);
  void clean(std::set<long>& keep);
  void clean(std::list<long>& keep);

  // ---- dependencies and the rest ---------------------------------------------------
  void internal_global_build_dependances();
  std::set<long> Set_of_index_used_variables();
  void update_nb_level(long v) { nb_level = v; }
  void append_not_expression(long p);
  void delete_prefixe_names(const std::string& prefix);

  // ---- dates and orders -------------------------------------------------------
  long compute_dates();
  long compute_dates(std::list<long>& positions);
  void early_propagation(long position, long date);
  void late_propagation(long position, long date);
  std::list<long> loop_detection();
  std::list<long> earliest_sort() const;
  std::list<long> latest_sort() const;

  // ---- causality-loop breaking -------------------------------------------------
  std::set<long> loop_breaking(std::set<long> candidates, int& status);

  // ---- inclusion of another forest ------------------------------------------------
  // Copies every equation of the source under new names: each name followed
  // by the suffix, or looked up in the map (an empty or missing entry keeps
  // the name; the map gains the missing entries).
  void Include_wood_instance(Bddexpressionwood& source, const std::string& suffix);
  void Include_wood_instance(Bddexpressionwood& source,
                             std::map<std::string, std::string>* renaming);

  // ---- writers for the automaton languages ------------------------------------------
  // Every equation of earliest_sort() through its equation writer, with the
  // separator of the language also after an equation that writes nothing.
  // The node-network writers (C, Arduino, VHDL, BLIF) write nothing without
  // a manager and open one mark pass, so a shared node is written once.
  void Put_basic_doc(std::ostream& os, int strategy) const;
  void Put_c(std::ostream& os, const std::string& array, const std::list<std::string>& pointers,
             const std::string& prefix, const std::string& suffix) const;
  void Put_ino_grafcet(std::ostream& os, const std::string& array,
                       const std::list<std::string>& actions, const std::string& prefix,
                       const std::string& suffix, const std::vector<int>& pulse_flags) const;
  // The clocked process, then the node statements and assignments. Every node
  // element that a statement reads and no input line assigns is assigned
  // after "-- actualisation": from its equation's root, else from the signal
  // of the variable's name.
  void Put_vhdl(std::ostream& os, const std::string& array, const std::list<std::string>& inputs,
                const std::list<std::string>& outputs, const std::list<std::string>& reset_lines,
                const std::list<std::string>& update_lines) const;
  void Put_blif(std::ostream& os, const std::string& prefix) const;
  // Only the equations whose mask entry (by position) is 1; a position past
  // the end of the mask counts as 0. Every position of the order leaves a line.
  void Put_blif(std::ostream& os, const std::string& prefix, const std::vector<int>& mask) const;
  void Put_systemc(std::ostream& os, int strategy) const;
  void Put_latex(std::ostream& os, int strategy) const;
  void Put_esterel(std::ostream& os, int strategy) const;

  // ---- further writers ------------------------------------------------------------
  void Put_lustre(std::ostream& os, const std::string& array) const;
  void Put_lustre_arrayless(std::ostream& os, const std::string& array) const;
  // Entries 0 .. n - 1 set to 0 (the vector grows to n and to the manager's
  // Bdd_total_size), then one mark pass marks the nodes the Lustre node
  // networks of the order use. The marks stay set.
  void Lustre_writing_node_used(long n, std::vector<int>& used) const;
  void Put_c(std::ostream& os, const std::string& array,
             const std::list<std::string>& pointers) const;
  void Put_csharp(std::ostream& os, const std::string& array, int indentation) const;
  void Put_csharp(std::ostream& os, const std::string& array) const;
  void Put_csharp(std::ostream& os, const std::string& array, const std::string& prefix,
                  const std::string& suffix, int indentation) const;
  void Put_csharp(std::ostream& os, const std::string& array, const std::string& prefix,
                  const std::string& suffix) const;
  void Put_doc(std::ostream& os, const std::string& array) const;
  void Put_cat(std::ostream& os, const std::string& array, int strategy) const;
  // The process latches inputs and registers; the outputs and the node
  // array's variable elements are assigned after "-- actualisation".
  void Put_vhdl_vexa(std::ostream& os, const std::string& array,
                     const std::list<std::string>& inputs, const std::list<std::string>& outputs,
                     const std::list<std::string>& reset_lines,
                     const std::list<std::string>& update_lines) const;

  // ---- reports ----------------------------------------------------------------
  void stat(std::ostream& os) const;
  void coherence_dependances_check(std::ostream& os) const;

  // ---- raghc and ragha texts ----------------------------------------------------
  // By ascending position, not in the equation order. The table gives each
  // covered position its number; -1 (raghc) or a negative entry (ragha)
  // leaves the equation out. The ragha writers only read: a cycle is cut
  // with its warning.
  void Put_raghc(std::ostream& os, long* table, int comments) const;
  void Put_raghc_2_0_4(std::ostream& os, long* table, int comments) const;
  void Put_raghc_0_3_0(std::ostream& os, long* table, int strategy, int comments) const;
  void Put_ragha(std::ostream& os, long* table, const std::set<long>& visible, int unused,
                 std::string base);
  void Put_ragha(std::ostream& os, long* table, const std::set<long>& visible, int unused);

  // ---- critical paths, closures, dependency tree -----------------------------------
  long down_critical_path(long position, long depth, long w);
  long up_critical_path(long position, long depth, long w);
  void useless_local(long position);
  std::set<long> down_dependances(long position, long depth, std::set<long>& accumulated);
  std::set<long> up_dependances(long position, long depth, std::set<long>& accumulated);
  void stat_early_dep(std::ostream& os, long position);
  void internal_stat_early_dep(std::ostream& os, long position, int indent,
                               std::list<long>* visited);

  // ---- simplifications -----------------------------------------------------------
  void constants_propagation(std::list<int>& keep);
  void constants_propagation();
  int global_tautology();
  void reduce_expressions(bdd care, std::list<int>& keep);
  void reduce_expressions(bdd care);
  void reduce_expressions_when_var_forgotten_by_exist_op(long v);
  void reduce_expressions_when_var_forgotten_by_forall_op(long v);
  bdd reduce_proposition_by_assertion();
  long reduce_proposition_by_variable();
  void suppress_locals(std::list<int>& keep);
  void suppress_locals();
  void suppress_wires(std::list<int>& keep);
  void suppress_wires();
  void suppress_local(long v);

 private:
  friend class Bddexpression;
  bool holds(long p) const {
    return p >= 0 && p < nb_vars && exp_table[static_cast<std::size_t>(p)] != nullptr;
  }
  Bddexpression* at(long p) const { return exp_table[static_cast<std::size_t>(p)]; }
  // Variables of the manager (0 without one): past the covered count, the
  // arrays have to grow (update_bdd_vars).
  long Manager_variables() const { return manager ? manager->variables_number : 0; }
  std::set<long>& users_of(long p) { return users[static_cast<std::size_t>(p)]; }
  long& late_of(long p) { return late_dates[static_cast<std::size_t>(p)]; }
  long late_of(long p) const { return late_dates[static_cast<std::size_t>(p)]; }

  void release_content();
  void copy_content(const Bddexpressionwood& source);
  void resize_arrays(long length);
  void grow_length_to(long count);
  bdd insert_variable(const bdd& v, long s, bool after, const std::string& name);
  void register_equation(Bddexpression* e, std::set<long>* readers);
  void remove_equation(long p, bool clean_users);
  void dates_step(long p, const char* message);
  std::list<long> sort_by(bool early) const;

  // Critical paths: memoised on acyclic parts, the plain walk elsewhere.
  long down_critical_walk(long position, long depth, long w);
  long up_critical_walk(long position, long depth, long w, bool inline_on_cycle);
  bool down_memo(long position, long depth, long& best);
  bool up_memo(long position, long depth, long& best);
  // The critical-path walks of the right-member setters, whose results
  // nobody reads: the same bound, but a cycle is cut with a warning instead
  // of being inlined, so that a setter never ends the process.
  void walk_after_replacement(long position, const std::set<long>& reads);
  void down_dep_into(long position, long depth, std::set<long>& result);
  void up_dep_into(long position, long depth, std::set<long>& result);

  // Body of both ragha writers; base null for the overload without name.
  void ragha_text(std::ostream& os, long* table, const std::set<long>& visible,
                  const std::string* base);

  // Inlining of an equation into its readers.
  void compose_into(Bddexpression* reader, const Bddexpression* local);
  void inline_into_readers(long v, bool rebuild);
  bool inlinable(long v);
  void drop_inlined(long v);
  void clean_users_sets();
  void self_dependance_report(long v);
  void restrict_all(int mode, const bdd& by);
  // The positions an equation uses (set_of_index_used_variables), ascending.
  void used_variables(const Bddexpression* e, std::vector<long>& run) const;

  // Inclusion; exactly one of suffix and renaming is given.
  void include_instance(Bddexpressionwood& source, const std::string* suffix,
                        std::map<std::string, std::string>* renaming);
};

std::ostream& operator<<(std::ostream& os, const Bddexpressionwood& forest);

long PERT(Bddexpressionwood* forest);
void affiche_level(long n, bddpp_manager* manager, long* values);

// Older date computation over an array of equations of one manager: the level
// count, or -1 after reporting a causality cycle on the standard output.
long PERT_original_version(long count, Bddexpression** equations);
long PERT_original_version(long count, Bddexpression* equations);
int learn_upstream_dependance(long n, long* early, Bddexpression& e, int* overflow);
int learn_downstream_dependance(long n, long* late, Bddexpression& e, int* overflow);
long normalise_min_min(long n, long* a, long* b);
// The table's entries at the positions of s, as a set.
std::set<long> set_reencoding(const std::set<long>& s, long* table);

#endif  // TREKGEN_EQUATIONS_BDDEXPRESSION_H
