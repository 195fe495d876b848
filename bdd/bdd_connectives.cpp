// Boolean connectives and tests. Conjunction and disjunction are the two
// node-level recursions that make inner nodes from other functions; every
// other connective is composed from them and from the free negation.
#include "bdd/bddpp.h"

#include "bdd/bdd_cache.h"

#include <cstdlib>
#include <iostream>
#include <utility>

namespace {

[[noreturn]] void Die() {
  std::cerr.flush();
  std::exit(1);
}

// Conjunction (And = true) or disjunction (And = false) of x under link a
// and y under link b. Then side before else side, so the nodes of the then
// side take their global ids first.
template <bool And>
struct apply {
  bddpp_manager* m;
  bdd_cache* cache;
  bdd_node* one;
  // The manager's positions by creation number: no variable comes or goes
  // during one operation, and every node met is the manager's own.
  const long* pos;

  void Null_operand(bdd_node* x, bdd_node* y) {
    if (And) {
      std::cerr << "ERROR: call bddpp_manager::Bdd_and() with null reference" << std::endl;
      std::cerr << "Bdd_and(" << static_cast<const void*>(x) << "," << static_cast<const void*>(y)
                << ")" << std::endl;
    } else {
      std::cerr << "ERROR: call bddpp_manager::Bdd_or() with null reference" << std::endl;
    }
    Die();
  }

  // An operand of another manager would be read through this manager's
  // order and end up as a child of this manager's nodes.
  void Foreign_operand(bdd_node* x, bdd_node* y) {
    std::cerr << "ERROR: call bddpp_manager::" << (And ? "Bdd_and" : "Bdd_or")
              << "() with a bdd of another manager" << std::endl;
    std::cerr << (And ? "Bdd_and(" : "Bdd_or(") << static_cast<const void*>(x) << ","
              << static_cast<const void*>(y) << ")" << std::endl;
    Die();
  }

  // A result: its node and the link type it is reached through, returned
  // in two registers rather than through memory.
  struct result {
    bdd_node* node;
    int link;
  };

  bdd_node* start(int a, bdd_node* x, int b, bdd_node* y, int& link) {
    if (!x || !y) Null_operand(x, y);
    if (x->manager() != m || y->manager() != m) Foreign_operand(x, y);
    const result r = cache ? run<true>(a, x, b, y) : run<false>(a, x, b, y);
    link = r.link;
    return r.node;
  }

  [[noreturn]] __attribute__((noinline, cold)) void Internal_error(int a, bdd_node* x, int b,
                                                                   bdd_node* y, bdd_node* r,
                                                                   int link, long px, long py);

  // Computed-table key of a sub-problem. The operands commute, and f or g
  // is not (not f and not g), reached through the same nodes in the same
  // order: both recursions share the entries of the conjunction.
  static constexpr int sign = And ? 1 : -1;
  static void Key(int a, const bdd_node* x, int b, const bdd_node* y, std::uintptr_t& kx,
                  std::uintptr_t& ky) {
    kx = bdd_cache::tag(x, sign * a);
    ky = bdd_cache::tag(y, sign * b);
    if (kx > ky) std::swap(kx, ky);
  }

  // Terminal rules, in this order: true with the result when one applies.
  bool Terminal(int a, bdd_node* x, int b, bdd_node* y, result& r) const {
    if (x == one) {
      if (And ? a == 1 : a == -1)
        r = {y, b};
      else
        r = {one, And ? -1 : 1};
      return true;
    }
    if (y == one) {
      if (And ? b == 1 : b == -1)
        r = {x, a};
      else
        r = {one, And ? -1 : 1};
      return true;
    }
    if (x == y) {
      if (a == b)
        r = {x, a};
      else
        r = {one, And ? -1 : 1};
      return true;
    }
    return false;
  }

  template <bool Cached>
  result run(int a, bdd_node* x, int b, bdd_node* y) {
    result r;
    if (Terminal(a, x, b, y, r)) return r;
    return Inner<Cached>(a, x, b, y, no_place);
  }

  // The recursion proper, on two operands that no terminal rule takes, with
  // the computed table on (Cached) or off. Every node met below an operand
  // is an inner node or the constant, never null: the operands were checked
  // once, in start(). The terminal rules are tried by the caller, so that
  // the many sub-problems they settle cost no call. `at` is the table entry
  // of the sub-problem when the caller has already found it, else no_place.
  static constexpr std::size_t no_place = ~std::size_t(0);
  template <bool Cached>
  result Inner(int a, bdd_node* x, int b, bdd_node* y, std::size_t at) {
    // The operands' variables are wanted on a miss: their loads start
    // beside the table's, so that the two waits overlap.
    const long vx = x->var_id, vy = y->var_id;
    // Both operands are inner or variable nodes: a sub-problem met before
    // has its result (and every node below it) already made.
    std::uintptr_t kx = 0, ky = 0;
    const std::uint32_t op = bdd_cache::op_and;
    std::size_t table_size = 0;
    if (Cached) {
      table_size = cache->size();
      Key(a, x, b, y, kx, ky);
      if (at == no_place) at = cache->place(op, kx, ky);
      bdd_node* r;
      int link;
      if (cache->find_at(at, op, kx, ky, r, link)) return {r, sign * link};
    }

    const long px = pos[vx], py = pos[vy];
    // The two sub-problems, in the order of the expansion.
    bdd_node *tx, *ty, *ex, *ey;
    int ta, tb, ea, eb;
    long p;
    if (px < py) {
      tx = x->then_node, ta = a, ty = y, tb = b;
      ex = x->else_node, ea = a * x->else_link_type, ey = y, eb = b;
      p = px;
    } else if (px > py) {
      tx = y->then_node, ta = b, ty = x, tb = a;
      ex = y->else_node, ea = b * y->else_link_type, ey = x, eb = a;
      p = py;
    } else {
      tx = x->then_node, ta = a, ty = y->then_node, tb = b;
      ex = x->else_node, ea = a * x->else_link_type, ey = y->else_node, eb = b * y->else_link_type;
      p = px;
    }
    // Ask the memory for what both sub-problems read first (their nodes and
    // their computed-table entries), so that those loads overlap instead of
    // following one another: the then side's first, as it is read at once.
    // The places of their entries are handed down, the else side's only
    // while the nodes of the then side have not grown the table.
    // Set by the terminal rules or by the recursion below.
    result t{}, e{};
    const bool t_done = Terminal(ta, tx, tb, ty, t);
    const bool e_done = Terminal(ea, ex, eb, ey, e);
    std::size_t then_at = no_place, else_at = no_place;
    if (Cached) {
      std::uintptr_t k1, k2;
      if (!t_done) {
        Key(ta, tx, tb, ty, k1, k2);
        then_at = cache->place(op, k1, k2);
        cache->prefetch_at(then_at);
        __builtin_prefetch(tx);
        __builtin_prefetch(ty);
      }
      if (!e_done) {
        Key(ea, ex, eb, ey, k1, k2);
        else_at = cache->place(op, k1, k2);
        cache->prefetch_at(else_at);
        __builtin_prefetch(ex);
        __builtin_prefetch(ey);
      }
    }
    if (!t_done) t = Inner<Cached>(ta, tx, tb, ty, then_at);
    if (!e_done) {
      if (Cached && cache->size() != table_size) else_at = no_place;
      e = Inner<Cached>(ea, ex, eb, ey, else_at);
    }
    result r;
    if (t.node == e.node && t.link == e.link) {
      r = t;
    } else {
      r.link = 1;
      r.node = m->Find_or_create_bdd_node(p, t.link, e.link, t.node, e.node, r.link);
    }
    if (r.node != one) {
      const long pr = pos[r.node->var_id];
      if (__builtin_expect(pr < px && pr < py, 0))
        Internal_error(a, x, b, y, r.node, r.link, px, py);
    }
    if (Cached) {
      // The nodes made below may have grown the table, and moved the place.
      if (cache->size() != table_size) at = cache->place(op, kx, ky);
      cache->store_at(at, op, kx, ky, r.node, sign * r.link);
    }
    return r;
  }
};

template <bool And>
void apply<And>::Internal_error(int a, bdd_node* x, int b, bdd_node* y, bdd_node* r, int link,
                                long px, long py) {
  std::ostream& err = std::cerr;
  if (And)
    err << "INTERNAL ERROR in Bdd_and(): result has an index (" << m->Node_position(r)
        << ") less than the operands (" << px << " ) of x  and (" << py << ") of y!" << std::endl;
  else
    err << "INTERNAL ERROR in Bdd_or(): result has an index (" << m->Node_position(r)
        << ") less than the operands (" << px << ") and (" << py << ")!" << std::endl;
  m->Bdd_global_clear_marks();
  long n = m->Bdd_incremental_id(x, 0);
  n = m->Bdd_incremental_id(y, n);
  m->Bdd_incremental_id(r, n);
  m->Bdd_clear_marks(x);
  m->Bdd_clear_marks(y);
  m->Bdd_clear_marks(r);
  err << std::endl << std::endl << "param1= " << (a == -1 ? "NOT" : "") << std::endl;
  m->Print_bdd_structure_loc(err, 5, x);
  if (And && !x->is_correct()) err << "BE CAREFUL: x is not correct!" << std::endl << std::endl;
  err << "param2=" << (b == -1 ? "NOT" : "") << std::endl;
  m->Print_bdd_structure_loc(err, 5, y);
  if (And && !y->is_correct()) err << "BE CAREFUL: y is not correct!" << std::endl << std::endl;
  err << "result=" << (link == -1 ? "NOT" : "") << std::endl;
  m->Print_bdd_structure_loc(err, 5, r);
  err << std::endl;
  m->Bdd_stats(err);
  Die();
}

}  // namespace

bdd bddpp_manager::Bdd_not(const bdd& f) { return bdd(this, -f.link_type(), f.node()); }

bdd_node* bddpp_manager::Bdd_and(int a, bdd_node* x, int b, bdd_node* y, int& link) {
  return apply<true>{this, cache(), constant_node, positions}.start(a, x, b, y, link);
}

bdd_node* bddpp_manager::Bdd_or(int a, bdd_node* x, int b, bdd_node* y, int& link) {
  return apply<false>{this, cache(), constant_node, positions}.start(a, x, b, y, link);
}

bdd bddpp_manager::Bdd_and(const bdd& f, const bdd& g) {
  int link = 1;
  bdd_node* r = Bdd_and(f.link_type(), f.node(), g.link_type(), g.node(), link);
  return bdd(this, link, r);
}

bdd bddpp_manager::Bdd_or(const bdd& f, const bdd& g) {
  int link = 1;
  bdd_node* r = Bdd_or(f.link_type(), f.node(), g.link_type(), g.node(), link);
  return bdd(this, link, r);
}

bdd bddpp_manager::Bdd_nand(const bdd& f, const bdd& g) { return Bdd_not(Bdd_and(f, g)); }
bdd bddpp_manager::Bdd_nor(const bdd& f, const bdd& g) { return Bdd_not(Bdd_or(f, g)); }

bdd bddpp_manager::Bdd_xor(const bdd& f, const bdd& g) {
  bdd left = Bdd_and(f, Bdd_not(g));
  bdd right = Bdd_and(Bdd_not(f), g);
  return Bdd_or(left, right);
}

bdd bddpp_manager::Bdd_xnor(const bdd& f, const bdd& g) { return Bdd_not(Bdd_xor(f, g)); }
bdd bddpp_manager::Bdd_eq(const bdd& f, const bdd& g) { return Bdd_xnor(f, g); }
bdd bddpp_manager::Bdd_implication(const bdd& f, const bdd& g) { return Bdd_or(Bdd_not(f), g); }

bdd bddpp_manager::Bdd_ite(const bdd& f, const bdd& g, const bdd& h) {
  bdd left = Bdd_and(f, g);
  bdd right = Bdd_and(Bdd_not(f), h);
  return Bdd_or(left, right);
}

bdd bddpp_manager::Bdd_ite(int link, long position, const bdd& g, const bdd& h) {
  bdd f;
  if (position == -1) {
    f = bdd(this, link, constant_node);
  } else if (position >= 0 && position < variables_number) {
    f = bdd(this, link, variable_nodes[creation_numbers[position]]);
  } else {
    std::cerr << "ERROR: abnormal index in bddpp_manager::Bdd_ite()" << std::endl;
    f = bdd(this, link, nullptr);
  }
  return Bdd_ite(f, g, h);
}

// ---------------------------------------------------------------------------
// Tests
// ---------------------------------------------------------------------------
namespace {
inline bool Is_one(const bdd& f, const bdd_node* one) {
  return f.node() == one && f.link_type() == 1;
}
inline bool Is_zero(const bdd& f, const bdd_node* one) {
  return f.node() == one && f.link_type() == -1;
}
}  // namespace

int bddpp_manager::Bdds_excl(const bdd& f, const bdd& g) {
  return Is_zero(Bdd_and(f, g), constant_node) ? 1 : 0;
}
int bddpp_manager::Bdds_exclude(const bdd& f, const bdd& g) { return Bdds_excl(f, g); }

int bddpp_manager::Bdd_equiv(const bdd& f, const bdd& g) {
  return Is_one(Bdd_xnor(f, g), constant_node) ? 1 : 0;
}

int bddpp_manager::Bdd_imply(const bdd& f, const bdd& g) {
  return Is_one(Bdd_or(Bdd_not(f), g), constant_node) ? 1 : 0;
}

int bddpp_manager::Bdd_is_tautology(const bdd& f, int v) {
  return (v != 0 ? Is_one(f, constant_node) : Is_zero(f, constant_node)) ? 1 : 0;
}
int bddpp_manager::Bdd_is_tautology(const bdd& f) { return f.node() == constant_node ? 1 : 0; }
int bddpp_manager::Bdd_is_one_tautologic(const bdd& f) { return Is_one(f, constant_node) ? 1 : 0; }
int bddpp_manager::Bdd_is_zero_tautologic(const bdd& f) {
  return Is_zero(f, constant_node) ? 1 : 0;
}

namespace {
bool Is_literal_node(const bdd_node* x, const bdd_node* one) {
  return x && x != one && x->then_node == one && x->else_node == one && x->else_link_type == -1;
}
}  // namespace

int bddpp_manager::Bdd_is_var(const bdd& f) {
  return Is_literal_node(f.node(), constant_node) && f.link_type() == 1 ? 1 : 0;
}
int bddpp_manager::Bdd_is_negvar(const bdd& f) {
  return Is_literal_node(f.node(), constant_node) && f.link_type() == -1 ? 1 : 0;
}

int bddpp_manager::Bdd_is_cube(const bdd& f) {
  // Down the one branch that is not 0, as deep as the cube is long: a loop,
  // not a recursion.
  bdd g = f;
  while (g.node() != constant_node) {
    bdd t = Bdd_then(g);
    if (Is_zero(t, constant_node)) {
      g = Bdd_else(g);
      continue;
    }
    bdd e = Bdd_else(g);
    if (!Is_zero(e, constant_node)) return 0;
    g = t;
  }
  return 1;
}

int bddpp_manager::Bdd_node_depends_on(bdd_node* x, bdd_node* y) {
  if (!x || !y || x->manager() != this || y->manager() != this) {
    std::cerr << "Error in bddpp_manager::Bdd_node_depends_on():  bad Bdd manager or bdd(s) not "
                 "initialized!"
              << std::endl;
    return 0;
  }
  if (x->var_id == y->var_id) return 1;
  if (x == constant_node) return 0;
  return Node_support(x).contains(y->var_id) ? 1 : 0;
}

int bddpp_manager::Bdd_depends_on(const bdd& f, const bdd& v) {
  return Bdd_node_depends_on(f.node(), v.node());
}

int bddpp_manager::Variable_awaited(const bdd& f, long position) {
  if (position < 0 || position >= variables_number) return 0;
  return Bdd_node_depends_on(f.node(), variable_nodes[creation_numbers[position]]);
}

bdd bddpp_manager::Bdd_swap_vars(const bdd&, const bdd&, const bdd&) {
  std::cerr << "bddpp_manager::Bdd_swap_vars(bdd f) A FAIRE" << std::endl;
  return Bdd_zero();
}
