// Position sets of the forest kept up to date in place.
#include "equations/wood_sets.h"

#include <algorithm>
#include <memory>

namespace wood_sets {

void support_positions(bddpp_manager* m, const bdd& f, std::vector<long>& out)
{
  out.clear();
  if (!f.node())
    return;
  for (long id : m->Node_support(f.node()))
    out.push_back(m->positions[id]);
  // Creation numbers run in the order of the positions until variables are
  // inserted before others.
  if (!std::is_sorted(out.begin(), out.end()))
    std::sort(out.begin(), out.end());
}

bool holds_exactly(const std::set<long>& s, const long* first, const long* last)
{
  if (s.size() != static_cast<std::size_t>(last - first))
    return false;
  return std::equal(s.begin(), s.end(), first);
}

namespace {

// At most this many nodes wait; past it an erased node is freed.
constexpr std::size_t kSpareNodes = std::size_t{1} << 16;

std::vector<node>& spare_nodes()
{
  thread_local std::vector<node> nodes;
  return nodes;
}

}  // namespace

void give_back(node&& n)
{
  std::vector<node>& nodes = spare_nodes();
  if (nodes.size() < kSpareNodes)
    nodes.push_back(std::move(n));
}

bool take_spare(node& n)
{
  std::vector<node>& nodes = spare_nodes();
  if (nodes.empty())
    return false;
  n = std::move(nodes.back());
  nodes.pop_back();
  return true;
}

void assign_support(std::set<long>& s, bddpp_manager* m, const bdd& f)
{
  if (f.node() && f.manager_ref() != m) {
    s = m->set_of_index_depend_on(f);
    return;
  }
  // One buffer per thread: a forest's sets are remade one at a time.
  thread_local std::vector<long> positions;
  support_positions(m, f, positions);
  if (!holds_exactly(s, positions.data(), positions.data() + positions.size()))
    assign(s, positions);
}

namespace {

// At most this many equations wait; past it a retired one is deleted.
constexpr std::size_t kSpareEquations = std::size_t{1} << 16;

struct spares {
  // By the position the equation held: the next copy of the same forest
  // takes back an equation of the same name and nearly the same sets.
  std::vector<std::unique_ptr<Bddexpression>> by_position;
  std::vector<std::unique_ptr<Bddexpression>> others;
  std::size_t count = 0;
  std::vector<std::set<long>> users;
  std::vector<std::set<long>> parked;
};

spares& spare_store()
{
  thread_local spares store;
  return store;
}

}  // namespace

Bddexpression* take_equation(long position)
{
  spares& store = spare_store();
  Bddexpression* e = nullptr;
  const auto k = static_cast<std::size_t>(position);
  if (position >= 0 && k < store.by_position.size() && store.by_position[k]) {
    e = store.by_position[k].release();
  } else if (!store.others.empty()) {
    e = store.others.back().release();
    store.others.pop_back();
  } else {
    return new Bddexpression();
  }
  --store.count;
  return e;
}

void retire(Bddexpression* e, long position)
{
  if (!e)
    return;
  spares& store = spare_store();
  if (store.count >= kSpareEquations) {
    delete e;
    return;
  }
  e->variable = bdd();
  e->expression = bdd();
  e->wood = nullptr;
  ++store.count;
  if (position >= 0 && position < static_cast<long>(kSpareEquations)) {
    const auto k = static_cast<std::size_t>(position);
    if (k >= store.by_position.size())
      store.by_position.resize(k + 1);
    if (!store.by_position[k]) {
      store.by_position[k].reset(e);
      return;
    }
  }
  store.others.emplace_back(e);
}

void park(long position, std::set<long>& s)
{
  std::vector<std::set<long>>& parked = spare_store().parked;
  const auto k = static_cast<std::size_t>(position);
  if (position < 0 || position >= static_cast<long>(kSpareEquations)) {
    clear(s);
    return;
  }
  if (k >= parked.size())
    parked.resize(k + 1);
  if (parked[k].empty())
    parked[k].swap(s);
  else
    clear(s);
}

void unpark(long position, std::set<long>& s)
{
  std::vector<std::set<long>>& parked = spare_store().parked;
  const auto k = static_cast<std::size_t>(position);
  if (position >= 0 && k < parked.size() && s.empty())
    s.swap(parked[k]);
}

void take_users(std::vector<std::set<long>>& users)
{
  std::vector<std::set<long>>& spare = spare_store().users;
  if (spare.size() > users.size())
    users.swap(spare);
  spare.clear();
}

void retire_users(std::vector<std::set<long>>& users)
{
  std::vector<std::set<long>>& spare = spare_store().users;
  if (users.size() > spare.size())
    users.swap(spare);
  users.clear();
}

}  // namespace wood_sets
