// FBA writers of net lists: BLIF, the FBA text form with its falling and
// rising sections, and the SC6 circuit text.
#include <functional>
#include <iostream>
#include <unordered_map>

#include "explicit/FBA.h"
#include "explicit/FBA_node_key.h"
#include "utilities/list_set.h"

namespace {

// One ".names" block: the columns are the variables f depends on, in
// position order, and one row per cube; a constant is a lone "0" or "1" row.
void put_table(bddpp_manager* m, std::ostream& os, const bdd& f, const std::string& out,
               int level, std::vector<int>& present, std::vector<int>& literals) {
  // present gets one flag per manager variable, marking the variables f depends on. The caller
  // sizes both vectors to variables_number and reuses them across calls.
  m->Present_variables(f, present.data());
  std::list<bdd> cubes;
  m->Bdd_sop(f, cubes, level);
  os << ".names  ";
  bool any = false;
  // The column header lists the variables f depends on in index order, then the output; each row
  // below uses the same column order.
  for (std::size_t p = 0; p < present.size(); ++p)
    if (present[p]) {
      os << m->Name_var_by_index(static_cast<long>(p)) << " ";
      any = true;
    }
  os << out << "\n";
  // When f depends on no variable it is constant, and a single row of "0" or "1" stands for the
  // whole table.
  if (!any) {
    os << (m->Bdd_is_tautology(f, 0) ? "0" : "1") << "\n";
    return;
  }
  // Each cube becomes one row: 1 for a positive literal, 0 for a negated one, '-' for a variable
  // the cube lacks, then " 1". Example: over columns a b c, the cube "a and not c" gives "1-0 1".
  for (const bdd& cube : cubes) {
    m->Bdd_to_literals(cube, literals.data());
    for (std::size_t p = 0; p < present.size(); ++p)
      if (present[p]) os << (literals[p] == 1 ? '1' : literals[p] == 0 ? '0' : '-');
    os << " 1\n";
  }
}

// Model, ports and latches, shared by both BLIF-like texts.
void put_blif_head(std::ostream& os, const std::string& name, const FSM_input* inputs,
                   int inputs_number, const std::string* actions, int actions_number,
                   const std::string* state_variables, int n,
                   const std::function<int(int)>& initially_false) {
  // The ".inputs" line is ended with a newline even when there are no inputs, while ".outputs" is
  // printed only when actions exist.
  os << ".model " << name << "\n";
  if (inputs_number > 0) {
    os << ".inputs";
    for (int k = 0; k < inputs_number; ++k) os << " " << inputs[k].my_name();
  }
  os << "\n";
  if (actions_number > 0) {
    os << ".outputs";
    for (int a = 0; a < actions_number; ++a) os << " " << actions[a];
    os << "\n";
  }
  // Each register gets one latch from its next twin to the register, initialised to 0 or 1 by
  // initially_false. The tables written later must use these same twin names.
  for (int i = 0; i < n; ++i)
    os << ".latch X" << state_variables[i] << "next X" << state_variables[i] << " "
       << (initially_false(i) ? "0" : "1") << "\n";
  os << "\n";
}

}  // namespace

void FBA::BLIF_put(std::ostream& os, int level) const {
  const int n = state_variables_number;
  const std::size_t count = static_cast<std::size_t>(manager->variables_number);
  std::vector<int> present(count), literals(count);
  put_blif_head(os, name, inputs, inputs_number, actions, actions_number, state_variables, n,
                [this](int i) { return variable_initialy_false(i); });
  // Each register's next-value table combines its two forcing conditions through Bdd_simplify and
  // is named after the twin that feeds its latch.
  for (int i = 0; i < n; ++i)
    put_table(manager, os, manager->Bdd_simplify(forcage_1[i], forcage_0[i]),
              "X" + state_variables[i] + "next", level, present, literals);
  os << "\n";
  for (int a = 0; a < actions_number; ++a)
    put_table(manager, os, emissions[a], actions[a], level, present, literals);
  os << "\n" << ".end\n\n";
  os.flush();
  // The note goes beside the text: a caller writing the model on the
  // standard output stream must get nothing after ".end".
  std::cerr << "BLIF_PUT terminated ..." << std::endl;
}

// Unlike BLIF_put, the forcing conditions stay apart: the falling section holds the forcage_0
// tables and the rising section the forcage_1 tables, both under the twin's name.
void FBA::FBA_put(std::ostream& os, int level) const {
  const int n = state_variables_number;
  const std::size_t count = static_cast<std::size_t>(manager->variables_number);
  std::vector<int> present(count), literals(count);
  put_blif_head(os, name, inputs, inputs_number, actions, actions_number, state_variables, n,
                [this](int i) { return variable_initialy_false(i); });
  os << ".begin_falling\n";
  for (int i = 0; i < n; ++i)
    put_table(manager, os, forcage_0[i], "X" + state_variables[i] + "next", level, present,
              literals);
  os << ".end_falling\n\n";
  os << ".begin_rising\n";
  for (int i = 0; i < n; ++i)
    put_table(manager, os, forcage_1[i], "X" + state_variables[i] + "next", level, present,
              literals);
  os << ".end_rising\n\n";
  for (int a = 0; a < actions_number; ++a)
    put_table(manager, os, emissions[a], actions[a], level, present, literals);
  os << "\n" << ".end\n\n";
  os.flush();
}

// ---------------------------------------------------------------------------
// SC6
// ---------------------------------------------------------------------------
using fba_internal::handle_key;
using fba_internal::handle_key_hash;
using fba_internal::key_of;

// S counts the signals: inputs take numbers 0 to k-1 and outputs k to k+m-1.
void FBA::SC_put(std::ostream& os, int level) const {
  const int n = state_variables_number;
  const int k = inputs_number;
  const int m = actions_number;
  const long N = manager->variables_number;
  const int S = m + k;
  const std::vector<bdd> next = next_state_functions();

  // Entry list: the variables first (entry p is variable p), then the
  // internal nodes of the next-state and emission functions, children first.
  std::list<bdd> listed;
  for (long p = 0; p < N; ++p) enumeration_bdd(listed, manager->Bdd_var_by_index(p));
  for (int i = 0; i < n; ++i) enumeration_bdd(listed, next[i]);
  for (int a = 0; a < m; ++a) enumeration_bdd(listed, emissions[a]);
  // L is a vector copy of the list so entries can be reached by position; size counts variables
  // and internal nodes together.
  const std::vector<bdd> L(listed.begin(), listed.end());
  listed.clear();
  const long size = static_cast<long>(L.size());

  // Functions are canonical: an equivalent entry is the identical handle, so
  // one map finds every entry in constant time. Entries are distinct, so the
  // last equivalent entry is the only one.
  std::unordered_map<handle_key, long, handle_key_hash> position;
  position.reserve(L.size() * 2);
  for (long p = 0; p < size; ++p) position[key_of(L[p])] = p;
  // entry returns -1 for a function that is not in the list.
  auto entry = [&](const bdd& f) -> long {
    auto it = position.find(key_of(f));
    return it == position.end() ? -1 : it->second;
  };
  // Variables keep their index as net. Each internal entry p takes three nets starting at 3p-2N:
  // the node, its THEN half and its ELSE half. Example with N=4: entry 4 takes nets 4 to 6 and
  // entry 5 takes 7 to 9. This gives N+3(size-N) nets in all, the count printed under "nets:".
  auto net_of_entry = [N](long p) { return p < N ? p : 3 * p - 2 * N; };
  auto NET = [&](const bdd& f) -> long {
    const long p = entry(f);
    return p < 0 ? -1 : net_of_entry(p);
  };
  // WIRE labels a node by its entry index, not its net number; constants print as 0 or 1 and
  // variables by name.
  auto WIRE = [&](const bdd& f) -> std::string {
    if (manager->Bdd_is_zero_tautologic(f)) return "0";
    if (manager->Bdd_is_one_tautologic(f)) return "1";
    if (manager->Bdd_is_var(f)) return manager->Name_var_by_bdd(f);
    const long p = entry(f);
    return p < 0 ? "wire?" : "wire" + std::to_string(p);
  };
  auto SOP = [&](const bdd& f) {
    return manager->Print_sop_to_String(" or ", " and ", "not ", "", f, level);
  };

  // The net each action's output is attached to; an action emitted under a
  // single register or input variable is attached to that variable's net.
  std::unordered_map<long, std::vector<int>> marked;
  // marked maps a net to the actions attached to it. Emissions for which Bdd_is_tautology holds
  // get no mark, and action a is numbered k+a both as output and as action.
  for (int a = 0; a < m; ++a)
    if (!manager->Bdd_is_tautology(emissions[a])) marked[NET(emissions[a])].push_back(a);
  // MARKS gives one " out: x act: x" pair per action on net q, or an empty string.
  auto MARKS = [&](long q) {
    std::string text;
    auto it = marked.find(q);
    if (it != marked.end())
      for (int a : it->second)
        text += " out: " + std::to_string(k + a) + " act: " + std::to_string(k + a);
    return text;
  };

  os << "--       AUTOMATON SC6 FORMAT\n"
     << "--       generated by chartmill\n\n"
     << "sc6:\n\n"
     << "module: " << name << "\n\n"
     << "instances: 1\n"
     << "root: 0\n"
     << "0: " << name << " 0 \"\" \"" << name << ".gt\"\n"
     << "end:\n\n";
  os << "signals: " << S << "\n";
  for (int j = 0; j < k; ++j)
    os << j << ": input: " << inputs[j].my_name() << " " << j << " pure: bool: " << j << "\n";
  for (int a = 0; a < m; ++a)
    os << k + a << ": output: " << actions[a] << " " << k + a << " pure:\n";
  os << "end:\n\n";
  os << "variables: 0\n" << "end:\n\n";
  os << "actions: " << S << "\n";
  for (int j = 0; j < k; ++j) os << j << ": present: " << j << "\n";
  for (int a = 0; a < m; ++a) os << k + a << ": output: " << k + a << "\n";
  os << "end:\n\n";
  os << "halts: 0\n" << "end:\n\n";

  os << "nets: " << 3 * size - 2 * N << "\n"
     << "registers: " << n << "\n"
     << "signals: " << S << "\n\n";
  // The net layout assumes the manager variables come in three runs: n registers, then their n
  // next twins, then the inputs. Register p is loaded from net n+p.
  for (long p = 0; p < n; ++p)
    os << p << ": " << SOP(L[p]) << MARKS(p) << "\n"
       << "reg: " << (variable_initialy_true(static_cast<int>(p)) ? "$1 " : "$0 ") << n + p
       << "\n";
  // Net n+i carries the next value of register i: a constant, or the net of its next-state
  // function.
  for (long p = n; p < 2 * n; ++p) {
    os << p << ": " << SOP(L[p]) << MARKS(p) << "\n";
    const bdd& f = next[p - n];
    // A constant next value has no net of its own.
    if (manager->Bdd_is_tautology(f, 0))
      os << "$0\n";
    else if (manager->Bdd_is_tautology(f, 1))
      os << "$1\n";
    else
      os << NET(f) << "\n";
  }
  // The remaining variables are bound to inputs numbered p-2n.
  for (long p = 2 * n; p < N; ++p)
    os << p << ": " << SOP(L[p]) << MARKS(p) << " in: " << p - 2 * n << " ift: " << p - 2 * n
       << "\n";
  // Each internal node is written as the "or" of its two halves from the Shannon expansion f = (v
  // and t) or (not v and e), with A as the THEN half and B as the ELSE half.
  for (long p = N; p < size; ++p) {
    const long q = net_of_entry(p);
    const bdd& f = L[p];
    const bdd v = manager->Bdd_if(f);
    const bdd t = manager->Bdd_then(f);
    const bdd e = manager->Bdd_else(f);
    const bdd A = manager->Bdd_and(v, t);
    const bdd B = manager->Bdd_and(manager->Bdd_not(v), e);
    const std::string wire = WIRE(f);
    os << "-- " << SOP(f) << "\n"
       << q << ": " << wire << MARKS(q) << "\n"
       << "or: (" << q + 1 << " " << q + 2 << ")\n";
    os << "-- " << SOP(A) << "\n" << q + 1 << ": " << wire << "_THEN\n";
    // A constant THEN half prints as $0 or $1, and a half that reduces to one variable points to
    // that variable's net. Otherwise it is the "and" of v's net and t's net.
    if (manager->Bdd_is_tautology(A, 0))
      os << "$0\n";
    else if (manager->Bdd_is_tautology(A, 1))
      os << "$1\n";
    else if (manager->Bdd_is_var(A))
      os << NET(A) << "\n";
    else
      os << " and: (" << NET(v) << " " << NET(t) << ")\n";
    os << "-- " << SOP(B) << "\n" << q + 2 << ": " << wire << "_ELSE\n";
    // When B is the negation of a single variable, the ELSE half is that variable's net negated.
    // Otherwise it is the "and" of the negated net of v and the net of e.
    const bdd notB = manager->Bdd_not(B);
    if (manager->Bdd_is_tautology(B, 0))
      os << "$0\n";
    else if (manager->Bdd_is_tautology(B, 1))
      os << "$1\n";
    else if (manager->Bdd_is_var(notB))
      os << "!" << NET(notB) << "\n";
    else
      os << " and: (!" << NET(v) << " " << NET(e) << ")\n";
  }
  os << "end:\n\n" << "endmodule:\n";
  os.flush();
}
