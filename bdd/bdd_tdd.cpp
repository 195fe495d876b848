// The ternary decision tree of a function and the prime implicants drawn
// from it.
#include "bdd/bdd_tdd.h"

#include <deque>
#include <iostream>
#include <unordered_map>

Tdd::Tdd(bddpp_manager* m, bdd f)
    : manager(m), then_child(nullptr), else_child(nullptr), dont_care_child(nullptr) {
  if (!m) {
    std::cerr << "in Tdd::Tdd() : error: bdd manager not yet created !" << std::endl;
    return;
  }
  if (m->Bdd_is_tautology(f)) {
    top = f;
    return;
  }
  top = m->Bdd_if(f);
  bdd t = m->Bdd_then(f);
  bdd e = m->Bdd_else(f);
  then_child = new Tdd(m, t);
  else_child = new Tdd(m, e);
  dont_care_child = new Tdd(m, m->Bdd_and(t, e));
}

Tdd::~Tdd() {
  // Children exist only below a variable; a tree without manager has none.
  delete then_child;
  delete else_child;
  delete dont_care_child;
}

void Tdd::Bdd_implicants_loc(const bdd& path, std::list<bdd>& implicants) {
  if (!manager) return;
  bdd_minimise::Collect_implicants(manager, this, path, implicants);
}

void Tdd::Bdd_prime_implicants(std::list<bdd>& primes) {
  if (!manager) {
    primes.clear();
    return;
  }
  std::list<bdd> found;
  Bdd_implicants_loc(manager->Bdd_one(), found);
  bdd_minimise::Keep_primes(manager, found, primes);
}

void Tdd::Print_bdd_structure(std::ostream& out) { Print_bdd_structure_loc(out, 0); }

void Tdd::Print_bdd_structure_loc(std::ostream& out, int indent) {
  if (!manager) return;
  const std::string blanks(indent > 0 ? static_cast<std::size_t>(indent) : 0, ' ');
  const std::string name = manager->Name_var_by_bdd(top);
  if (manager->Bdd_is_tautology(top)) {
    out << blanks << name << std::endl;
    return;
  }
  out << blanks << "if " << name << std::endl;
  then_child->Print_bdd_structure_loc(out, indent + 2);
  out << blanks << "else if !" << name << std::endl;
  else_child->Print_bdd_structure_loc(out, indent + 2);
  out << blanks << "dont care " << name << std::endl;
  dont_care_child->Print_bdd_structure_loc(out, indent + 2);
}

namespace bdd_minimise {

namespace {

// A ternary tree in which the tree of each function is built once and shared
// by every place it occurs. Building a subtree again would only repeat
// connectives already done, so the nodes made are those of the plain tree,
// in the same order.
struct shared_tdd {
  bdd top;
  const shared_tdd* then_child = nullptr;
  const shared_tdd* else_child = nullptr;
  const shared_tdd* dont_care_child = nullptr;
};

struct handle_key {
  const bdd_node* node;
  int link;
  bool operator==(const handle_key& o) const { return node == o.node && link == o.link; }
};
struct handle_hash {
  std::size_t operator()(const handle_key& k) const {
    return std::hash<const void*>()(k.node) ^ static_cast<std::size_t>(k.link < 0);
  }
};

class shared_tdd_builder {
 public:
  explicit shared_tdd_builder(bddpp_manager* m) : m_(m) {
    one_.top = m->Bdd_one();
    zero_.top = m->Bdd_zero();
  }

  const shared_tdd* Build(const bdd& f) {
    if (m_->Bdd_is_one_tautologic(f)) return &one_;
    if (m_->Bdd_is_zero_tautologic(f)) return &zero_;
    const handle_key key{f.node(), f.link_type()};
    auto found = built_.find(key);
    if (found != built_.end()) return found->second;
    trees_.emplace_back();
    shared_tdd* n = &trees_.back();
    n->top = m_->Bdd_if(f);
    bdd t = m_->Bdd_then(f);
    bdd e = m_->Bdd_else(f);
    n->then_child = Build(t);
    n->else_child = Build(e);
    n->dont_care_child = Build(m_->Bdd_and(t, e));
    built_.emplace(key, n);
    return n;
  }

 private:
  bddpp_manager* m_;
  shared_tdd one_, zero_;
  std::deque<shared_tdd> trees_;
  std::unordered_map<handle_key, const shared_tdd*, handle_hash> built_;
};

}  // namespace

void Keep_primes(bddpp_manager* m, const std::list<bdd>& implicants, std::list<bdd>& primes) {
  std::vector<bdd> w(implicants.begin(), implicants.end());
  // A test with the constant 0 on either side makes no node and changes
  // nothing: a cube set to 0 is passed over.
  for (std::size_t k = 0; k < w.size(); ++k) {
    if (m->Bdd_is_zero_tautologic(w[k])) continue;
    for (std::size_t j = k + 1; j < w.size(); ++j)
      if (!m->Bdd_is_zero_tautologic(w[j]) && m->Bdd_imply(w[j], w[k])) w[j] = m->Bdd_zero();
  }
  primes.clear();
  for (const bdd& c : w)
    if (!m->Bdd_is_zero_tautologic(c)) primes.push_back(c);
}

void Prime_implicants(bddpp_manager* m, const bdd& f, std::list<bdd>& primes) {
  shared_tdd_builder builder(m);
  const shared_tdd* root = builder.Build(f);
  std::list<bdd> found;
  Collect_implicants(m, root, m->Bdd_one(), found);
  Keep_primes(m, found, primes);
}

}  // namespace bdd_minimise
