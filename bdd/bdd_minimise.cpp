// Two-level minimisation: sums of products by four strategies, prime and
// essential implicants, and the simplifications of a function against a
// forbidden set.
//
// The texts that users read are made from these cube lists, and every node
// the algorithms make takes the next global id, so each strategy performs
// its connectives in a fixed order. Faster roads here only leave out
// connectives whose operands were already combined (their nodes exist) or
// that end in a terminal case (they make none).
#include "bdd/bdd_tdd.h"

#include <cstdlib>
#include <iostream>
#include <unordered_map>
#include <vector>

namespace {

[[noreturn]] void Die() {
  std::cerr.flush();
  std::exit(1);
}

}  // namespace

// ---------------------------------------------------------------------------
// Cube lists already computed
// ---------------------------------------------------------------------------
// Entries hold node pointers without references: they are dropped, unread,
// as soon as the manager has removed a node from its unique table (garbage
// collection), so they never name a freed node. Nodes leave the table only
// there, and then the number of nodes made less the number in the table
// grows.
struct bddpp_manager::sop_memo {
  struct key {
    const bdd_node* node;
    int link;
    int kind;
    bool operator==(const key& o) const {
      return node == o.node && link == o.link && kind == o.kind;
    }
  };
  struct key_hash {
    std::size_t operator()(const key& k) const {
      return std::hash<const void*>()(k.node) * 31u + static_cast<std::size_t>(k.link < 0) * 7u +
             static_cast<std::size_t>(k.kind);
    }
  };
  using cubes = std::vector<std::pair<bdd_node*, int>>;

  long removed = 0;
  long variables = 0;
  std::unordered_map<key, cubes, key_hash> entries;

  // Forgets everything when a node may have gone or the variables changed.
  void Validate(bddpp_manager* m) {
    const long now_removed =
        m->next_global_id - 2 - static_cast<long>(m->unique_table ? m->unique_table->size() : 0);
    if (now_removed != removed || m->variables_number != variables) {
      entries.clear();
      removed = now_removed;
      variables = m->variables_number;
    }
  }
};

void bddpp_manager::sop_memo_deleter::operator()(sop_memo* p) const { delete p; }

namespace bdd_minimise {

namespace {
// Bounds the memory of a long run; a cleared table only costs recomputation.
constexpr std::size_t memo_limit = 1u << 16;
}  // namespace

bool Memo_find(bddpp_manager* m, const bdd& f, memo_kind kind, std::list<bdd>& cubes) {
  if (!m->cache_enabled() || !m->sop_memo_) return false;
  bddpp_manager::sop_memo& memo = *m->sop_memo_;
  memo.Validate(m);
  auto found = memo.entries.find({f.node(), f.link_type(), kind});
  if (found == memo.entries.end()) return false;
  cubes.clear();
  for (const auto& c : found->second) cubes.emplace_back(m, c.second, c.first);
  return true;
}

void Memo_store(bddpp_manager* m, const bdd& f, memo_kind kind, const std::list<bdd>& cubes) {
  if (!m->cache_enabled()) return;
  if (!m->sop_memo_) m->sop_memo_.reset(new bddpp_manager::sop_memo);
  bddpp_manager::sop_memo& memo = *m->sop_memo_;
  memo.Validate(m);
  if (memo.entries.size() >= memo_limit) memo.entries.clear();
  bddpp_manager::sop_memo::cubes& entry = memo.entries[{f.node(), f.link_type(), kind}];
  entry.clear();
  for (const bdd& c : cubes) entry.emplace_back(c.node(), c.link_type());
}

std::vector<char> Redundant_cubes(bddpp_manager* m, const bdd& f, std::vector<bdd>& cubes,
                                  bool drop) {
  std::vector<char> redundant(cubes.size(), 0);
  // The disjunction for place k runs through the places before k, then those
  // after it. Its first part only grows by the cube at k - 1 from one place to
  // the next, so it is carried over instead of being made again.
  bdd before = m->Bdd_zero();
  for (std::size_t k = 0; k < cubes.size(); ++k) {
    if (k > 0) before = m->Bdd_or(before, cubes[k - 1]);
    bdd s = before;
    // Once the disjunction is f, adding a cube that implies f gives f again
    // and makes no node (every step lands on a cofactor of f).
    for (std::size_t j = k + 1; j < cubes.size() && s != f; ++j) s = m->Bdd_or(s, cubes[j]);
    redundant[k] = m->Bdd_equiv(s, f) ? 1 : 0;
    if (drop && redundant[k]) cubes[k] = m->Bdd_zero();
  }
  return redundant;
}

}  // namespace bdd_minimise

using namespace bdd_minimise;

// ---------------------------------------------------------------------------
// Strategy choice
// ---------------------------------------------------------------------------
void bddpp_manager::Bdd_sop(const bdd& f, std::list<bdd>& cubes, int strategy) {
  if (f.manager_ref() != this || !f.node() || f.node()->manager() != this) {
    std::cerr << "ERROR in bddpp_manager::Bdd_sop():" << std::endl
              << "   bdd : " << f
              << ", is not allocated or associated with a bad BDD manager..." << std::endl;
    Die();
  }
  switch (strategy) {
    case 1:
      Bdd_sop_1(f, cubes);
      break;
    case 2:
      Bdd_sop_2(f, cubes);
      break;
    case 3:
      Bdd_sop_2plus(f, cubes);
      break;
    default:
      Bdd_sop_0(f, cubes);
      break;
  }
}

int bddpp_manager::Bdd_sop(const bdd& f, bdd* cubes, int size, int strategy) {
  std::cerr << "warning: calling obsolete version of bddpp_manager::Bdd_sop() ..." << std::endl;
  std::list<bdd> found;
  Bdd_sop(f, found, strategy);
  int copied = 0;
  for (const bdd& c : found) {
    if (!cubes || copied >= size) break;
    cubes[copied++] = c;
  }
  if (copied < static_cast<int>(found.size()))
    std::cerr << "warning: bddpp_manager::Bdd_sop(): room for " << copied << " of "
              << found.size() << " cubes only" << std::endl;
  return copied;
}

// ---------------------------------------------------------------------------
// Strategy 0: the disjoint path cubes, then-first
// ---------------------------------------------------------------------------
void bddpp_manager::Bdd_sop_0(const bdd& f0, std::list<bdd>& cubes) {
  const bdd f = f0;  // f0 may live in the list emptied below
  if (Memo_find(this, f, memo_sop0, cubes)) return;
  cubes.clear();
  if (Bdd_is_one_tautologic(f)) {
    cubes.push_back(f);
  } else {
    bdd rest = f;
    while (!Bdd_is_zero_tautologic(rest)) {
      bdd c = Bdd_satisfy(rest);
      cubes.push_back(c);
      rest = Bdd_and(rest, Bdd_not(c));
    }
  }
  Memo_store(this, f, memo_sop0, cubes);
}

// ---------------------------------------------------------------------------
// Strategy 1: path cubes widened literal by literal, then made irredundant
// ---------------------------------------------------------------------------
void bddpp_manager::Bdd_sop_1(const bdd& f0, std::list<bdd>& cubes) {
  const bdd f = f0;
  if (Memo_find(this, f, memo_sop1, cubes)) return;
  if (Bdd_is_tautology(f)) {
    cubes.clear();
    cubes.push_back(f);
    Memo_store(this, f, memo_sop1, cubes);
    return;
  }
  std::list<bdd> paths;
  Bdd_sop_0(f, paths);
  std::vector<bdd> widened;
  std::vector<int> presence(static_cast<std::size_t>(variables_number));
  for (const bdd& c : paths) {
    bdd d = c;
    Present_variables(c, presence.data());
    for (long i = 0; i < static_cast<long>(presence.size()); ++i) {
      if (!presence[static_cast<std::size_t>(i)]) continue;
      bdd t = Bdd_exist(d, Bdd_var_by_index(i));
      if (Bdd_is_one_tautologic(Bdd_reduce(f, t))) d = t;
    }
    widened.push_back(d);
  }
  Redundant_cubes(this, f, widened, true);
  cubes.clear();
  for (const bdd& c : widened)
    if (!Bdd_is_zero_tautologic(c)) cubes.push_back(c);
  Memo_store(this, f, memo_sop1, cubes);
}

// ---------------------------------------------------------------------------
// Strategy 2: essential primes completed by further primes, unless the
// cover of strategy 1 is smaller
// ---------------------------------------------------------------------------
void bddpp_manager::Bdd_sop_2(const bdd& f0, std::list<bdd>& cubes) {
  const bdd f = f0;
  if (Memo_find(this, f, memo_sop2, cubes)) return;
  std::list<bdd> essential, others;
  Bdd_essential_implicants(f, essential, others);
  cubes.clear();
  bdd cover = Bdd_zero();
  for (const bdd& e : essential) {
    cubes.push_back(e);
    cover = Bdd_or(cover, e);
  }
  // First completion: primes disjoint from the cover so far.
  bool stalled = false;
  while (!Bdd_equiv(cover, f)) {
    bool added = false;
    for (const bdd& p : others) {
      if (Bdds_excl(p, cover)) {
        cubes.push_back(p);
        cover = Bdd_or(cover, p);
        added = true;
        break;
      }
    }
    if (!added) {
      stalled = true;
      break;
    }
  }
  // Second completion: any prime that adds to the cover.
  if (stalled) {
    for (const bdd& p : others) {
      if (Bdd_equiv(cover, f)) break;
      bdd wider = Bdd_or(cover, p);
      if (!Bdd_equiv(wider, cover)) {
        cubes.push_back(p);
        cover = wider;
      }
    }
  }
  std::list<bdd> first;
  Bdd_sop_1(f, first);
  if (first.size() < cubes.size()) cubes.swap(first);
  Memo_store(this, f, memo_sop2, cubes);
}

// ---------------------------------------------------------------------------
// Strategy 3: the fixed four-variable covers, else strategy 2
// ---------------------------------------------------------------------------
void bddpp_manager::Bdd_sop_2plus(const bdd& f0, std::list<bdd>& cubes) {
  const bdd f = f0;
  // The fixed covers need the variables at positions 0 to 3; a smaller
  // manager is served by strategy 2 rather than stopped.
  if (variables_number < 4) {
    Bdd_sop_2(f, cubes);
    return;
  }
  if (Memo_find(this, f, memo_sop3, cubes)) return;
  if (!Fixed_cover(this, f, cubes)) Bdd_sop_2(f, cubes);
  Memo_store(this, f, memo_sop3, cubes);
}

// ---------------------------------------------------------------------------
// Prime and essential implicants
// ---------------------------------------------------------------------------
void bddpp_manager::Bdd_prime_implicants(const bdd& f0, std::list<bdd>& primes) {
  const bdd f = f0;
  if (Memo_find(this, f, memo_primes, primes)) return;
  primes.clear();
  if (Bdd_is_tautology(f))
    primes.push_back(f);
  else
    Prime_implicants(this, f, primes);
  Memo_store(this, f, memo_primes, primes);
}

void bddpp_manager::Bdd_essential_implicants(const bdd& f0, std::list<bdd>& essential,
                                             std::list<bdd>& others) {
  const bdd f = f0;
  std::list<bdd> primes;
  Bdd_prime_implicants(f, primes);
  essential.clear();
  others.clear();
  std::vector<bdd> p(primes.begin(), primes.end());
  const std::vector<char> redundant = Redundant_cubes(this, f, p, false);
  for (std::size_t k = 0; k < p.size(); ++k) (redundant[k] ? others : essential).push_back(p[k]);
}

// ---------------------------------------------------------------------------
// Simplification against a forbidden set
// ---------------------------------------------------------------------------
namespace {

// Quantifies out, in ascending creation number, each variable of f's support
// that the test admits, keeping each step while the result stays disjoint
// from g.
template <class Admit>
bdd Widen(bddpp_manager* m, const bdd& f, const bdd& g, Admit admit) {
  if (m->Bdd_is_tautology(f)) return f;
  bdd r = f;
  for (long id : m->set_of_id_depend_on(f)) {
    if (!admit(id)) continue;
    bdd t = m->Bdd_exist(r, m->Bdd_var_by_id(id));
    if (m->Bdds_excl(t, g)) r = t;
  }
  return r;
}

}  // namespace

bdd bddpp_manager::Bdd_simplify(const bdd& f, const bdd& g) {
  return Widen(this, f, g, [](long) { return true; });
}

bdd bddpp_manager::Bdd_simplify2(const bdd& f, const bdd& g) {
  if (Bdd_is_tautology(f)) return f;
  const long top = Bdd_if_index(f);
  return Widen(this, f, g, [top](long id) { return id < top; });
}

bdd bddpp_manager::Bdd_simplify3(const bdd& f, const bdd& g) {
  if (Bdd_is_tautology(f)) return f;
  std::list<bdd> primes;
  Bdd_prime_implicants(f, primes);
  // Every prime is widened before any disjunction is made: the nodes of the
  // widenings come first.
  for (bdd& p : primes) p = Bdd_simplify(p, g);
  bdd r = Bdd_zero();
  for (const bdd& p : primes) r = Bdd_or(r, p);
  return r;
}
