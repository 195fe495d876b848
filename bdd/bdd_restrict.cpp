// Restriction by a cube, a value array or a function; quantification of one
// variable; projection on the first variables of the order; composition and
// renaming of variables.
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

[[noreturn]] void Null_function() {
  std::cerr << "Error in Bdd_cube_reduce(): bdd has a Null pointer!" << std::endl;
  Die();
}

inline long Position(const bdd_node* x) { return x->manager()->positions[x->var_id]; }

// Restriction of a node by a value array. Complementing the operand
// complements the result and makes the same nodes, so results are kept for
// the link type +1 only.
struct array_restrictor {
  bddpp_manager* m;
  const int* values;
  bdd_call_memo<bdd_memo_result> memo;

  bdd_node* Run(int a, bdd_node* x, int& link) {
    long p;
    x = Bdd_follow_values(x, a, values, p, [](const bdd_node* y) {
      if (!y) Null_function();
      return y->var_id == -1 ? -1L : Position(y);
    });
    if (p < 0) {
      link = a;
      return x;
    }
    return Expand(a, x, p, link);
  }

  bdd_node* Expand(int a, bdd_node* x, long p, int& link) {
    const std::uintptr_t key = memo.key(x, 1);
    bdd_memo_result r;
    if (!memo.find(key, r)) {
      int t, e;
      bdd_node* tn = Run(1, x->then_node, t);
      bdd_node* en = Run(x->else_link_type, x->else_node, e);
      if (tn == en && t == e) {
        r = {tn, t};
      } else {
        r.link = 1;
        r.node = m->Find_or_create_bdd_node(p, t, e, tn, en, r.link);
      }
      memo.store(key, r);
    }
    link = r.link * a;
    return r.node;
  }
};

// Existential projection on the positions above c.
struct projector : bdd_handle_recursion<projector> {
  long c;
  projector(bddpp_manager* manager, long first)
      : bdd_handle_recursion(manager, manager), c(first) {}

  bdd Build(const bdd& f, bdd_node* x) {
    const long p = to->Node_position(x);
    if (p >= c) return to->Bdd_one();
    bdd k1 = Run(to->Bdd_then(f));
    bdd k0 = Run(to->Bdd_else(f));
    return to->Bdd_ite(1, p, k1, k0);
  }
};

// Composition: f with the variable of v (by creation number) replaced by g.
struct composer : bdd_handle_recursion<composer> {
  long var_id;
  const bdd& g;
  composer(bddpp_manager* manager, long v, const bdd& by)
      : bdd_handle_recursion(manager, manager), var_id(v), g(by) {}

  bdd Build(const bdd& f, bdd_node* x) {
    bdd c1 = Run(to->Bdd_then(f));
    bdd c0 = Run(to->Bdd_else(f));
    if (x->var_id == var_id) return to->Bdd_ite(g, c1, c0);
    return to->Bdd_ite(1, to->Node_position(x), c1, c0);
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// Restriction by a value array or a cube
// ---------------------------------------------------------------------------
bdd_node* bddpp_manager::Bdd_cube_reduce(int link, bdd_node* x, int* values, int& result_link) {
  array_restrictor r{this, values, bdd_call_memo<bdd_memo_result>(cache_enabled())};
  return r.Run(link, x, result_link);
}

bdd_node* bddpp_manager::Bdd_cube_reduce(int link, bdd_node* x, int cube_link, bdd_node* cube,
                                         int& result_link) {
  if (!x) Null_function();
  result_link = link;
  if (x == constant_node) return x;
  if (!cube) {
    std::cerr << "Error in Bdd_cube_reduce(): assertion has a Null pointer!" << std::endl;
    Die();
  }
  if (cube == constant_node) return x;
  // The array of the cube's values is the thread's, kept at 2 between
  // calls: a call writes the cube's few literals and takes them back,
  // instead of making and filling an array of every variable. A call made
  // while another one holds it (none does today) takes an array of its own.
  struct scratch {
    std::vector<int> values;
    std::vector<long> written;
    bool busy = false;
  };
  thread_local scratch held;
  if (held.busy) {
    std::vector<int> values(static_cast<std::size_t>(variables_number), 2);
    Bdd_node_to_literals(cube_link, cube, values.data());
    return Bdd_cube_reduce(link, x, values.data(), result_link);
  }
  if (held.values.size() < static_cast<std::size_t>(variables_number))
    held.values.resize(static_cast<std::size_t>(variables_number), 2);
  held.busy = true;
  struct release {
    scratch& s;
    ~release() {
      for (long p : s.written) s.values[static_cast<std::size_t>(p)] = 2;
      s.written.clear();
      s.busy = false;
    }
  } undo{held};
  Bdd_cube_into_values(cube_link, cube, held.values.data(), variables_number, held.written);
  return Bdd_cube_reduce(link, x, held.values.data(), result_link);
}

bdd bddpp_manager::Bdd_cube_reduce(const bdd& f, const bdd& c) {
  int link = 1;
  bdd_node* r = Bdd_cube_reduce(f.link_type(), f.node(), c.link_type(), c.node(), link);
  return bdd(this, link, r);
}

bdd bddpp_manager::Bdd_eval(const bdd& f, int* values) {
  bdd r = f;
  for (long i = 0; i < variables_number; ++i) {
    if (values[i] == 1)
      r = Bdd_cube_reduce(r, Bdd_var_by_index(i));
    else if (values[i] == 0)
      r = Bdd_cube_reduce(r, Bdd_not(Bdd_var_by_index(i)));
  }
  return r;
}

namespace {

// Whether f can still be 1 with the variable at the position set to the
// value: 0 for a position out of range or a variable f does not depend on.
int Awaited(bddpp_manager* m, const bdd& f, long position, bool value) {
  if (position < 0 || position >= m->variables_number) return 0;
  if (!m->Variable_awaited(f, position)) return 0;
  bdd literal = m->Bdd_var_by_index(position);
  if (!value) literal = m->Bdd_not(literal);
  return m->Bdd_is_zero_tautologic(m->Bdd_cube_reduce(f, literal)) ? 0 : 1;
}

}  // namespace

int bddpp_manager::Variable_true_awaited(const bdd& f, long position) {
  return Awaited(this, f, position, true);
}

int bddpp_manager::Variable_false_awaited(const bdd& f, long position) {
  return Awaited(this, f, position, false);
}

// ---------------------------------------------------------------------------
// Quantification of one variable
// ---------------------------------------------------------------------------
namespace {

// The two restrictions of f by the literal v and by its complement, or
// false when f stays as it is (v no literal, or f independent of it).
bool Both_restrictions(bddpp_manager* m, const bdd& f, const bdd& v, bdd& by_v, bdd& by_not_v) {
  if (!m->Bdd_is_var(v) && !m->Bdd_is_negvar(v)) return false;
  if (!m->Bdd_depends_on(f, v)) return false;
  by_v = m->Bdd_cube_reduce(f, v);
  by_not_v = m->Bdd_cube_reduce(f, m->Bdd_not(v));
  return true;
}

}  // namespace

bdd bddpp_manager::Bdd_exist(const bdd& f, const bdd& v) {
  bdd r1, r0;
  if (!Both_restrictions(this, f, v, r1, r0)) return f;
  return Bdd_or(r1, r0);
}

bdd bddpp_manager::Bdd_forall(const bdd& f, const bdd& v) {
  bdd r1, r0;
  if (!Both_restrictions(this, f, v, r1, r0)) return f;
  return Bdd_and(r1, r0);
}

// ---------------------------------------------------------------------------
// Restriction by a function
// ---------------------------------------------------------------------------
bdd bddpp_manager::Bdd_reduce(const bdd& f, const bdd& g) {
  if (!exists_common_variables(f, g)) return f;
  if (Bdd_is_cube(g)) return Bdd_cube_reduce(f, g);
  // The conjunction of the restrictions of f by every path cube of g.
  bdd rest = g;
  bdd result = Bdd_one();
  while (!Bdd_is_zero_tautologic(rest)) {
    bdd c = Bdd_satisfy(rest);
    if (!Bdd_is_cube(c)) {
      std::cerr << "ERROR about !!!" << std::endl;
      Print_bdd_structure(std::cerr, c);
      Die();
    }
    result = Bdd_and(result, Bdd_cube_reduce(f, c));
    rest = Bdd_and(rest, Bdd_not(c));
  }
  return result;
}

// ---------------------------------------------------------------------------
// Projection, composition and renaming
// ---------------------------------------------------------------------------
bdd bddpp_manager::Bdd_keep_first_variables(const bdd& f, long c) {
  return projector(this, c).Run(f);
}

bdd bddpp_manager::Bdd_compose(const bdd& f, const bdd& v, const bdd& g) {
  if (!Bdd_is_var(v)) {
    std::cerr << "Warning in bddpp_manager::Bdd_compose(): second parametre is not a variable!"
              << std::endl;
    return Bdd_zero();
  }
  return Bdd_compose_loc(f, v, g);
}

bdd bddpp_manager::Bdd_compose_loc(const bdd& f, const bdd& v, const bdd& g) {
  // A v without node matches no variable: f is rebuilt unchanged.
  return composer(this, v.node() ? v.node()->var_id : -3, g).Run(f);
}

bdd bddpp_manager::Bdd_replace_vars(const bdd& f, long* table) {
  return bdd_position_renamer(this, table).Run(f);
}
