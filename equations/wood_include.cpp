// Inclusion of one forest into another under new names: every variable the
// source defines or reads gets a new variable last in the receiving order,
// and every equation is rebuilt over the new variables.
#include "equations/Bddexpression.h"

#include "bdd/bdd_restrict_memo.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <utility>
#include <vector>

namespace {

// The renaming (one manager) and the copy (two managers) serve every
// equation of an inclusion with one object, so a node shared by several
// right members is renamed once: the second request would only meet the
// nodes the first one made, since nothing is collected before the inclusion
// ends.
struct mapped_copier {
  bdd_map_copier copier;
  long map_length;
  mapped_copier(bddpp_manager* destination, bddpp_manager* source, const long* m, long length)
      : copier(destination, source, m), map_length(length) {}

  // Every variable of f must have a place in the destination; otherwise the
  // engine's own copy refuses the call with its message.
  bdd Copy(bdd f) {
    bddpp_manager* from = copier.from;
    bddpp_manager* to = copier.to;
    bool fits = f.node() != nullptr;
    if (fits)
      for (long id : from->Node_support(f.node())) {
        const long p = from->positions[id];
        const long q = p >= 0 && p < map_length ? copier.map[p] : -1;
        if (q < 0 || q >= to->variables_number) fits = false;
      }
    if (!fits) return Bdd_isomorphe(to, from, f, nullptr);
    return copier.Run(f);
  }
};

// New names: the suffix form appends the suffix; the map form looks the name
// up, an empty entry meaning that the name has no renaming and keeps itself.
struct namer {
  const std::string* suffix;
  std::map<std::string, std::string>* renaming;

  // The new name of n; `renamed` tells whether the map had a new name for it.
  std::string of(const std::string& n, bool& renamed) const {
    if (suffix) {
      renamed = true;
      return n + *suffix;
    }
    const std::string& entry = (*renaming)[n];
    renamed = !entry.empty();
    return renamed ? entry : n;
  }
  // The same, with the warning of a name the map does not rename.
  std::string warned(const std::string& n) const {
    bool renamed;
    std::string r = of(n, renamed);
    if (!renamed) std::cerr << "Warning: no renaming for : " << n << std::endl;
    return r;
  }
};

}  // namespace

void Bddexpressionwood::Include_wood_instance(Bddexpressionwood& source,
                                              const std::string& suffix) {
  include_instance(source, &suffix, nullptr);
}

void Bddexpressionwood::Include_wood_instance(Bddexpressionwood& source,
                                              std::map<std::string, std::string>* renaming) {
  if (!renaming) {
    std::cerr << "ERROR in Bddexpressionwood::Include_wood_instance(): no renaming map!"
              << std::endl;
    return;
  }
  include_instance(source, nullptr, renaming);
}

void Bddexpressionwood::include_instance(Bddexpressionwood& source, const std::string* suffix,
                                         std::map<std::string, std::string>* renaming) {
  if (!manager || !source.manager) {
    std::cerr << "ERROR in Bddexpressionwood::Include_wood_instance(): no Bdd manager!"
              << std::endl;
    return;
  }
  if (&source == this) {
    // A forest included into itself is read from a copy sharing the
    // manager, so that the copies never read copies.
    const int flag = shared_manager;
    shared_manager = 1;
    Bddexpressionwood snapshot(*this);
    shared_manager = flag;
    include_instance(snapshot, suffix, renaming);
    return;
  }
  const namer names{suffix, renaming};
  const bool map_form = renaming != nullptr;
  update_bdd_vars();
  const bool shared = source.manager == manager;
  long V = 0;
  if (shared && map_form) {
    std::cerr << "WOOD A INTEGRER avec meme Bdd_manager " << std::endl;
    V = nb_vars;
  }

  const std::set<long> used = source.Set_of_index_used_variables();
  const long source_count = std::max(source.nb_vars, source.manager->variables_number);
  // Source position -> receiving position; -1 where no variable was made.
  std::vector<long> index_map;

  // Variables, in ascending source position.
  std::vector<long> made(static_cast<std::size_t>(source_count), -1);
  for (long p : used) {
    if (p < 0 || p >= source_count) continue;
    const std::string n = source.manager->Name_var_by_index(p);
    bdd v = New_var_last(names.warned(n));
    const long q = manager->Bdd_if_index(v);
    made[static_cast<std::size_t>(p)] = q;
    if (map_form && q >= 0 && q < nb_vars)
      late_of(q) = p < source.nb_vars ? source.late_of(p) : 0;
  }
  if (shared) {
    index_map.resize(static_cast<std::size_t>(nb_vars));
    for (long k = 0; k < nb_vars; ++k) index_map[static_cast<std::size_t>(k)] = k;
    for (long p : used) {
      if (p < 0 || p >= source_count) continue;
      // The map form warns a second time here for a name without renaming.
      const std::string n = names.warned(source.manager->Name_var_by_index(p));
      index_map[static_cast<std::size_t>(p)] = manager->Index_var_by_name(n);
    }
  } else {
    index_map = std::move(made);
  }
  const long map_length = static_cast<long>(index_map.size());
  auto image = [&index_map, map_length](long p) {
    return p >= 0 && p < map_length ? index_map[static_cast<std::size_t>(p)] : -1;
  };

  bdd_position_renamer renamer(manager, index_map.data());
  mapped_copier copier(manager, source.manager, index_map.data(), map_length);

  const std::vector<long> positions(source.exp_ids.begin(), source.exp_ids.end());
  for (long x : positions) {
    if (!source.holds(x)) continue;
    if (shared && map_form && x >= V) continue;
    const Bddexpression* e = source.at(x);

    std::string name;
    if (map_form) {
      name = names.warned(e->name);
    } else {
      bool renamed;
      name = names.of(e->name, renamed);
    }
    const std::string variable_name = e->my_bddname();
    bool renamed = true;
    const std::string new_variable_name = names.of(variable_name, renamed);
    if (!renamed) {
      if (shared) {
        // The copy would take the place of the equation it copies.
        std::cerr << "Error: no renaming for : " << variable_name << std::endl;
        std::exit(1);
      }
      std::cerr << "Warning: no renaming for : " << variable_name << std::endl;
    }
    const long q = shared ? manager->Index_var_by_name(new_variable_name) : image(x);
    if (q < 0 || q >= manager->variables_number) continue;

    // An equation of this forest that the copy displaces is dropped: the
    // forest owned it and nothing refers to it any more.
    update_bdd_vars();
    Bddexpression* displaced = at(q);
    const long late = e->getLateDate();
    const int type = e->user_type;
    Bddexpression* copy;
    if (e->abstraction) {
      std::set<long> reads;
      for (long d : e->dependances) {
        const long r = image(d);
        if (r >= 0) reads.insert(r);
      }
      // The explicit readers follow the copy: the readers' copies.
      std::set<long> readers;
      if (x < source.nb_vars)
        for (long r : source.users_of(x))
          if (used.count(r) && image(r) >= 0) readers.insert(image(r));
      copy = new Bddexpression(manager->creation_numbers[q], this, &readers, &reads, e->ExpDef,
                               e->early_date, late);
      copy->user_type = type;
    } else {
      bdd variable = shared ? manager->Bdd_var_by_index(q) : copier.Copy(e->variable);
      bdd f;  // a right member without node stays without node
      if (e->expression.node())
        f = shared ? renamer.Run(e->expression) : copier.Copy(e->expression);
      // Built as a defined equation, then given the definition text, which
      // would otherwise turn the copy abstract and drop its right member.
      copy = new Bddexpression(name, this, variable, f, std::string(), e->early_date, late, type);
      copy->ExpDef = e->ExpDef;
    }
    if (at(q) != copy) {  // refused by the registration: owned by nobody
      delete copy;
      continue;
    }
    copy->name = name;
    if (displaced && displaced != copy) delete displaced;
  }

  source.update_bdd_vars();
  nb_level = std::max(nb_level, source.nb_level);
  manager->Bdd_gc();
}
