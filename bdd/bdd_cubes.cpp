// Value arrays and cubes: reading a cube into a value array or into lists of
// positions, building cubes and minterms, three-valued evaluation under a
// partial assignment, one satisfying path, one implicant, numbering of small
// functions, and the support queries.
#include "bdd/bddpp.h"

#include "bdd/bdd_restrict_memo.h"

#include <cstdlib>
#include <iostream>
#include <vector>

namespace {

[[noreturn]] void Die() {
  std::cerr.flush();
  std::cout.flush();
  std::exit(1);
}

// Position of a non-constant node's variable in the node's own manager.
inline long Position(const bdd_node* x) { return x->manager()->positions[x->var_id]; }

// Receives the literals met by the cube walk.
struct literal_sink {
  virtual ~literal_sink() = default;
  virtual void Literal(long position, bool positive) = 0;
};

struct array_sink : literal_sink {
  int* values;
  long count;
  void Literal(long position, bool positive) override {
    // A node of another manager may carry a position this array lacks.
    if (position >= 0 && position < count) values[position] = positive ? 1 : 0;
  }
};

struct list_sink : literal_sink {
  std::list<long>* positives;
  std::list<long>* negatives;
  void Literal(long position, bool positive) override {
    (positive ? positives : negatives)->push_back(position);
  }
};

// The walk shared by both cube readers: the literals of a cube, or of one
// path (with warnings) for any other function. The constant 1 is the empty
// cube and yields no literal; the constant 0 yields none either.
void Walk_cube(int a, bdd_node* x, literal_sink& out) {
  if (!x) {
    std::cerr << "Warning: bddpp_manager::Bdd_node_to_literals() call with a NULL bdd node !"
              << std::endl;
    return;
  }
  if (x->var_id == -1) return;
  for (;;) {
    const long i = Position(x);
    bdd_node* one = x->manager()->Bdd_node_one();
    const bool then_const = x->then_node == one, else_const = x->else_node == one;
    if (then_const && else_const) {
      out.Literal(i, a == 1);
      return;
    }
    if (then_const) {
      if (a != -1)
        std::cerr << "Warning 1: Bddpp_manager::Bdd_node_to_literals() not used with a cube ..."
                  << std::endl;
      out.Literal(i, false);
      a *= x->else_link_type;
      x = x->else_node;
    } else {
      if (!else_const)
        std::cerr << "Warning 2: Bddpp_manager::Bdd_node_to_literals() not used with a cube ..."
                  << std::endl;
      else if (a * x->else_link_type != -1)
        std::cerr << "Warning 3: Bddpp_manager::Bdd_node_to_literals() not used with a cube ..."
                  << std::endl;
      out.Literal(i, true);
      x = x->then_node;
    }
  }
}

// Three-valued descent; results are remembered per node for the link type
// +1 (the complement swaps 0 and 1 and keeps 2).
struct evaluator {
  bddpp_manager* m;
  int* values;
  bdd_call_memo<int> memo;

  static int Flip(int v, int a) { return a == 1 || v == 2 ? v : 1 - v; }

  [[noreturn]] static void Unknown() {
    std::cerr << "error in bddpp_manager::Bdd_eval(): unknown bdd type ..." << std::endl;
    Die();
  }

  int Eval(int a, bdd_node* x) {
    long p;
    x = Bdd_follow_values(x, a, values, p, [this](const bdd_node* y) {
      if (!y || !y->manager()) Unknown();
      if (y->var_id == -1) return -1L;
      if (y->var_id < 0 || y->var_id >= m->variables_number) Unknown();
      const long i = m->positions[y->var_id];
      if (i < 0 || i >= m->variables_number) Unknown();
      return i;
    });
    if (p < 0) return a == 1 ? 1 : 0;
    const std::uintptr_t key = memo.key(x, 1);
    int both;
    if (!memo.find(key, both)) {
      const int t = Eval(1, x->then_node);
      const int e = Eval(x->else_link_type, x->else_node);
      both = t == e ? t : 2;
      memo.store(key, both);
    }
    return Flip(both, a);
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// Cube readers
// ---------------------------------------------------------------------------
void Bdd_cube_into_values(int link, bdd_node* x, int* values, long count,
                          std::vector<long>& written) {
  // Bdd_node_to_literals' walk, its warnings included, on an array the
  // caller keeps at 2.
  struct recording_sink : literal_sink {
    int* values;
    long count;
    std::vector<long>* written;
    void Literal(long position, bool positive) override {
      if (position < 0 || position >= count) return;
      values[position] = positive ? 1 : 0;
      written->push_back(position);
    }
  } out;
  out.values = values;
  out.count = count;
  out.written = &written;
  Walk_cube(link, x, out);
}

void bddpp_manager::Bdd_node_to_literals(int link, bdd_node* x, int* values) {
  for (long i = 0; i < variables_number; ++i) values[i] = 2;
  array_sink out;
  out.values = values;
  out.count = variables_number;
  Walk_cube(link, x, out);
}

void bddpp_manager::Bdd_to_literals(const bdd& f, int* values) {
  Bdd_node_to_literals(f.link_type(), f.node(), values);
}

void bddpp_manager::Bdd_node_to_literals(int link, bdd_node* x, std::list<long>& positives,
                                         std::list<long>& negatives) {
  positives.clear();
  negatives.clear();
  list_sink out;
  out.positives = &positives;
  out.negatives = &negatives;
  Walk_cube(link, x, out);
}

void bddpp_manager::Bdd_to_literals(const bdd& f, std::list<long>& positives,
                                    std::list<long>& negatives) {
  Bdd_node_to_literals(f.link_type(), f.node(), positives, negatives);
}

// ---------------------------------------------------------------------------
// Cube and minterm builders
// ---------------------------------------------------------------------------
bdd bddpp_manager::Literals_to_bdd(int* values) {
  const long count = variables_number;
  bdd r = Bdd_one();
  for (long i = 0; i < count; ++i) {
    if (values[i] == 0)
      r = Bdd_and(r, Bdd_not(Bdd_var_by_index(i)));
    else if (values[i] == 1)
      r = Bdd_and(r, Bdd_var_by_index(i));
  }
  return r;
}

bdd bddpp_manager::Minterm(int number, int n, bdd* functions) {
  if (number < 0) return Bdd_zero();
  bdd r = Bdd_one();
  for (int i = 0; i < n; ++i) {
    r = Bdd_and(r, (number & 1) ? functions[i] : Bdd_not(functions[i]));
    number >>= 1;
  }
  return r;
}

// ---------------------------------------------------------------------------
// Evaluation and satisfying paths
// ---------------------------------------------------------------------------
int bddpp_manager::Bdd_eval_for_literal(const bdd& f, int* values) {
  evaluator e{this, values, bdd_call_memo<int>(cache_enabled())};
  return e.Eval(f.link_type(), f.node());
}

int bddpp_manager::Bdd_OneSat(bdd_node* x, int link, int* values) {
  if (!x) {
    std::cerr << "ERROR: call bddpp_manager::Bdd_OneSat() with null reference" << std::endl;
    Die();
  }
  if (x->var_id == -1) return link == 1 ? 1 : 0;
  // A node of another manager may carry a position the array lacks.
  const long i = Position(x);
  const bool kept = i >= 0 && i < variables_number;
  if (kept) values[i] = 1;
  if (Bdd_OneSat(x->then_node, link, values)) return 1;
  if (kept) values[i] = 0;
  return Bdd_OneSat(x->else_node, link * x->else_link_type, values);
}

bdd bddpp_manager::Bdd_satisfy(const bdd& f) {
  std::vector<int> values(static_cast<std::size_t>(variables_number), 2);
  if (!Bdd_OneSat(f.node(), f.link_type(), values.data())) return Bdd_zero();
  return Literals_to_bdd(values.data());
}

bdd bddpp_manager::Bdd_one_implicant(const bdd& f) {
  if (f.manager_ref() != this || !f.node()) {
    std::cerr << "ERROR in bddpp_manager::Bdd_one_implicant():" << std::endl
              << "   bdd : " << f << ", is not allocated or associated with a bad BDD manager..."
              << std::endl;
    Die();
  }
  if (f.node() == constant_node) return f;
  if (Bdd_is_var(f) || Bdd_is_negvar(f)) return f;
  const bdd x = Bdd_if(f);
  const bdd t = Bdd_then(f);
  if (Bdd_is_one_tautologic(t)) return x;
  const bdd e = Bdd_else(f);
  if (Bdd_is_zero_tautologic(t)) return Bdd_and(Bdd_not(x), Bdd_one_implicant(e));
  if (Bdd_is_one_tautologic(e)) return Bdd_not(x);
  if (Bdd_is_zero_tautologic(e)) return Bdd_and(x, Bdd_one_implicant(t));
  // Follow the side with the smaller support: its cube tends to be shorter.
  if (Node_support(t.node()).size() > Node_support(e.node()).size())
    return Bdd_and(Bdd_not(x), Bdd_one_implicant(e));
  return Bdd_and(x, Bdd_one_implicant(t));
}

// ---------------------------------------------------------------------------
// Function numbers over at most five functions
// ---------------------------------------------------------------------------
std::uint32_t bddpp_manager::Id_function_by_bdd(bdd f, int n, bdd* functions) {
  if (n > 5) {
    std::cerr << "In bddpp_manager::Id_function_by_bdd(): number of variables (" << n
              << ") too big! avorted ..." << std::endl;
    return 0;
  }
  // No function at all leaves the single empty minterm.
  const std::uint32_t minterms = n > 0 ? (1u << n) : 1u;
  std::uint32_t number = 0;
  for (std::uint32_t m = 0; m < minterms; ++m)
    if (Bdd_imply(Minterm(static_cast<int>(m), n, functions), f)) number |= 1u << m;
  return number;
}

bdd bddpp_manager::Bdd_function_by_id(unsigned long number, int n, bdd* functions) {
  // Function numbers are 32-bit.
  std::uint32_t bits = static_cast<std::uint32_t>(number);
  bdd r = Bdd_zero();
  for (int m = 0; bits != 0; ++m, bits >>= 1)
    if (bits & 1u) r = Bdd_or(r, Minterm(m, n, functions));
  return r;
}

// ---------------------------------------------------------------------------
// Supports
// ---------------------------------------------------------------------------
namespace {

// The support of f, or an empty one after the warning when f belongs to
// another manager.
const bdd_support& Checked_support(bddpp_manager* m, const bdd& f) {
  static const bdd_support empty;
  if (f.manager_ref() != m) {
    std::cerr << "Warning: call  bddpp_manager::set_of_index_depend_on() with a bad manager"
              << std::endl;
    return empty;
  }
  return m->Node_support(f.node());
}

}  // namespace

std::set<long> bddpp_manager::set_of_id_depend_on(const bdd& f) {
  return Checked_support(this, f).to_set();
}

std::set<long> bddpp_manager::set_of_index_depend_on(const bdd& f) {
  std::set<long> result;
  for (long id : Checked_support(this, f)) result.insert(positions[id]);
  return result;
}

void bddpp_manager::Present_variables(const bdd& f, int* presence) {
  for (long i = 0; i < variables_number; ++i) presence[i] = 0;
  for (long id : Checked_support(this, f)) presence[positions[id]] = 1;
}

int bddpp_manager::exists_common_variables(const bdd& f, const bdd& g) {
  const bdd_support& s = Checked_support(this, f);
  return s.meets(Checked_support(this, g)) ? 1 : 0;
}
