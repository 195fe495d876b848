// VHDL texts of a forest: a clocked process that latches the inputs into
// the node array and the outputs out of it, then the node statements and the
// assignments of the equations as concurrent statements.
#include "equations/Bddexpression.h"
#include "equations/wood_writers_common.h"
#include "utilities/list_set.h"

#include <map>
#include <ostream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

using namespace wood_writers;

namespace {

bool is_variable_node(const bddpp_manager* m, const bdd_node* x) {
  return x != m->constant_node && x->then_node == m->constant_node &&
         x->else_node == m->constant_node && x->else_link_type == -1;
}

// Whether the right member is a single variable that names an output: an
// output port cannot be read, so its copy reads the variable's element.
template <class Outputs>
bool copies_output(const Bddexpression& e, bddpp_manager* m, const Outputs& is_output) {
  return m->Bdd_is_var(e.expression) && is_output(m->Name_var_by_bdd(e.expression));
}

void vhdl_equation(const Bddexpression& e, bddpp_manager* m, std::ostream& os,
                   const std::string& array, bool output, bool copies_output) {
  const std::string left = m->Name_var_by_bdd(e.variable);
  if (output) {
    m->Print_node_for_eval_VHDL(array, os, e.expression.node());
    os << "      -- final output evaluation of " << left << " in process";
    return;
  }
  if (copies_output) {
    os << "      " << left << " <= " << array << "(" << e.expression.node()->global_id << ");";
    return;
  }
  if (m->Bdd_is_var(e.expression)) {
    os << "      " << left << " <= " << m->Name_var_by_bdd(e.expression) << ";";
    return;
  }
  m->Print_node_for_eval_VHDL(array, os, e.expression.node());
  os << "      " << left << (e.expression.link_type() == -1 ? " <= not " : " <= ") << array
     << "(" << e.expression.node()->global_id << ");";
}

// The reset and latch lines of the inputs: every variable node whose
// variable bears an input's name, in ascending creation number, found once
// per text rather than by a search of the manager per name. The latch lines
// mark the nodes, so that no node statement is written for them.
class input_lines {
 public:
  input_lines(bddpp_manager* m, const std::list<std::string>& inputs) : inputs_(inputs) {
    const name_set wanted(inputs);
    for (long id = 0; id < m->variables_number; ++id)
      if (m->variable_nodes[id] && wanted.has(m->names[id]))
        nodes_[m->names[id]].push_back(m->variable_nodes[id]);
  }
  void reset(std::ostream& os, const std::string& array) const {
    for (const std::string& name : inputs_)
      for (const bdd_node* x : of(name)) {
        os << "      " << array << "(" << x->global_id << ") <= '0';";
        line_end(os);
      }
  }
  void latch(std::ostream& os, const std::string& array) const {
    for (const std::string& name : inputs_)
      for (bdd_node* x : of(name)) {
        x->mark = 1;
        os << "      " << array << "(" << x->global_id << ") <= " << name << ";";
        line_end(os);
      }
  }

 private:
  const std::vector<bdd_node*>& of(const std::string& name) const {
    static const std::vector<bdd_node*> none;
    auto found = nodes_.find(name);
    return found == nodes_.end() ? none : found->second;
  }
  const std::list<std::string>& inputs_;
  std::unordered_map<std::string, std::vector<bdd_node*>> nodes_;
};

// Output assignments of the process: positions in ascending order, an output
// without right member gets no line (there is no node to name).
void vhdl_output_lines(const Bddexpressionwood& w, std::ostream& os, const std::string& array,
                       const name_set& outputs) {
  bddpp_manager* m = w.manager;
  for (long p = 0; p < w.nb_vars; ++p) {
    const Bddexpression* e = w.exp_table[static_cast<std::size_t>(p)];
    if (!e || !present(e->expression)) continue;
    const std::string name = m->Name_var_by_index(p);
    if (!outputs.has(name)) continue;
    os << "      " << name << " <= " << e->expression.vhdl_node_name(array) << ";";
    line_end(os);
  }
}

// The node elements of variable nodes that the text reads and that nothing
// assigns (no input line and, in the vexa form, no equation line), each with
// the text it takes its value from: the root of the variable's equation when
// that equation is written, else the signal of the variable's name.
// Ascending global id.
std::map<long, std::string> undriven_elements(const Bddexpressionwood& w,
                                              const std::list<long>& order,
                                              const std::string& array, const name_set& inputs,
                                              const name_set& outputs, bool vexa) {
  bddpp_manager* m = w.manager;
  std::vector<char> written(static_cast<std::size_t>(w.nb_vars), 0);
  for (long p : order)
    if (writable(*w.exp_table[static_cast<std::size_t>(p)]))
      written[static_cast<std::size_t>(p)] = 1;

  std::map<long, std::string> result;
  std::unordered_set<const bdd_node*> seen;
  std::vector<const bdd_node*> stack;
  auto read = [&](const bdd_node* v) {
    const std::string& name = m->names[v->var_id];
    if (inputs.has(name) || result.count(v->global_id)) return;
    const long p = m->positions[v->var_id];
    const bool has_root = p >= 0 && p < w.nb_vars && written[static_cast<std::size_t>(p)];
    // The vexa form assigns the element of every written non-output itself.
    if (vexa && has_root && !outputs.has(name)) return;
    if (has_root) {
      const bdd& root = w.exp_table[static_cast<std::size_t>(p)]->expression;
      result[v->global_id] = root.vhdl_node_name(array);
      stack.push_back(root.node());
    } else {
      result[v->global_id] = name;
    }
  };
  auto walk = [&](const bdd_node* root) {
    stack.push_back(root);
    while (!stack.empty()) {
      const bdd_node* x = stack.back();
      stack.pop_back();
      if (x == m->constant_node || !seen.insert(x).second) continue;
      if (is_variable_node(m, x)) {
        read(x);
        continue;
      }
      read(m->variable_nodes[x->var_id]);
      stack.push_back(x->then_node);
      stack.push_back(x->else_node);
    }
  };
  // Roots read by the equation lines (an equation x = a of a non-output
  // reads the signal a, not an element, except in the vexa form and when a
  // is an output) and by the output lines.
  const auto is_output = [&](const std::string& name) { return outputs.has(name); };
  for (long p : order) {
    const Bddexpression& e = *w.exp_table[static_cast<std::size_t>(p)];
    if (!writable(e)) continue;
    if (!vexa && !outputs.has(m->Name_var_by_bdd(e.variable)) && m->Bdd_is_var(e.expression) &&
        !copies_output(e, m, is_output))
      continue;
    walk(e.expression.node());
  }
  for (long p = 0; p < w.nb_vars; ++p) {
    const Bddexpression* e = w.exp_table[static_cast<std::size_t>(p)];
    if (e && present(e->expression) && outputs.has(m->Name_var_by_index(p)))
      walk(e->expression.node());
  }
  return result;
}

// The vexa form writes its left members as node elements too.
void vexa_equation(const Bddexpression& e, bddpp_manager* m, std::ostream& os,
                   const std::string& array, bool output) {
  if (output) {
    vhdl_equation(e, m, os, array, true, false);
    return;
  }
  const long left = e.variable.node()->global_id;
  if (m->Bdd_is_var(e.expression)) {
    os << "      " << array << "(" << left << ")" << " <= " << array << "("
       << e.expression.node()->global_id << ")" << ";";
    return;
  }
  m->Print_node_for_eval_VHDL(array, os, e.expression.node());
  os << "      " << array << "(" << left
     << (e.expression.link_type() == -1 ? ") <= not " : ") <= ") << array << "("
     << e.expression.node()->global_id << ");";
}

void put_line(std::ostream& os, const std::string& text) {
  os << text;
  line_end(os);
}

// The caller's statements, indented and ended with ";".
void put_statements(std::ostream& os, const std::list<std::string>& statements) {
  for (const std::string& statement : statements) put_line(os, "    " + statement + ";");
}

// The clocked process and the concurrent statements after it. The plain
// form assigns the outputs at the falling edge and writes the register
// updates there; the vexa form updates the registers at the rising edge
// before the inputs, assigns the outputs after the process and writes its
// left members as node elements.
void put_process(const Bddexpressionwood& w, std::ostream& os, const std::string& array,
                 const std::list<std::string>& inputs, const std::list<std::string>& outputs,
                 const std::list<std::string>& reset_lines,
                 const std::list<std::string>& update_lines, bool vexa) {
  if (!w.manager) return;
  w.manager->Bdd_global_clear_marks();
  const std::list<long> order = w.earliest_sort();
  const name_set in(inputs), out(outputs);
  const input_lines lines(w.manager, inputs);

  put_line(os, "process (reset,clk)");
  put_line(os, "begin");
  put_line(os, "  if (reset = '0') then ");
  if (!vexa)
    for (const std::string& name : outputs) put_line(os, "    " + name + " <= '0';");
  put_statements(os, reset_lines);
  lines.reset(os, array);
  put_line(os, "  elsif ( clk'event and clk='1') then ");
  if (vexa) put_statements(os, update_lines);
  lines.latch(os, array);
  if (!vexa) {
    put_line(os, "  elsif ( clk'event and clk='0') then ");
    vhdl_output_lines(w, os, array, out);
    put_statements(os, update_lines);
  }
  put_line(os, "   end if;");
  put_line(os, "end process;");
  line_end(os);
  put_line(os, "-- actualisation");
  if (vexa) vhdl_output_lines(w, os, array, out);
  for (const auto& element : undriven_elements(w, order, array, in, out, vexa))
    put_line(os, "      " + array + "(" + std::to_string(element.first) + ") <= " +
                     element.second + ";");
  const auto is_output = [&](const std::string& name) { return out.has(name); };
  for (long p : order) {
    const Bddexpression& e = *w.exp_table[static_cast<std::size_t>(p)];
    if (bddpp_manager* m = writable(e)) {
      const bool output = is_output(m->Name_var_by_bdd(e.variable));
      if (vexa)
        vexa_equation(e, m, os, array, output);
      else
        vhdl_equation(e, m, os, array, output, copies_output(e, m, is_output));
    }
    line_end(os);
  }
}

}  // namespace

void Bddexpression::put_vhdl(std::ostream& os, const std::string& array,
                             const std::list<std::string>& outputs) const {
  bddpp_manager* m = writable(*this);
  if (!m) return;
  const auto is_output = [&](const std::string& name) { return item_in(outputs, name); };
  vhdl_equation(*this, m, os, array, is_output(m->Name_var_by_bdd(variable)),
                copies_output(*this, m, is_output));
}

void Bddexpressionwood::Put_vhdl(std::ostream& os, const std::string& array,
                                 const std::list<std::string>& inputs,
                                 const std::list<std::string>& outputs,
                                 const std::list<std::string>& reset_lines,
                                 const std::list<std::string>& update_lines) const {
  put_process(*this, os, array, inputs, outputs, reset_lines, update_lines, false);
}

void Bddexpression::put_vhdl_vexa(std::ostream& os, const std::string& array,
                                  const std::list<std::string>& outputs) const {
  bddpp_manager* m = writable(*this);
  if (!m) return;
  vexa_equation(*this, m, os, array, item_in(outputs, m->Name_var_by_bdd(variable)));
}

void Bddexpressionwood::Put_vhdl_vexa(std::ostream& os, const std::string& array,
                                      const std::list<std::string>& inputs,
                                      const std::list<std::string>& outputs,
                                      const std::list<std::string>& reset_lines,
                                      const std::list<std::string>& update_lines) const {
  put_process(*this, os, array, inputs, outputs, reset_lines, update_lines, true);
}
