// Node-evaluation code writers: one statement per shared node, children
// before parents, each node's value named by its global id. The caller opens
// one mark pass per generated text; within it every node is written once.
#include "bdd/bddpp.h"

#include <ostream>
#include <string>

namespace {

// Three kinds of node, each written in its own form by every writer below.
enum Node_kind { CONSTANT, VARIABLE, INNER };

// A node whose two children are both the constant node, with the else side negated, is the plain
// variable (1 when it is set, 0 otherwise) and needs no children referenced. Any other
// non-constant node is INNER, even one with constant children.
Node_kind Kind(const bddpp_manager* m, const bdd_node* x) {
  if (x == m->constant_node) return CONSTANT;
  if (x->then_node == m->constant_node && x->else_node == m->constant_node &&
      x->else_link_type == -1)
    return VARIABLE;
  return INNER;
}

// The common walk: nothing for a null or marked node; the constant and
// variable nodes end the walk; an inner node writes its then child, its else
// child, then itself. `statement(x, kind)` writes one node.
template <class Statement>
void Walk(bddpp_manager* m, bdd_node* x, Statement& statement) {
  // The mark is set before the children are visited, so a node shared by several parents gets one
  // statement per mark pass. Clearing the marks between texts is left to the caller.
  if (!x || x->mark) return;
  x->mark = 1;
  const Node_kind k = Kind(m, x);
  // Only inner nodes recurse. Children are written before their parent, so each statement refers
  // only to elements already assigned.
  if (k == INNER) {
    Walk(m, x->then_node, statement);
    Walk(m, x->else_node, statement);
  }
  statement(x, k);
}

// Every statement line ends with a newline and a flush.
void End_line(std::ostream& out) { out << std::endl; }

// The C-like forms. A node is array[G] or, arrayless, array_G. Without an
// indentation the statements begin with two blanks, three for the constant.
void C_like(bddpp_manager* m, const std::string& or_op, const std::string& and_op,
            const std::string& not_prefix, const std::string& not_suffix,
            const std::string& var_prefix, const std::string& var_suffix,
            const std::string& false_text, const std::string& statement_end,
            const std::string* indentation, const std::string& array, bool arrayless,
            std::ostream& out, bdd_node* x) {
  // Names a node by its global id, for example array "n" and id 7 give n[7], or n_7 when
  // arrayless.
  auto ref = [&](const bdd_node* n) {
    if (arrayless)
      out << array << "_" << n->global_id;
    else
      out << array << "[" << n->global_id << "]";
  };
  auto statement = [&](bdd_node* n, Node_kind k) {
    // A null indentation selects the default of two blanks, with three for the constant node.
    if (indentation)
      out << *indentation;
    else
      out << (k == CONSTANT ? "   " : "  ");
    ref(n);
    out << "= ";
    // The constant node is written as the negation of the false text, for example "!0" with
    // not_prefix "!", an empty suffix and false_text "0".
    if (k == CONSTANT) {
      out << not_prefix << false_text << not_suffix;
    } else {
      const std::string& v = m->names[n->var_id];
      out << var_prefix << v << var_suffix;
      // An inner node becomes a multiplexer on its variable. With or_op " | ", and_op " & ",
      // not_prefix "!", statement_end ";" and an empty var prefix and suffix, node 7 on a with
      // then child 3 and a negated else child 5 gives "  n[7]= a & n[3] | !a & !n[5];". The then
      // child is always referenced without negation.
      if (k == INNER) {
        out << and_op;
        ref(n->then_node);
        out << or_op << not_prefix << var_prefix << v << var_suffix << not_suffix << and_op;
        // Only a link type of exactly 1 leaves the else child plain. Any other value wraps it in
        // the not prefix and suffix.
        if (n->else_link_type == 1) {
          ref(n->else_node);
        } else {
          out << not_prefix;
          ref(n->else_node);
          out << not_suffix;
        }
      }
    }
    out << statement_end;
    End_line(out);
  };
  Walk(m, x, statement);
}

}  // namespace

// Array form with the default indentation.
void bddpp_manager::Print_node_for_eval(const std::string& or_op, const std::string& and_op,
                                        const std::string& not_prefix,
                                        const std::string& not_suffix,
                                        const std::string& var_prefix,
                                        const std::string& var_suffix,
                                        const std::string& false_text,
                                        const std::string& statement_end,
                                        const std::string& array, std::ostream& out,
                                        bdd_node* x) {
  C_like(this, or_op, and_op, not_prefix, not_suffix, var_prefix, var_suffix, false_text,
         statement_end, nullptr, array, false, out, x);
}

// Array form with the caller's indentation before every statement.
void bddpp_manager::Print_node_for_eval(
    const std::string& or_op, const std::string& and_op, const std::string& not_prefix,
    const std::string& not_suffix, const std::string& var_prefix, const std::string& var_suffix,
    const std::string& false_text, const std::string& statement_end,
    const std::string& indentation, const std::string& array, std::ostream& out,
    bdd_node* x) {
  C_like(this, or_op, and_op, not_prefix, not_suffix, var_prefix, var_suffix, false_text,
         statement_end, &indentation, array, false, out, x);
}

// Arrayless form (array_G names) with the default indentation.
void bddpp_manager::Print_node_for_eval_arrayless(
    const std::string& or_op, const std::string& and_op, const std::string& not_prefix,
    const std::string& not_suffix, const std::string& var_prefix, const std::string& var_suffix,
    const std::string& false_text, const std::string& statement_end, const std::string& array,
    std::ostream& out, bdd_node* x) {
  C_like(this, or_op, and_op, not_prefix, not_suffix, var_prefix, var_suffix, false_text,
         statement_end, nullptr, array, true, out, x);
}

// Arrayless form with the caller's indentation.
void bddpp_manager::Print_node_for_eval_arrayless(
    const std::string& or_op, const std::string& and_op, const std::string& not_prefix,
    const std::string& not_suffix, const std::string& var_prefix, const std::string& var_suffix,
    const std::string& false_text, const std::string& statement_end,
    const std::string& indentation, const std::string& array, std::ostream& out,
    bdd_node* x) {
  C_like(this, or_op, and_op, not_prefix, not_suffix, var_prefix, var_suffix, false_text,
         statement_end, &indentation, array, true, out, x);
}

// Always uses the array_G form. The constant node is TRUE, and the else child is negated only when
// its link type is -1.
void bddpp_manager::Print_node_for_eval_NUSMV(const std::string& var_prefix,
                                              const std::string& var_suffix,
                                              const std::string& indentation,
                                              const std::string& array, std::ostream& out,
                                              bdd_node* x) {
  auto statement = [&](bdd_node* n, Node_kind k) {
    out << indentation << array << "_" << n->global_id << ":= ";
    if (k == CONSTANT) {
      out << "TRUE";
    } else {
      const std::string& v = names[n->var_id];
      out << var_prefix << v << var_suffix;
      if (k == INNER) {
        out << " & " << array << "_" << n->then_node->global_id << " | !" << var_prefix << v
            << var_suffix << " & " << (n->else_link_type == -1 ? "!" : "") << array << "_"
            << n->else_node->global_id;
      }
    }
    out << ";";
    End_line(out);
  };
  Walk(this, x, statement);
}

void bddpp_manager::Print_node_for_eval_VHDL(const std::string& array, std::ostream& out,
                                             bdd_node* x) {
  // Each inner node uses the element of its variable's own node, not the variable's name. This
  // makes the VHDL text depend on those elements being assigned, which
  // Print_node_for_eval_VHDL_input does.
  auto statement = [&](bdd_node* n, Node_kind k) {
    // A variable node's element is assigned by the input lines.
    if (k == VARIABLE) return;
    out << "      " << array << "(" << n->global_id << ") <= ";
    // The constant node is the element '1'.
    if (k == CONSTANT) {
      out << "'1'";
    } else {
      const long w = variable_nodes[n->var_id]->global_id;
      out << "(" << array << "(" << w << ") and " << array << "(" << n->then_node->global_id
          << "))" << " or " << "(not " << array << "(" << w << ") and "
          << (n->else_link_type == -1 ? "not " : "") << array << "("
          << n->else_node->global_id << "))";
    }
    out << ";";
    End_line(out);
  };
  Walk(this, x, statement);
}

namespace {

// Variable nodes whose variable bears the name, in ascending creation
// number (which is also their order in the unique table's keys).
template <class F>
void For_variable_nodes_named(bddpp_manager* m, const std::string& name, F f) {
  // Several creation numbers can bear the same name, so each one matching is visited. A null
  // variable node is skipped.
  for (long id = 0; id < m->variables_number; ++id)
    if (m->names[id] == name && m->variable_nodes[id]) f(m->variable_nodes[id]);
}

}  // namespace

void bddpp_manager::Print_node_for_eval_VHDL_reset_input(const std::string& array,
                                                         std::ostream& out,
                                                         const std::string& name) {
  // Drives the element of each matching variable node to '0'.
  For_variable_nodes_named(this, name, [&](bdd_node* x) {
    out << "      " << array << "(" << x->global_id << ") <= '0';";
    End_line(out);
  });
}

void bddpp_manager::Print_node_for_eval_VHDL_input(const std::string& var_prefix,
                                                   const std::string& var_suffix,
                                                   const std::string& array,
                                                   std::ostream& out,
                                                   const std::string& name) {
  For_variable_nodes_named(this, name, [&](bdd_node* x) {
    // The mark makes a later walk in the same mark pass treat this node as already written.
    x->mark = 1;
    out << "      " << array << "(" << x->global_id << ") <= " << var_prefix << name
        << var_suffix << ";";
    End_line(out);
  });
}

void bddpp_manager::Print_node_for_eval_BLIF(const std::string& var_prefix,
                                             const std::string& var_suffix,
                                             const std::string& node_prefix,
                                             std::ostream& out, bdd_node* x) {
  // Names an element node_prefix_G, for example "g_12".
  auto ref = [&](bdd_node* n) { return node_prefix + "_" + std::to_string(n->global_id); };
  auto statement = [&](bdd_node* n, Node_kind k) {
    // The constant is a .names table with no inputs and the single row 1, making an output that is
    // always 1.
    if (k == CONSTANT) {
      out << ".names " << ref(n) << "\n1\n";
    } else {
      const std::string v = var_prefix + names[n->var_id] + var_suffix;
      // A variable node is a buffer of its input signal, with the row "1 1".
      if (k == VARIABLE) {
        out << ".names " << v << " " << ref(n) << "\n1 1\n";
      } else {
        // The inputs are the variable, the then child and the else child. Row "11- 1" covers the
        // set variable. Row "0-1 1" covers the unset variable with a plain else child, and it
        // becomes "0-0 1" when the else link is not 1.
        out << ".names " << v << " " << ref(n->then_node) << " " << ref(n->else_node) << " "
            << ref(n) << "\n11- 1\n0-" << (n->else_link_type == 1 ? "1" : "0") << " 1\n";
      }
    }
    // After each table's own newline this adds one more, so the tables are separated by a blank
    // line.
    End_line(out);
  };
  Walk(this, x, statement);
}

// Gives the VHDL element of this function's node, negated when the link is -1. For example, array
// "n", id 12 and link -1 give "not n(12)".
std::string bdd::vhdl_node_name(const std::string& array) const {
  return (link == -1 ? "not " : "") + array + "(" + std::to_string(pnode->global_id) + ")";
}
