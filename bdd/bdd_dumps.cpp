// Structure dumps of BDDs (node lines, indented if-then-else trees) and the
// statistics report of a manager.
#include "bdd/bddpp.h"

#include <iostream>

namespace {

// Node number of a child, -3 when there is none.
long Number_of(const bdd_node* x) { return x ? x->node_number() : -3; }

bool Is_variable_node(const bdd_node* x, const bdd_node* one) {
  return x->then_node == one && x->else_node == one && x->else_link_type == -1;
}

const std::string& Name_of(const bdd_node* x) { return x->manager()->names[x->var_id]; }

// The one line of a node: first field, ": ", position, ":", then field, ":",
// else field, ",", else link type.
template <class Field>
void Node_line(std::ostream& out, bdd_node* x, long position, Field field) {
  if (!x) return;
  field(x);
  out << ": " << position << ":";
  if (x->then_node)
    field(x->then_node);
  else
    out << -3;
  out << ":";
  if (x->else_node)
    field(x->else_node);
  else
    out << -3;
  out << "," << static_cast<int>(x->else_link_type);
}

// Where a tree goes: a standard stream (flushed after every line) or a
// FILE* stream of the C library.
struct stream_sink {
  std::ostream& out;
  void blanks(int k) {
    for (int i = 0; i < k; ++i) out << ' ';
  }
  void text(const std::string& s) { out << s; }
  void number(long n) { out << n; }
  void line_end() { out << std::endl; }
};

struct file_sink {
  FILE* out;
  void blanks(int k) {
    for (int i = 0; i < k; ++i) std::fputc(' ', out);
  }
  void text(const std::string& s) { std::fwrite(s.data(), 1, s.size(), out); }
  void number(long n) { std::fprintf(out, "%ld", n); }
  void line_end() { std::fputc('\n', out); }
};

// The indented if-then-else tree of a node at indentation k. The numbered
// tree writes a node reached again as "already found node: "; the global
// tree (global = true) reads no mark and writes every path, labelled with
// global ids.
template <class Sink>
void Tree(bddpp_manager* m, Sink& out, int k, bdd_node* x, bool global, const char* index) {
  out.blanks(k);
  if (!global && x->mark) {
    out.text("already found node: ");
    out.number(x->node_number());
    out.line_end();
    return;
  }
  auto node_and_index = [&] {
    out.text(" (node: ");
    out.number(global ? x->global_id : x->node_number());
    out.text(index);
    out.number(m->Node_position(x));
    out.text(")");
    out.line_end();
  };
  if (x->var_id == -1) {
    out.text("1");
    node_and_index();
    return;
  }
  if (Is_variable_node(x, x->manager()->constant_node)) {
    out.text(Name_of(x));
    node_and_index();
    return;
  }
  if (!global) x->mark = 1;
  out.text("if " + Name_of(x));
  node_and_index();
  Tree(m, out, k + 2, x->then_node, global, index);
  out.blanks(k);
  out.text("else (not " + Name_of(x) + ")");
  out.line_end();
  if (x->else_link_type == 1) {
    Tree(m, out, k + 2, x->else_node, global, index);
  } else {
    out.blanks(k + 2);
    out.text("not(");
    out.line_end();
    Tree(m, out, k + 6, x->else_node, global, index);
    out.blanks(k + 2);
    out.text("   )");
    out.line_end();
  }
}

// The numbered tree of a handle: "not(" around it when it is complemented.
// The marks the tree sets to spot shared nodes are its own business: they
// are cleared again, so that a walk run afterwards without opening a pass of
// its own still reaches every node (the node numbers stay).
template <class Sink>
void Handle_tree(bddpp_manager* m, Sink& out, const bdd& f) {
  bdd_node* x = f.node();
  m->Bdd_clear_marks(x);
  m->Bdd_incremental_id(x, 0);
  m->Bdd_clear_marks(x);
  if (f.link_type() == 1) {
    Tree(m, out, 0, x, false, ",index: ");
  } else {
    out.text("not(");
    out.line_end();
    Tree(m, out, 5, x, false, ",index: ");
    out.text("   )");
    out.line_end();
  }
  m->Bdd_clear_marks(x);
}

}  // namespace

void bddpp_manager::Print_bdd_node_with_adress(std::ostream& out, bdd_node* x) {
  Node_line(out, x, Node_position(x),
            [&](const bdd_node* n) { out << static_cast<const void*>(n); });
}

void bddpp_manager::Print_bdd_node(std::ostream& out, bdd_node* x) {
  Node_line(out, x, Node_position(x), [&](const bdd_node* n) { out << Number_of(n); });
}

void Print_bdd_node(std::ostream& out, bdd_node* x) {
  if (!x) return;
  if (x->manager()) {
    x->manager()->Print_bdd_node(out, x);
    return;
  }
  Node_line(out, x, -3, [&](const bdd_node* n) { out << Number_of(n); });
}

void bddpp_manager::Print_bdd_node(std::ostream& out, bdd_node* x, long* table) {
  if (!x) return;
  long p = Node_position(x);
  long shown = p >= 0 ? table[p] : p;
  Node_line(out, x, shown, [&](const bdd_node* n) { out << Number_of(n); });
}

void bddpp_manager::Chars(char c, int count, FILE* out) {
  for (int i = 0; i < count; ++i) std::fputc(c, out);
}

void bddpp_manager::Chars(char c, int count, std::ostream& out) {
  for (int i = 0; i < count; ++i) out << c;
}

void bddpp_manager::Print_bdd_structure_loc(std::ostream& out, int k, bdd_node* x) {
  stream_sink sink{out};
  Tree(this, sink, k, x, false, ",index: ");
}

void bddpp_manager::Print_bdd_structure_loc(FILE* out, int k, bdd_node* x) {
  file_sink sink{out};
  Tree(this, sink, k, x, false, ",index: ");
}

void bddpp_manager::Print_bdd_structure(std::ostream& out, const bdd& f) {
  stream_sink sink{out};
  Handle_tree(this, sink, f);
}

void bddpp_manager::Print_bdd_structure(FILE* out, const bdd& f) {
  file_sink sink{out};
  Handle_tree(this, sink, f);
}

void bddpp_manager::Print_bdd_global_structure_loc(std::ostream& out, int k, bdd_node* x) {
  stream_sink sink{out};
  Tree(this, sink, k, x, true, ",index: ");
}

void bddpp_manager::Print_bdd_global_structure_loc(FILE* out, int k, bdd_node* x) {
  file_sink sink{out};
  Tree(this, sink, k, x, true, ",global index: ");
}

std::ostream& bddpp_manager::Bdd_stats(std::ostream& os) {
  os << "BDD MANAGER statistics:" << '\n';
  os << "memory adress: " << static_cast<const void*>(this) << " Version: " << Bdd_version()
     << '\n';
  os << "bdd constant number: 1" << '\n';
  os << "-: 1 --> " << constant_node->signature() << '\n';
  os << "bdd variables number: " << variables_number << '\n';
  if (variables_number > 0) {
    os << "Index (Id): name --> signature" << '\n';
    for (long i = 0; i < variables_number; ++i) {
      const long c = creation_numbers[i];
      os << i << "(" << c << "): " << names[c] << " --> " << variable_nodes[c]->signature() << '\n';
    }
  }
  os << '\n';
  if (!unique_table) {
    os << "internal map undefined ..." << '\n';
  } else {
    os << "Map:" << '\n';
    os << "global id: sign = var_index then_node else_node else_link_type (refs number)" << '\n';
    long useless = 0, references = 0;
    for (bdd_node* x : unique_table->by_key()) {
      const std::int64_t key = x->signature();
      const std::uint64_t bits = static_cast<std::uint64_t>(key);
      os << x->global_id << ": " << key << " = " << (key >> 41) << " " << ((bits >> 21) & 0xFFFFF)
         << " " << ((bits >> 1) & 0xFFFFF) << " " << ((bits & 1) ? "normal" : "inverse") << " ("
         << x->refs_number << ")" << '\n';
      Print_bdd_global_structure_loc(os, 0, x);
      os << std::string(43, '-') << '\n';
      if (x->refs_number <= 0) ++useless;
      references += x->refs_number;
    }
    os << "Finaly:" << '\n';
    os << "Map Nodes number: " << unique_table->size() << " --> useless: " << useless << '\n';
    os << "Global references number: " << references << '\n';
    os << "number of garbage collector calls: " << gc_calls << '\n';
  }
  os << std::string(46, '-') << '\n';
  return os;
}
