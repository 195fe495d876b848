// Structure dumps of BDDs (node lines, indented if-then-else trees) and the
// statistics report of a manager.
#include "bdd/bddpp.h"

#include <iostream>

namespace {

// Node number of a child, -3 when there is none.
long Number_of(const bdd_node* x) { return x ? x->node_number : -3; }

bool Is_variable_node(const bdd_node* x, const bdd_node* one) {
  return x->then_node == one && x->else_node == one && x->else_link_type == -1;
}

const std::string& Name_of(const bdd_node* x) { return x->manager->names[x->var_id]; }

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
  out << "," << x->else_link_type;
}

void Blanks(std::ostream& out, int k) {
  for (int i = 0; i < k; ++i) out << ' ';
}
void Blanks(FILE* out, int k) {
  for (int i = 0; i < k; ++i) std::fputc(' ', out);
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
  if (x->manager) {
    x->manager->Print_bdd_node(out, x);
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
  Blanks(out, k);
  if (x->mark) {
    out << "already found node: " << x->node_number << std::endl;
    return;
  }
  if (x->var_id == -1) {
    out << "1 (node: " << x->node_number << ",index: " << Node_position(x) << ")" << std::endl;
    return;
  }
  if (Is_variable_node(x, x->manager->constant_node)) {
    out << Name_of(x) << " (node: " << x->node_number << ",index: " << Node_position(x) << ")"
        << std::endl;
    return;
  }
  x->mark = 1;
  out << "if " << Name_of(x) << " (node: " << x->node_number << ",index: " << Node_position(x)
      << ")" << std::endl;
  Print_bdd_structure_loc(out, k + 2, x->then_node);
  Blanks(out, k);
  out << "else (not " << Name_of(x) << ")" << std::endl;
  if (x->else_link_type == 1) {
    Print_bdd_structure_loc(out, k + 2, x->else_node);
  } else {
    Blanks(out, k + 2);
    out << "not(" << std::endl;
    Print_bdd_structure_loc(out, k + 6, x->else_node);
    Blanks(out, k + 2);
    out << "   )" << std::endl;
  }
}

void bddpp_manager::Print_bdd_structure_loc(FILE* out, int k, bdd_node* x) {
  Blanks(out, k);
  if (x->mark) {
    std::fprintf(out, "already found node: %ld\n", x->node_number);
    return;
  }
  if (x->var_id == -1) {
    std::fprintf(out, "1 (node: %ld,index: %ld)\n", x->node_number, Node_position(x));
    return;
  }
  if (Is_variable_node(x, x->manager->constant_node)) {
    std::fputs(Name_of(x).c_str(), out);
    std::fprintf(out, " (node: %ld,index: %ld)\n", x->node_number, Node_position(x));
    return;
  }
  x->mark = 1;
  std::fprintf(out, "if %s", Name_of(x).c_str());
  std::fprintf(out, " (node: %ld,index: %ld)\n", x->node_number, Node_position(x));
  Print_bdd_structure_loc(out, k + 2, x->then_node);
  Blanks(out, k);
  std::fprintf(out, "else (not %s)\n", Name_of(x).c_str());
  if (x->else_link_type == 1) {
    Print_bdd_structure_loc(out, k + 2, x->else_node);
  } else {
    Blanks(out, k + 2);
    std::fwrite("not(\n", 1, 5, out);
    Print_bdd_structure_loc(out, k + 6, x->else_node);
    Blanks(out, k + 2);
    std::fwrite("   )\n", 1, 5, out);
  }
}

void bddpp_manager::Print_bdd_structure(std::ostream& out, const bdd& f) {
  bdd_node* x = f.node();
  Bdd_clear_marks(x);
  Bdd_incremental_id(x, 0);
  Bdd_clear_marks(x);
  if (f.link_type() == 1) {
    Print_bdd_structure_loc(out, 0, x);
  } else {
    out << "not(" << std::endl;
    Print_bdd_structure_loc(out, 5, x);
    out << "   )" << std::endl;
  }
}

void bddpp_manager::Print_bdd_structure(FILE* out, const bdd& f) {
  bdd_node* x = f.node();
  Bdd_clear_marks(x);
  Bdd_incremental_id(x, 0);
  Bdd_clear_marks(x);
  if (f.link_type() == 1) {
    Print_bdd_structure_loc(out, 0, x);
  } else {
    std::fputs("not(\n", out);
    Print_bdd_structure_loc(out, 5, x);
    std::fputs("   )\n", out);
  }
}

void bddpp_manager::Print_bdd_global_structure_loc(std::ostream& out, int k, bdd_node* x) {
  Blanks(out, k);
  if (x->var_id == -1) {
    out << "1 (node: " << x->global_id << ",index: " << Node_position(x) << ")" << std::endl;
    return;
  }
  if (Is_variable_node(x, x->manager->constant_node)) {
    out << Name_of(x) << " (node: " << x->global_id << ",index: " << Node_position(x) << ")"
        << std::endl;
    return;
  }
  out << "if " << Name_of(x) << " (node: " << x->global_id << ",index: " << Node_position(x)
      << ")" << std::endl;
  Print_bdd_global_structure_loc(out, k + 2, x->then_node);
  Blanks(out, k);
  out << "else (not " << Name_of(x) << ")" << std::endl;
  if (x->else_link_type == 1) {
    Print_bdd_global_structure_loc(out, k + 2, x->else_node);
  } else {
    Blanks(out, k + 2);
    out << "not(" << std::endl;
    Print_bdd_global_structure_loc(out, k + 6, x->else_node);
    Blanks(out, k + 2);
    out << "   )" << std::endl;
  }
}

void bddpp_manager::Print_bdd_global_structure_loc(FILE* out, int k, bdd_node* x) {
  Blanks(out, k);
  if (x->var_id == -1) {
    std::fprintf(out, "1 (node: %ld,global index: %ld)\n", x->global_id, Node_position(x));
    return;
  }
  if (Is_variable_node(x, x->manager->constant_node)) {
    std::fputs(Name_of(x).c_str(), out);
    std::fprintf(out, " (node: %ld,global index: %ld)\n", x->global_id, Node_position(x));
    return;
  }
  std::fprintf(out, "if %s", Name_of(x).c_str());
  std::fprintf(out, " (node: %ld,global index: %ld)\n", x->global_id, Node_position(x));
  Print_bdd_global_structure_loc(out, k + 2, x->then_node);
  Blanks(out, k);
  std::fprintf(out, "else (not %s)\n", Name_of(x).c_str());
  if (x->else_link_type == 1) {
    Print_bdd_global_structure_loc(out, k + 2, x->else_node);
  } else {
    Blanks(out, k + 2);
    std::fwrite("not(\n", 1, 5, out);
    Print_bdd_global_structure_loc(out, k + 6, x->else_node);
    Blanks(out, k + 2);
    std::fwrite("   )\n", 1, 5, out);
  }
}

std::ostream& bddpp_manager::Bdd_stats(std::ostream& os) {
  os << "BDD MANAGER statistics:" << '\n';
  os << "memory adress: " << static_cast<const void*>(this) << " Version: " << Bdd_version()
     << '\n';
  os << "bdd constant number: 1" << '\n';
  os << "-: 1 --> " << constant_node->signature << '\n';
  os << "bdd variables number: " << variables_number << '\n';
  if (variables_number > 0) {
    os << "Index (Id): name --> signature" << '\n';
    for (long i = 0; i < variables_number; ++i) {
      const long c = creation_numbers[i];
      os << i << "(" << c << "): " << names[c] << " --> " << variable_nodes[c]->signature << '\n';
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
      const std::int64_t key = x->signature;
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
