// The copy of a circuit's forest reduced by a state, as the test generator
// makes one for every state it splits, against a plain path written here
// with the forest's public fields: one equation copy and one std::set at a
// time, the passes of the constant propagation over ordered sets. Each
// circuit is read twice, one automaton per path, and both go through the same
// states: every step must leave the same forest (expressions as the same
// nodes, dependencies, users, dates, the table) and the same next global id,
// so that the engine made the same nodes in the same order.
#include "automaton/b_automaton.h"
#include "automaton/lex.blif.h"
#include "automaton/parse_blif.h"
#include "dialogs/formspp.h"
#include "tests/automaton/blif_load.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <list>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// The plain path
// ---------------------------------------------------------------------------
bool has_right_member(const Bddexpression* e)
{
  // An equation has a right member to work on only when it exists, is not abstract and holds a BDD
  // node; every plain pass skips the others.
  return e && !e->abstraction && e->expression.node();
}

// A null handle has no support, so an empty set comes back without asking the manager.
std::set<long> support_of(bddpp_manager* m, const bdd& f)
{
  return f.node() ? m->set_of_index_depend_on(f) : std::set<long>();
}

// Positions outside [0, nb_vars) give nullptr, so stale or out-of-range dependency indices can be
// passed without reading past the table.
Bddexpression* entry(Bddexpressionwood& w, long p)
{
  return p >= 0 && p < w.nb_vars ? w.exp_table[static_cast<std::size_t>(p)] : nullptr;
}

// Unchecked: the caller must pass a position below the length of the users vector.
std::set<long>& users(Bddexpressionwood& w, long p)
{
  return w.users[static_cast<std::size_t>(p)];
}

// The positions an equation reads, plus its own variable's position when that node has one (a
// negative position is left out), so a change in either shows when two of these sets are compared.
std::set<long> used_variables(Bddexpressionwood& w, const Bddexpression* e)
{
  std::set<long> s(e->dependances);
  if (e->variable.node()) {
    const long p = w.manager->Node_position(e->variable.node());
    if (p >= 0)
      s.insert(p);
  }
  return s;
}

// Builds the copy field by field instead of through the copying constructor. Tables are sized to
// array_length, but only the first nb_vars slots take users, late dates and equations; the rest
// stay empty, zero or null. The caller owns the returned forest.
Bddexpressionwood* plain_copy(Bddexpressionwood& source)
{
  auto* w = new Bddexpressionwood(source.manager);
  // The flag comes from the source, which every caller here sets to 1 just before copying.
  w->shared_manager = source.shared_manager;
  w->nb_level = source.nb_level;
  w->exp_ids = source.exp_ids;
  w->array_length = source.array_length;
  const auto length = static_cast<std::size_t>(source.array_length);
  w->exp_table.assign(length, nullptr);
  w->users.assign(length, std::set<long>());
  w->late_dates.assign(length, 0);
  w->nb_vars = source.nb_vars;
  for (long p = 0; p < source.nb_vars; ++p) {
    const auto k = static_cast<std::size_t>(p);
    w->users[k] = source.users[k];
    w->late_dates[k] = source.late_dates[k];
    const Bddexpression* e = source.exp_table[k];
    if (!e)
      continue;
    auto* c = new Bddexpression();
    c->wood = w;
    c->name = e->name;
    c->ExpDef = e->ExpDef;
    c->W = e->W;
    c->early_date = e->early_date;
    c->user_type = e->user_type;
    c->abstraction = e->abstraction;
    c->variable = e->variable;
    // An abstract equation has no right member to take a support from, so its given dependencies
    // are kept; a non-abstract one gets them again from its right member's support, which replaces
    // dependencies written by hand.
    if (e->abstraction) {
      c->dependances = e->dependances;
    } else {
      c->expression = e->expression;
      c->dependances = support_of(w->manager, c->expression);
    }
    w->exp_table[k] = c;
  }
  // Called once every entry is in place, as the plain reduction calls it after each equation it
  // touches.
  w->update_bdd_vars();
  return w;
}

// Every user set is emptied first, then rebuilt from each equation's dependencies; indices outside
// [0, nb_vars) add no user.
void plain_rebuild_users(Bddexpressionwood& w)
{
  for (long p = 0; p < w.nb_vars; ++p)
    users(w, p).clear();
  for (long p = 0; p < w.nb_vars; ++p) {
    Bddexpression* e = entry(w, p);
    if (!e)
      continue;
    if (!e->abstraction)
      e->dependances = support_of(w.manager, e->expression);
    for (long d : e->dependances)
      if (d >= 0 && d < w.nb_vars)
        users(w, d).insert(p);
  }
}

// Constant propagation over ordered sets. The first pass holds every equation id; an equation
// whose right member is constant and that has readers is replaced in each reader by its literal,
// then deleted unless its user_type is in keep. A reader at a higher position goes back into the
// current pass, which will still reach it, and a lower one into the next pass. For example, if
// position 2 is constant, reader 5 is handled later in this pass and reader 1 in the next. Passes
// stop when one schedules nothing.
void plain_propagation(Bddexpressionwood& w, const std::list<int>& keep)
{
  bddpp_manager* m = w.manager;
  std::vector<long> removed;
  std::set<long> this_pass(w.exp_ids.begin(), w.exp_ids.end());
  std::set<long> next_pass;
  while (!this_pass.empty()) {
    while (!this_pass.empty()) {
      const long p = *this_pass.begin();
      this_pass.erase(this_pass.begin());
      Bddexpression* e = entry(w, p);
      // A constant that nobody reads stays as it is, since there is nothing to substitute into.
      if (!has_right_member(e) || users(w, p).empty())
        continue;
      bdd literal;
      // Constant 1 becomes the positive literal of p and constant 0 the negative one; any other
      // right member is left alone.
      if (m->Bdd_is_tautology(e->expression, 1))
        literal = m->Bdd_var_by_index(p);
      else if (m->Bdd_is_tautology(e->expression, 0))
        literal = m->Bdd_not(m->Bdd_var_by_index(p));
      else
        continue;
      for (long r : users(w, p)) {
        Bddexpression* reader = entry(w, r);
        if (!has_right_member(reader))
          continue;
        // Reducing by the literal fixes p's value in the reader; its dependencies are taken again
        // from the new support, so p drops out of them.
        reader->expression = m->Bdd_reduce(reader->expression, literal);
        reader->dependances = support_of(m, reader->expression);
        // Only readers that are still equations are scheduled again.
        if (w.exp_ids.count(r))
          (r > p ? this_pass : next_pass).insert(r);
      }
      // Deleted positions are erased from exp_ids only after all passes; until then their null
      // slot is what makes later visits skip them.
      if (std::find(keep.begin(), keep.end(), e->user_type) == keep.end()) {
        delete e;
        w.exp_table[static_cast<std::size_t>(p)] = nullptr;
        removed.push_back(p);
      }
      // An emptied user set marks p as done, so if p comes back in a later pass, the empty-users
      // test skips it.
      users(w, p).clear();
    }
    std::swap(this_pass, next_pass);
  }
  for (long p : removed)
    w.exp_ids.erase(p);
  // Users are rebuilt from scratch at the end instead of being kept up to date during the passes.
  plain_rebuild_users(w);
}

// Every equation is reduced by care, then the plain constant propagation runs. A non-constant cube
// is turned into one value per variable; 2, the fill value, marks a variable the cube leaves free.
void plain_reduction(Bddexpressionwood& w, const bdd& care, const std::list<int>& keep)
{
  bddpp_manager* m = w.manager;
  std::vector<int> values;
  // Only a care that is non-null, not constant 1 and a cube takes the value path. A null care,
  // constant 1 or two or'ed states go through Bdd_reduce.
  const bool cube = care.node() && !m->Bdd_is_tautology(care) && m->Bdd_is_cube(care);
  if (cube) {
    // At least one slot, so data() points at storage even when the manager has no variables.
    values.assign(static_cast<std::size_t>(std::max(1L, m->variables_number)), 2);
    m->Bdd_to_literals(care, values.data());
  }
  for (long p : w.exp_ids) {
    Bddexpression* e = entry(w, p);
    if (!has_right_member(e))
      continue;
    const bdd f = e->expression;
    bool reads = false;
    // Under a cube, a right member that touches no fixed variable needs no restriction. When its
    // dependencies already equal its support, only update_bdd_vars runs. Otherwise it falls
    // through to fix users. For example, support {0,1} with dependencies {2} and a cube fixing 3
    // keeps the expression but rebuilds the dependencies as {0,1}.
    if (cube && !m->Bdd_is_tautology(f)) {
      const std::set<long> support = support_of(m, f);
      for (long q : support)
        if (q >= 0 && q < static_cast<long>(values.size()) &&
            values[static_cast<std::size_t>(q)] != 2)
          reads = true;
      if (!reads && support == e->dependances) {
        w.update_bdd_vars();
        continue;
      }
    }
    // Before and after include the equation's own variable. Users are patched by difference:
    // positions newly read gain p, and positions no longer read lose it.
    const std::set<long> before = used_variables(w, e);
    if (!cube) {
      e->expression = m->Bdd_reduce(f, care);
    } else if (reads) {
      // Link starts at 1 and is passed along with the node; the two then make the new handle.
      int link = 1;
      bdd_node* x = m->Bdd_cube_reduce(f.link_type(), f.node(), values.data(), link);
      e->expression = bdd(m, link, x);
    }
    w.update_bdd_vars();
    e->dependances = support_of(m, e->expression);
    const std::set<long> after = used_variables(w, e);
    if (after == before)
      continue;
    for (long a : after)
      if (!before.count(a) && a >= 0 && a < w.nb_vars)
        users(w, a).insert(p);
    for (long b : before)
      if (!after.count(b) && b >= 0 && b < w.nb_vars)
        users(w, b).erase(p);
  }
  plain_propagation(w, keep);
}

// Mirrors global_tautology. Propagation keeps no type; the result is 1 only if every remaining
// equation's right member is a tautology. A forest with no equation gives 1.
int plain_tautology(Bddexpressionwood& w)
{
  plain_propagation(w, std::list<int>());
  for (long p : w.exp_ids)
    if (entry(w, p) && !w.manager->Bdd_is_tautology(entry(w, p)->expression))
      return 0;
  return 1;
}

// ---------------------------------------------------------------------------
// What a forest holds, as text
// ---------------------------------------------------------------------------
void put_handle(std::ostream& os, const bdd& f)
{
  // A handle is written as its link's sign and its node's global id, so two forests in different
  // managers print alike only when both engines made the same nodes in the same order.
  if (!f.node())
    os << "null";
  else
    os << (f.link_type() < 0 ? "-" : "+") << f.node()->global_id;
}

void put_set(std::ostream& os, const std::set<long>& s)
{
  os << '{';
  for (long x : s)
    os << x << ',';
  os << '}';
}

// Writes every field the test compares, including whether each equation's wood is this forest. One
// line is written per slot that holds an equation, users or a nonzero late date.
std::string contents(const Bddexpressionwood& w)
{
  std::ostringstream os;
  os << "vars " << w.nb_vars << " length " << w.array_length << " levels " << w.nb_level
     << " shared " << w.shared_manager << " sizes " << w.exp_table.size() << ' '
     << w.users.size() << ' ' << w.late_dates.size() << " ids ";
  put_set(os, w.exp_ids);
  os << '\n';
  for (std::size_t k = 0; k < w.exp_table.size(); ++k) {
    const Bddexpression* e = w.exp_table[k];
    // Empty slots are left out; the sizes on the first line still tell tables of different length
    // apart.
    if (!e && w.users[k].empty() && w.late_dates[k] == 0)
      continue;
    os << k << " late " << w.late_dates[k] << " users ";
    put_set(os, w.users[k]);
    if (e) {
      os << " [" << e->name << "] abs " << e->abstraction << " def '" << e->ExpDef << "' W "
         << e->W << " early " << e->early_date << " type " << e->user_type << " wood "
         << (e->wood == &w) << " var ";
      put_handle(os, e->variable);
      os << " exp ";
      put_handle(os, e->expression);
      os << " deps ";
      put_set(os, e->dependances);
    }
    os << '\n';
  }
  return os.str();
}

// ---------------------------------------------------------------------------
// Circuits and states
// ---------------------------------------------------------------------------
struct loaded {
  // The wood and manager are taken from the automaton and stay null when loading fails.
  std::unique_ptr<b_automaton> automaton;
  Bddexpressionwood* wood = nullptr;
  bddpp_manager* manager = nullptr;
};

// The log goes to a file under the test temp folder, named with the process id, and is removed as
// soon as loading ends.
loaded load(const std::string& path)
{
  loaded l;
  const std::string log_path =
      ::testing::TempDir() + "forest_reduction_" + std::to_string(::getpid()) + ".log";
  l.automaton = load_blif(path, log_path);
  std::remove(log_path.c_str());
  if (!l.automaton)
    return l;
  l.wood = l.automaton->wood_associee();
  l.manager = l.automaton->manager_associe();
  return l;
}

// The states a run goes through, and more: the initial state, points,
// partial states, states that fix inputs too, and a few cares that are no
// cube (two states or'ed), in one fixed sequence per circuit.
std::vector<bdd> states_of(loaded& l, int count)
{
  bddpp_manager* m = l.manager;
  const long n = m->variables_number;
  const long registers = l.automaton->nb_state_vars();
  // A fixed seed, so the calls for the two loaded copies draw the same sequence.
  std::mt19937 random(20240611u);
  // The initial state and constant 1 come first, followed by count more states.
  std::vector<bdd> states{l.automaton->bdd_etat_init(), m->Bdd_one()};
  std::vector<int> values(static_cast<std::size_t>(std::max(1L, n)), 2);
  for (int k = 0; k < count; ++k) {
    std::fill(values.begin(), values.end(), 2);
    // Kind 0 fixes every register. Kind 1 leaves about a third of them free. Kind 2 also fixes
    // about a third of positions from 2*registers up. Kind 3 ors a full register state with the
    // one before it.
    const int kind = k % 4;
    // Registers: all known, some unknown; then some inputs and locals as well.
    for (long p = 0; p < registers; ++p) {
      const unsigned r = random() % 6;
      // A draw of 0 or 1 leaves a kind-1 register free (2 out of 6); otherwise r%2 gives its
      // value.
      values[static_cast<std::size_t>(p)] = kind == 1 && r < 2 ? 2 : static_cast<int>(r % 2);
    }
    if (kind == 2)
      for (long p = 2 * registers; p < n; ++p)
        if (random() % 3 == 0)
          values[static_cast<std::size_t>(p)] = static_cast<int>(random() % 2);
    bdd state = m->Literals_to_bdd(values.data());
    if (kind == 3)
      state = m->Bdd_or(state, states[states.size() - 1]);
    states.push_back(state);
  }
  return states;
}

// One step of both paths; a failure names the circuit, the state and the step.
void expect_alike(const loaded& a, const loaded& b, const std::string& where)
{
  // The forest texts are compared by the caller; this checks that both managers reached the same
  // next global id.
  ASSERT_EQ(a.manager->next_global_id, b.manager->next_global_id) << where;
}

// The circuit is loaded twice, so each path has its own manager. For each state, both sources are
// copied, reduced and asked for the tautology, with a comparison after every step; the copies are
// then dropped and the sources compared.
void run_circuit(const std::string& path, int count)
{
  SCOPED_TRACE(path);
  loaded fast = load(path);
  loaded plain = load(path);
  ASSERT_TRUE(fast.automaton && plain.automaton);
  ASSERT_EQ(contents(*fast.wood), contents(*plain.wood));
  const std::vector<bdd> fast_states = states_of(fast, count);
  const std::vector<bdd> plain_states = states_of(plain, count);
  const std::list<int> keep{1};
  for (std::size_t k = 0; k < fast_states.size(); ++k) {
    const std::string where = "state " + std::to_string(k);
    // Every fifth state (k = 4, 9, ...) keeps user type 1 through propagation; the others keep
    // nothing.
    const bool with_keep = k % 5 == 4;
    fast.wood->shared_manager = 1;
    plain.wood->shared_manager = 1;
    std::unique_ptr<Bddexpressionwood> f(new Bddexpressionwood(fast.wood));
    std::unique_ptr<Bddexpressionwood> p(plain_copy(*plain.wood));
    ASSERT_EQ(contents(*f), contents(*p)) << where << " copy";
    std::list<int> keep_fast = with_keep ? keep : std::list<int>();
    if (with_keep)
      f->reduce_expressions(fast_states[k], keep_fast);
    else
      f->reduce_expressions(fast_states[k]);
    plain_reduction(*p, plain_states[k], with_keep ? keep : std::list<int>());
    expect_alike(fast, plain, where + " reduction");
    ASSERT_EQ(contents(*f), contents(*p)) << where << " reduction";
    ASSERT_EQ(f->global_tautology(), plain_tautology(*p)) << where;
    expect_alike(fast, plain, where + " tautology");
    ASSERT_EQ(contents(*f), contents(*p)) << where << " tautology";
    // The copies are released before the flag goes back to 0 and before the sources are compared.
    f.reset();
    p.reset();
    fast.wood->shared_manager = 0;
    plain.wood->shared_manager = 0;
    ASSERT_EQ(contents(*fast.wood), contents(*plain.wood)) << where << " source";
  }
}

// Only checks that something exists at the path.
bool readable(const std::string& path)
{
  struct stat s;
  return ::stat(path.c_str(), &s) == 0;
}

class ForestReduction : public ::testing::Test {
 protected:
  // Dialogs run headless for each test and are restored afterwards.
  void SetUp() override { fl_dialogs_force_headless(true); }
  void TearDown() override { fl_dialogs_force_headless(false); }
};

TEST_F(ForestReduction, ExampleCircuitsReduceAlike)
{
  // Each example circuit runs through 60 drawn states after the initial state and constant 1.
  for (const char* name : {"counter", "toggle", "traffic"})
    run_circuit(std::string(TREKGEN_SOURCE_DIR) + "/examples/" + name + ".blif", 60);
}

// The public circuits, when the shared folder is there.
TEST_F(ForestReduction, PublicCircuitsReduceAlike)
{
  const std::string folder = std::string(TREKGEN_SOURCE_DIR) + "/../shared/circuits/";
  if (!readable(folder))
    GTEST_SKIP() << "no " << folder;
  for (const char* name : {"s27", "s298", "s344", "s386"})
    run_circuit(folder + name + ".blif", 40);
}

// A manager that has variables the forest does not cover yet: the copy
// covers them too.
TEST_F(ForestReduction, VariablesPastTheCoveredCount)
{
  const std::string path = std::string(TREKGEN_SOURCE_DIR) + "/examples/traffic.blif";
  loaded fast = load(path);
  loaded plain = load(path);
  ASSERT_TRUE(fast.automaton && plain.automaton);
  // Five extra variables leave the manager with more variables than the forest covers.
  for (loaded* l : {&fast, &plain})
    for (int k = 0; k < 5; ++k)
      l->manager->New_var_last("extra" + std::to_string(k));
  fast.wood->shared_manager = 1;
  plain.wood->shared_manager = 1;
  std::unique_ptr<Bddexpressionwood> f(new Bddexpressionwood(fast.wood));
  std::unique_ptr<Bddexpressionwood> p(plain_copy(*plain.wood));
  EXPECT_EQ(contents(*f), contents(*p));
  f->reduce_expressions(fast.automaton->bdd_etat_init());
  plain_reduction(*p, plain.automaton->bdd_etat_init(), std::list<int>());
  EXPECT_EQ(contents(*f), contents(*p));
  EXPECT_EQ(fast.manager->next_global_id, plain.manager->next_global_id);
  f.reset();
  p.reset();
  fast.wood->shared_manager = 0;
  plain.wood->shared_manager = 0;
}

// Variables inserted before others: positions no longer follow the order
// in which the variables were made, and the supports' positions do not
// ascend.
TEST_F(ForestReduction, VariablesInsertedBeforeOthers)
{
  for (const char* name : {"traffic", "counter"}) {
    const std::string path = std::string(TREKGEN_SOURCE_DIR) + "/examples/" + name + ".blif";
    SCOPED_TRACE(path);
    loaded fast = load(path);
    loaded plain = load(path);
    ASSERT_TRUE(fast.automaton && plain.automaton);
    for (loaded* l : {&fast, &plain}) {
      bddpp_manager* m = l->manager;
      const long n = m->variables_number;
      // Middle's index n/2 was taken before front was inserted, so both inserted variables shift
      // the positions after them.
      const bdd front = l->wood->New_var_before_by_index(0, "front");
      const bdd middle = l->wood->New_var_before_by_index(n / 2, "middle");
      // Equations that read the inserted variables, the last made first in
      // the order.
      new Bddexpression("middle", l->wood, middle, m->Bdd_or(front, m->Bdd_var_by_index(1)), 0,
                        0);
      // Only the first three equations that qualify are changed: the first and third gain AND
      // front, and the second gains AND NOT front. The equation at n/2 is skipped, and any later
      // ++changed goes past 3.
      int changed = 0;
      for (long p : std::set<long>(l->wood->exp_ids)) {
        Bddexpression* e = l->wood->exp_by_index(p);
        if (!e || e->abstraction || !e->expression.node() || p == n / 2 || ++changed > 3)
          continue;
        e->setBddExp(m->Bdd_and(e->expression, changed == 2 ? m->Bdd_not(front) : front),
                     e->early_date, e->getLateDate());
      }
    }
    // Both sources must agree after the same edits before any state is tried.
    ASSERT_EQ(contents(*fast.wood), contents(*plain.wood));
    const std::vector<bdd> fast_states = states_of(fast, 12);
    const std::vector<bdd> plain_states = states_of(plain, 12);
    for (std::size_t k = 0; k < fast_states.size(); ++k) {
      fast.wood->shared_manager = 1;
      plain.wood->shared_manager = 1;
      std::unique_ptr<Bddexpressionwood> f(new Bddexpressionwood(fast.wood));
      std::unique_ptr<Bddexpressionwood> p(plain_copy(*plain.wood));
      f->reduce_expressions(fast_states[k]);
      plain_reduction(*p, plain_states[k], std::list<int>());
      EXPECT_EQ(contents(*f), contents(*p)) << "state " << k;
      EXPECT_EQ(fast.manager->next_global_id, plain.manager->next_global_id) << "state " << k;
      f.reset();
      p.reset();
      fast.wood->shared_manager = 0;
      plain.wood->shared_manager = 0;
    }
  }
}

}  // namespace
