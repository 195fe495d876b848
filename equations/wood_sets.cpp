// Position sets of the forest kept up to date in place.
#include "equations/wood_sets.h"

#include <algorithm>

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

void assign(std::set<long>& s, const long* first, const long* last)
{
  auto it = s.begin();
  for (; first != last; ++first) {
    while (it != s.end() && *it < *first)
      it = s.erase(it);
    if (it != s.end() && *it == *first)
      ++it;
    else
      s.insert(it, *first);
  }
  s.erase(it, s.end());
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

}  // namespace wood_sets
