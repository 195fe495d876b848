// Node lists (one line per shared node, numbered in pre-order), the listing
// of the variables with their associations, the self-dependency report and
// truth tables.
#include "bdd/bddpp.h"

#include <ostream>

// ---------------------------------------------------------------------------
// Node lists
// ---------------------------------------------------------------------------
namespace {

// Pre-order, then side first: the same order as the numbering, so the lines
// come out in ascending node number. The table, when given, translates the
// positions.
void Nodes_list(bddpp_manager* m, std::ostream& out, bdd_node* x, long* table) {
  if (!x || x->mark) return;
  if (table)
    m->Print_bdd_node(out, x, table);
  else
    m->Print_bdd_node(out, x);
  out << std::endl;
  x->mark = 1;
  Nodes_list(m, out, x->then_node, table);
  Nodes_list(m, out, x->else_node, table);
}

// Numbers the nodes of f from 0 between two clearings of the marks; returns
// the count.
long Number_nodes(bddpp_manager* m, bdd_node* x) {
  if (!x) return 0;
  m->Bdd_clear_marks(x);
  const long n = m->Bdd_incremental_id(x, 0);
  m->Bdd_clear_marks(x);
  return n;
}

// Numbers the nodes of every function of the list with one counter, shared
// nodes keeping the number of their first function; returns the count and
// leaves the marks below every function cleared.
long Number_nodes(bddpp_manager* m, const std::list<bdd>& functions) {
  for (const bdd& f : functions) m->Bdd_clear_marks(f.node());
  long n = 0;
  for (const bdd& f : functions)
    if (f.node()) n = m->Bdd_incremental_id(f.node(), n);
  for (const bdd& f : functions) m->Bdd_clear_marks(f.node());
  return n;
}

}  // namespace

void bddpp_manager::Print_bdd_by_nodes_list_loc(std::ostream& out, bdd_node* x) {
  Nodes_list(this, out, x, nullptr);
}

void bddpp_manager::Print_bdd_by_nodes_list_loc(std::ostream& out, bdd_node* x, long* table) {
  Nodes_list(this, out, x, table);
}

void bddpp_manager::Print_bdd_by_nodes_list(std::ostream& out, const bdd& f) {
  const long n = Number_nodes(this, f.node());
  out << "nombre de noeud trouves: " << n << std::endl;
  Nodes_list(this, out, f.node(), nullptr);
}

void bddpp_manager::Print_bdd_by_nodes_list(std::ostream& out, const bdd& f, long* table) {
  Number_nodes(this, f.node());
  Nodes_list(this, out, f.node(), table);
}

void bddpp_manager::Print_bdds_list_by_nodes_list(std::ostream& out,
                                                  const std::list<bdd>& functions) {
  Number_nodes(this, functions);
  out << "bdd_vars: " << std::endl;
  for (long id = 0; id < variables_number; ++id) out << (id ? "," : "") << names[id];
  out << ";" << std::endl;
  out << "bdd_nodes: " << std::endl;
  for (const bdd& f : functions) Nodes_list(this, out, f.node(), nullptr);
}

void bddpp_manager::Print_bdds_list_by_nodes_list(std::ostream& out,
                                                  const std::list<bdd>& functions,
                                                  long* table) {
  out << Number_nodes(this, functions) << std::endl;
  for (const bdd& f : functions) Nodes_list(this, out, f.node(), table);
}

// ---------------------------------------------------------------------------
// Associations
// ---------------------------------------------------------------------------
void bddpp_manager::debug_variables(std::ostream& out) {
  for (long i = 0; i < variables_number; ++i) {
    const long id = creation_numbers[i];
    Print_sop(" or ", " and ", "not ", "", out, bdd(this, 1, variable_nodes[id]), 1);
    out << " --> ";
    const bdd_association& e = associations[id];
    if (e.node)
      Print_sop(" or ", " and ", "not ", "", out, bdd(this, e.link, e.node), 1);
    else
      out << "NULL";
    out << std::endl;
  }
}

void bddpp_manager::Print_Fixes_Points(std::ostream& out, const bdd& f) {
  int k = -1;
  const bdd g = Bdd_follow_assoc(f, &k);
  auto sop = [&](const bdd& h) { Print_sop(" + ", ".", "", "'", out, h, 1); };
  if (k < 0) {
    // No variable depends on itself: the line is headed by f as written.
    sop(f);
    out << " = ";
    sop(g);
    out << std::endl;
    return;
  }
  const long id = creation_numbers[k];
  const std::string& name = names[id];
  const bdd x(this, 1, variable_nodes[id]);
  const bdd g0 = Bdd_reduce(g, Bdd_not(x));
  const bdd g1 = Bdd_reduce(g, x);
  const bdd u = Bdd_and(g0, Bdd_not(g1));
  out << std::endl;
  if (Bdd_is_zero_tautologic(u)) {
    out << "  ==> two stability points : " << name << "'= ";
    sop(g0);
    out << ", " << name << "''= ";
    sop(g1);
  } else {
    out << "  ==> oscillation on " << name << "  for ";
    sop(u);
    out << std::endl << "  ==> stabilisation when " << name << " = ";
    sop(Bdd_not(u));
    out << std::endl;
  }
}

// ---------------------------------------------------------------------------
// Truth tables
// ---------------------------------------------------------------------------
namespace {

// Sizes beyond 30 variables give no table (2^31 entries would not be
// addressable by the minterm numbers).
bool Table_size_ok(int n) { return n >= 0 && n <= 30; }

}  // namespace

void bddpp_manager::Truth_table(const bdd& f, int n, bdd* variables, char* out) {
  if (!Table_size_ok(n)) return;
  const int count = 1 << n;
  for (int i = 0; i < count; ++i) {
    const bdd r = Bdd_reduce(f, Minterm(i, n, variables));
    out[i] = Bdd_is_one_tautologic(r) ? '1' : Bdd_is_zero_tautologic(r) ? '0' : '?';
  }
}

void bddpp_manager::Bdd_truth_table(const bdd& f, int n, bdd* variables, bdd* out) {
  if (!Table_size_ok(n)) return;
  const int count = 1 << n;
  for (int i = 0; i < count; ++i) out[i] = Bdd_reduce(f, Minterm(i, n, variables));
}
