// Equation record: constructors, copies, setters and dependency sets.
#include "equations/Bddexpression.h"

#include "equations/wood_sets.h"

#include <iostream>
#include <utility>

namespace {

// Handle of `f` carried into `destination`; the handle itself when both
// sides share one manager (so that a shared copy creates no node).
bdd carry(bddpp_manager* destination, bddpp_manager* source, const bdd& f) {
  // A null right member carries to a null handle; without a given source manager, the handle's own
  // manager is used, and a missing manager on either side also gives a null handle.
  if (!f.node()) return bdd();
  if (!source) source = f.manager_ref();
  if (!destination || !source) return bdd();
  // Same manager on both sides: the handle is returned as it is, so a copy inside one forest
  // shares its nodes.
  if (destination == source) return f;
  return Bdd_isomorphe(destination, source, f);
}

// Prints only the two message lines; every caller returns right after, leaving the equation
// unchanged.
void no_wood(const char* where) {
  std::cerr << where << std::endl << "   no wood defined! Aborted  ..." << std::endl;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------
Bddexpression::Bddexpression() = default;

// Only the forest is set: the equation stays abstract (abstraction 1), without variable or right
// member, and is not registered.
Bddexpression::Bddexpression(Bddexpressionwood* forest) : wood(forest) {}

// Delegates with an empty definition text, so the equation is concrete and registered when a
// forest is given.
Bddexpression::Bddexpression(std::string n, Bddexpressionwood* forest, bdd v, bdd f, long early,
                             long late)
    : Bddexpression(std::move(n), forest, std::move(v), std::move(f), std::string(), early, late,
                    0) {}

Bddexpression::Bddexpression(std::string n, Bddexpressionwood* forest, bdd v, bdd f, long early,
                             long late, int type)
    : Bddexpression(std::move(n), forest, std::move(v), std::move(f), std::string(), early, late,
                    type) {}

Bddexpression::Bddexpression(Bddexpressionwood* forest, bdd v, bdd f, long early, long late)
    : Bddexpression(std::string(), forest, v, std::move(f), std::string(), early, late, 0) {
  // The name is taken from the manager only after the delegated constructor has registered the
  // equation with an empty name.
  if (forest && forest->manager && v.node()) name = forest->manager->Name_var_by_bdd(v);
}

Bddexpression::Bddexpression(std::string n, Bddexpressionwood* forest, bdd v, bdd f,
                             std::string definition, long early, long late, int type)
    : wood(forest), name(std::move(n)), ExpDef(std::move(definition)), early_date(early),
      user_type(type) {
  // Without a forest, the variable and right member are not stored and the equation stays abstract
  // and unregistered.
  if (!wood) return;
  variable = std::move(v);
  if (ExpDef.empty()) {
    abstraction = 0;
    expression = std::move(f);
    // Grows the forest arrays to the manager's variable count, then takes the right member's
    // support as dependencies, all before registration.
    build_normal_dependances();
    wood->learn_expression(this);
  } else {
    abstraction = 1;
    std::set<long> none;
    // An abstract equation keeps an empty dependency set and registers with no readers.
    wood->learn_abstract_expression(this, &none);
  }
  // Written only when the variable's position is below the covered count; otherwise the late date
  // is dropped without a message.
  setLateDate(late);
}

Bddexpression::Bddexpression(long id, Bddexpressionwood* forest, std::set<long>* readers,
                             std::set<long>* reads, long early, long late)
    : Bddexpression(id, forest, readers, reads, std::string(), early, late) {}

Bddexpression::Bddexpression(long id, Bddexpressionwood* forest, std::set<long>& reads,
                             std::string definition, long early, long late)
    : Bddexpression(id, forest, nullptr, &reads, std::move(definition), early, late) {}

Bddexpression::Bddexpression(long id, Bddexpressionwood* forest, std::set<long>* readers,
                             std::set<long>* reads, std::string definition, long early, long late)
    : wood(forest), ExpDef(std::move(definition)), early_date(early) {
  // The read positions are copied even when the equation ends up without a forest or manager.
  if (reads) dependances = *reads;
  if (!wood || !wood->manager) return;
  // The variable is looked up by its manager id; the name follows only when that handle is not
  // null.
  variable = wood->manager->Bdd_var_by_id(id);
  if (variable.node()) name = wood->manager->Name_var_by_bdd(variable);
  std::set<long> none;
  wood->learn_abstract_expression(this, readers ? readers : &none);
  setLateDate(late);
}

// Each text is assigned only when it differs, so an equation that already holds it keeps its
// storage. The forest, abstraction and handles are left to the caller.
void Bddexpression::copy_plain_fields(const Bddexpression& source, bool with_dependances) {
  // A copy mostly assigns into a spare equation that held the same texts.
  if (name != source.name) name = source.name;
  if (ExpDef != source.ExpDef) ExpDef = source.ExpDef;
  W = source.W;
  if (with_dependances) wood_sets::assign(dependances, source.dependances);
  early_date = source.early_date;
  user_type = source.user_type;
}

void Bddexpression::copy_from(Bddexpressionwood* destination, const Bddexpression& source,
                              bddpp_manager* from) {
  wood = destination;
  // The dependencies of a right member in a forest with a manager are made
  // again from it below: copying them first would only be thrown away.
  const bool rebuilt = wood && !source.abstraction && wood->manager;
  copy_plain_fields(source, !rebuilt);
  if (!wood) {
    // A copy without a destination forest keeps its texts and dependencies but becomes abstract,
    // with no handles.
    abstraction = 1;
    return;
  }
  abstraction = source.abstraction;
  variable = carry(wood->manager, from, source.variable);
  if (!source.abstraction) expression = carry(wood->manager, from, source.expression);
  build_normal_dependances();
}

Bddexpression::Bddexpression(const Bddexpression& source) {
  // The handles stay the source's own (same manager). The copy is not registered.
  copy_from(source.wood, source, source.wood ? source.wood->manager : nullptr);
}

Bddexpression::Bddexpression(Bddexpressionwood* destination, const Bddexpression& source) {
  copy_from(destination, source, source.wood ? source.wood->manager : nullptr);
}

Bddexpression::Bddexpression(Bddexpressionwood* from, Bddexpressionwood* to,
                             const Bddexpression& source) {
  // The handles are carried from `from`'s manager, not from the source's forest. Then the copy is
  // registered in `to`.
  copy_from(to, source, from ? from->manager : nullptr);
  if (wood) wood->learn_expression(this);
}

// Unlike the copy constructors, the handles are shared without being carried, the dependencies are
// always copied and nothing is registered.
Bddexpression& Bddexpression::operator=(const Bddexpression& source) {
  if (this == &source) return *this;
  copy_plain_fields(source);
  abstraction = source.abstraction;
  wood = source.wood;
  if (wood) {
    variable = source.variable;
    expression = source.abstraction ? bdd() : source.expression;
  } else {
    variable = bdd();
    expression = bdd();
  }
  return *this;
}

Bddexpression::~Bddexpression() = default;

// ---------------------------------------------------------------------------
// Positions and late dates
// ---------------------------------------------------------------------------
long Bddexpression::own_position() const {
  // -3 also when the variable belongs to a manager other than the forest's.
  if (!wood || !wood->manager || !variable.node() || variable.manager_ref() != wood->manager)
    return -3;
  return wood->manager->Node_position(variable.node());
}

long Bddexpression::getLateDate() const {
  if (!wood) return 0;
  const long p = own_position();
  // 0 for a free equation or for a position outside the covered range.
  return p >= 0 && p < wood->nb_vars ? wood->late_of(p) : 0;
}

void Bddexpression::setLateDate(long d) {
  if (!wood) {
    std::cerr << "internal error in Bddexpression::setLateDate(): no wood found!" << std::endl;
    return;
  }
  const long p = own_position();
  if (p >= 0 && p < wood->nb_vars) wood->late_of(p) = d;
}

// ---------------------------------------------------------------------------
// Right member
// ---------------------------------------------------------------------------
void Bddexpression::setBddExp(bdd f, long early, long late) {
  if (!wood) {
    no_wood("In Bddexpression::setBddExp(): ");
    return;
  }
  const long a = own_position();
  for (long d : dependances)
    if (d >= 0 && d < wood->nb_vars) wood->users_of(d).erase(a);
  expression = std::move(f);
  abstraction = 0;
  early_date = early;
  if (a >= 0 && a < wood->nb_vars) wood->late_of(a) = late;
  build_normal_dependances();
  // Without a valid own position, no users set is filled again.
  if (a < 0) return;
  for (long d : dependances)
    if (d >= 0 && d < wood->nb_vars) wood->users_of(d).insert(a);
}

// Shared by the three setters that walk the critical paths afterwards.
void Bddexpression::replace_right_member(bdd f) {
  // Takes the position through the manager, so the forest must have one here. A negative position
  // removes nothing from the users sets that matters and skips the walk.
  const long a = wood->manager->Index_var_by_bdd(variable);
  for (long d : dependances)
    if (d >= 0 && d < wood->nb_vars) wood->users_of(d).erase(a);
  expression = std::move(f);
  abstraction = 0;
  build_normal_dependances();
  if (a < 0) return;
  wood->walk_after_replacement(a, dependances);
}

void Bddexpression::setBddExp(bdd f) {
  if (!wood) {
    no_wood("In Bddexpression::setBddExp(): ");
    return;
  }
  replace_right_member(std::move(f));
}

void Bddexpression::append_or_exp(bdd f) {
  if (!wood) {
    no_wood("In Bddexpression::append_or_exp(): ");
    return;
  }
  // The new right member is f OR the current one, and its dependencies are remade from the result.
  replace_right_member(wood->manager->Bdd_or(f, expression));
}

void Bddexpression::append_and_exp(bdd f) {
  if (!wood) {
    std::cerr << "   no wood defined! Aborted  ..." << std::endl;
    return;
  }
  replace_right_member(wood->manager->Bdd_and(f, expression));
}

void Bddexpression::append_not_exp() {
  if (!wood) {
    no_wood("In Bddexpression::append_not_exp(): ");
    return;
  }
  // Negation keeps the BDD support unchanged, so the dependencies and users sets stay valid
  // without a rebuild.
  if (wood->manager && expression.node()) expression = wood->manager->Bdd_not(expression);
}

void Bddexpression::setBddExp(bddpp_manager* m, bdd f) {
  if (wood) {
    std::cerr << "In Bddexpression::setBddExp(bddpp_manager *, bdd): " << std::endl
              << "   wood already defined! Aborted  ..." << std::endl
              << "   use only Bddexpression::setBddExp(bdd) !!!" << std::endl;
    return;
  }
  // Dependencies come from m's support of f. With m null, the previous set is kept.
  expression = std::move(f);
  abstraction = 0;
  internal_build_dependances(m);
}

// The manager argument is ignored; only the handle is stored.
void Bddexpression::setBddVar(bddpp_manager*, bdd v) {
  if (wood) {
    std::cerr << "In Bddexpression::setBddVar(bddpp_manager *, bdd): " << std::endl
              << "   wood already defined! Aborted  ..." << std::endl;
    return;
  }
  variable = std::move(v);
}

void Bddexpression::setExpDef(std::string text) {
  ExpDef = std::move(text);
  // An empty text leaves the abstraction flag as it was.
  if (!ExpDef.empty()) abstraction = 1;
}

void Bddexpression::setBddexpressionwood(Bddexpressionwood* f) {
  // The handles are registered as they are, without being carried into the new forest's manager.
  wood = f;
  if (f) f->learn_expression(this);
}

// ---------------------------------------------------------------------------
// Dependency sets
// ---------------------------------------------------------------------------
void Bddexpression::internal_build_dependances() {
  // Abstract and free equations keep their dependency set untouched.
  if (abstraction || !wood) return;
  internal_build_dependances(wood->manager);
}

void Bddexpression::internal_build_dependances(bddpp_manager* m) {
  if (abstraction || !m) return;
  // Kept in place: the set is remade after every restriction of the right
  // member, and mostly loses a few positions or none.
  wood_sets::assign_support(dependances, m, expression);
}

void Bddexpression::build_normal_dependances() {
  // The arrays grow first, so that positions of variables added since the last update are covered
  // before any users set is indexed by them.
  if (wood && wood->nb_vars < wood->Manager_variables()) wood->update_bdd_vars();
  internal_build_dependances();
}

// Example: dependencies {1,4} and own position 6 give {1,4,6}; an invalid position (-3) adds
// nothing.
std::set<long> Bddexpression::set_of_index_used_variables() const {
  std::set<long> s(dependances);
  if (wood && wood->manager && variable.node()) {
    const long p = own_position();
    if (p >= 0) s.insert(p);
  }
  return s;
}

std::string Bddexpression::my_bddname() const {
  if (!wood || !wood->manager || !variable.node()) return "";
  return wood->manager->Name_var_by_bdd(variable);
}

bool operator==(const Bddexpression& x, const Bddexpression& y) {
  // The forest, dependencies and early date are not compared; handles are compared with the bdd
  // type's own equality.
  return x.abstraction == y.abstraction && x.variable == y.variable &&
         x.expression == y.expression && x.user_type == y.user_type && x.W == y.W &&
         x.name == y.name && x.ExpDef == y.ExpDef;
}

bool operator!=(const Bddexpression& x, const Bddexpression& y) { return !(x == y); }
