#include "tool/trekgen_explore.h"

#include "tool/conditions_memo.h"

#include "automaton/b_automaton.h"
#include "dialogs/formspp.h"
#include "automaton/cube_literals.h"
#include "automaton/node_collector.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <memory>
#include <iostream>
#include <list>
#include <streambuf>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// The positions of the variables named in the list, ascending.
std::vector<long> named_positions(bddpp_manager* manager, std::list<std::string>& names)
{
  const std::unordered_set<std::string> wanted(names.begin(), names.end());
  std::vector<long> positions;
  for (long p = 0; p < manager->variables_number; ++p)
    if (wanted.count(manager->Name_var_by_index(p)))
      positions.push_back(p);
  return positions;
}

// The conjunction of the variables at the positions whose entry is 1; the
// constant 0 when there is none.
bdd outputs_at_one(bddpp_manager* manager, const int* values,
                   const std::vector<long>& positions)
{
  bdd outputs = manager->Bdd_one();
  for (long p : positions)
    if (values[p] == 1)
      outputs = manager->Bdd_and(outputs, manager->Bdd_var_by_index(p));
  if (manager->Bdd_is_one_tautologic(outputs))
    return manager->Bdd_zero();
  return outputs;
}

}  // namespace

bdd internal_b_automaton_filtre_sorties(bddpp_manager* manager, int* values,
                                        std::list<std::string>& names)
{
  return outputs_at_one(manager, values, named_positions(manager, names));
}

namespace {

const char* const path_separator = "-----------------------------------------------";

// Writes the bytes to the stream's buffer; false, with the stream set bad,
// when the buffer takes fewer.
bool put(std::ostream& out, const char* bytes, std::size_t count)
{
  if (count == 0)
    return out.good();
  std::streambuf* buffer = out.good() ? out.rdbuf() : nullptr;
  if (buffer && buffer->sputn(bytes, static_cast<std::streamsize>(count)) ==
                    static_cast<std::streamsize>(count))
    return true;
  out.setstate(std::ios::badbit);
  return false;
}

// The values of the conjunction of the state (its entries as bytes) and a
// condition, given by its levels: the state's literals and the
// condition's. False, with the array unspecified, when the condition
// contradicts the state; the caller then asks the engine for the
// conjunction.
bool entries_of(const std::string& state, const std::vector<cube_level>& condition,
                std::vector<int>& values)
{
  std::fill(values.begin(), values.end(), 2);
  for (std::size_t p = 0; p < state.size(); ++p)
    if (state[p] == 0 || state[p] == 1)
      values[p] = state[p];
  bool agrees = true;
  for (const cube_level& l : condition) {
    int& v = values[static_cast<std::size_t>(l.position)];
    if (v != 2 && v != static_cast<int>(l.positive))
      agrees = false;
    v = l.positive ? 1 : 0;
  }
  return agrees;
}

// The listing text of a function, appended: a cube's product read off its
// nodes, any other function's cover from the engine.
void append_listing_text(bddpp_manager* m, const bdd& f, std::string& text)
{
  if (!append_cube_product_text(f, " and ", "not ", "", text))
    text += m->Print_sop_to_String(" or ", " and ", "not ", "", f, 1);
}

// One step of a path: the step's listing line and the state it reached.
// A record shares the steps before it with its parent.
struct path_record {
  std::shared_ptr<const path_record> parent;
  std::string line;   // empty for the initial state
  std::string state;  // the state entries 0, 1 or 2, as bytes
  long steps = 0;
};

// Whether state entries (as bytes) fix every state variable.
bool is_point(const std::string& state)
{
  return std::find(state.begin(), state.end(), char{2}) == state.end();
}

// The path of the record being explored, from the initial state: its
// listing so far, and the states it visited (kept for "inf" only). The
// exploration is depth first, so the next record taken is a child of a
// record on this path: the path loses what lies below that parent and
// gains the record, and each record joins and leaves it once.
class current_path {
 public:
  current_path(bddpp_manager* m, long state_count, bool visits, std::string initial_line)
      : m_(m), state_count_(state_count), visits_(visits), initial_(std::move(initial_line))
  {
  }

  // Makes `r` the end of the path.
  void go_to(const std::shared_ptr<const path_record>& r)
  {
    // Up from r to the first record on the path: its parent, but for the
    // initial state.
    std::size_t keep = 0;
    for (std::shared_ptr<const path_record> at = r; at; at = at->parent) {
      const std::size_t depth = static_cast<std::size_t>(at->steps);
      if (depth < records_.size() && records_[depth] == at) {
        keep = depth + 1;
        break;
      }
      tail_.push_back(at);
    }
    while (records_.size() > keep)
      leave();
    for (auto t = tail_.rbegin(); t != tail_.rend(); ++t)
      join(std::move(*t));
    tail_.clear();
  }

  // Whether the point or cube of the state entries lies within the states
  // of the path.
  bool visited(const std::string& state, std::vector<int>& values)
  {
    if (cubes_ == 0 && is_point(state))
      return points_.count(state) != 0;
    // A state that leaves a variable unknown may lie within several states
    // of the path and in none of them alone, and a point may lie within
    // such a state: the union answers. (A latch that no equation gives
    // leaves every state after the first unknown; other circuits never
    // come here.)
    // The unions of the path's first states are kept by depth, so that a
    // step adds one state to the union of its parent's path.
    while (unions_.size() < records_.size()) {
      const bdd below = unions_.empty() ? m_->Bdd_zero() : unions_.back();
      const std::string& s = records_[unions_.size()]->state;
      unions_.push_back(m_->Bdd_or(below, cube_of_entries(m_, s.data(), state_count_)));
    }
    const bdd& reached = unions_.back();
    std::copy(state.begin(), state.end(), values.begin());
    if (is_point(state))
      return m_->Bdd_eval_for_literal(reached, values.data()) == 1;
    return m_->Bdd_imply(cube_of_entries(m_, values.data(), state_count_), reached) != 0;
  }

  // The listing of the path: the initial state's line (with states), then
  // one line per step.
  const std::string& listing()
  {
    while (listed_ < records_.size()) {
      listing_ += records_[listed_]->line;
      ends_.push_back(listing_.size());
      ++listed_;
    }
    return listing_;
  }

 private:
  void join(std::shared_ptr<const path_record> r)
  {
    if (visits_) {
      if (is_point(r->state))
        ++points_[r->state];
      else
        ++cubes_;
    }
    records_.push_back(std::move(r));
  }
  void leave()
  {
    const path_record& r = *records_.back();
    if (visits_) {
      if (!is_point(r.state)) {
        --cubes_;
      } else {
        const auto found = points_.find(r.state);
        if (--found->second == 0)
          points_.erase(found);
      }
    }
    records_.pop_back();
    if (unions_.size() > records_.size())
      unions_.pop_back();
    if (listed_ > records_.size()) {
      listed_ = records_.size();
      ends_.resize(listed_);
      listing_.resize(listed_ ? ends_.back() : initial_.size());
    }
  }

  bddpp_manager* m_;
  long state_count_;
  bool visits_;
  std::string initial_;
  std::vector<std::shared_ptr<const path_record>> records_;  // by depth
  std::vector<std::shared_ptr<const path_record>> tail_;
  // The point states of the path, with how many times each is on it, and
  // how many states leave a variable unknown.
  std::unordered_map<std::string, long> points_;
  long cubes_ = 0;
  // unions_[d]: the union of the states of records_[0 .. d], made when a
  // state that leaves a variable unknown asks for it.
  std::vector<bdd> unions_;
  // The listing of records_[0 .. listed_), with where each record's line
  // ends; it starts with the initial state's line.
  std::string listing_ = initial_;
  std::vector<std::size_t> ends_;
  std::size_t listed_ = 0;
};

// The texts of a step's condition, of its outputs at 1 and of a state, the
// names looked up once and written through a writer of cube texts: the
// outputs at 1 are a cube's positive literals, in the order of the outputs;
// a state is the cube of its determined entries, "1" when there is none.
class step_texts {
 public:
  step_texts(bddpp_manager* m, std::vector<long> outputs, long state_count)
      : outputs_(std::move(outputs)), state_count_(state_count), cubes_(m, " and ", "not ", "")
  {
  }
  // A condition given by its levels.
  void condition(const std::vector<cube_level>& levels, std::string& text) const
  {
    cubes_.append(levels, text);
  }
  // The outputs at 1, "" when there is none (the constant 0 is not written).
  void outputs(const int* values, std::string& text) const
  {
    levels_.clear();
    for (long p : outputs_)
      if (values[p] == 1)
        levels_.push_back({p, true, nullptr, 1});
    if (!levels_.empty())
      cubes_.append(levels_, text);
  }
  // The cube of the state entries; "1" when none is determined.
  template <class Value>
  void state(const Value* values, std::string& text) const
  {
    levels_.clear();
    for (long p = 0; p < state_count_; ++p)
      if (values[p] == 0 || values[p] == 1)
        levels_.push_back({p, values[p] == 1, nullptr, 1});
    cubes_.append(levels_, text);
  }

 private:
  std::vector<long> outputs_;
  long state_count_;
  cube_writer cubes_;
  mutable std::vector<cube_level> levels_;  // the literals of the text under way
};

}  // namespace

trekgen_exploration trekgen_explore(b_automaton& automaton, long diameter, int with_states,
                                    std::ostream& listing)
{
  trekgen_exploration result;
  // Without a causality loop, what a split decided under a condition is
  // what the step from it gives (see evaluation_etat_suivant).
  const bool sortable = automaton.sort().empty();
  std::list<std::string> output_names;
  for (int i = 0; i < automaton.nb_outputs(); ++i)
    output_names.push_back(automaton.nom_output(i));
  bddpp_manager* m = automaton.manager_associe();
  const long state_count = automaton.nb_state_vars();
  const std::size_t count = static_cast<std::size_t>(m->variables_number);
  // The names are looked up once, not at every step.
  const step_texts texts(m, named_positions(m, output_names), state_count);
  std::vector<int> step(count);
  std::vector<int> outcome(count);
  std::vector<int> state_only(count);
  std::vector<cube_level> levels;  // of the condition under way
  b_automaton_step_base base;
  automaton.etat_init(step.data());

  auto root = std::make_shared<path_record>();
  for (long p = 0; p < state_count; ++p)
    root->state.push_back(static_cast<char>(step[static_cast<std::size_t>(p)]));
  const bool inf = diameter == -1;
  std::string initial_line;
  if (with_states) {
    initial_line = "initial state: ";
    texts.state(root->state.data(), initial_line);
    initial_line += "\n";
  }

  conditions_memo memo;
  node_collector collector(m);
  std::deque<std::shared_ptr<const path_record>> open;
  open.push_back(std::move(root));
  current_path path(m, state_count, inf, initial_line);
  state_conditions::step once;
  // What ends every path: an empty line and the separator line.
  const std::string path_end = std::string("\n") + path_separator + "\n";

  while (!open.empty()) {
    const std::shared_ptr<const path_record> parent = std::move(open.back());
    open.pop_back();
    path.go_to(parent);
    collector.maybe_collect();
    const std::string& key = parent->state;
    std::string diagnostic;
    std::shared_ptr<state_conditions> known = memo.of(automaton, key, diagnostic);
    if (!known) {
      fl_show_Smessages(diagnostic);
      result.outcome = trekgen_exploration::step_failed;
      return result;
    }
    // What the state decides of every step from it, prepared at its first
    // step to make.
    bool prepared = false;
    std::size_t i = 0;
    for (auto next = known->conditions.begin(); next != known->conditions.end(); ++next, ++i) {
      const bdd& condition = *next;
      // A condition whose literals the split kept is a cube, never 0, and
      // is read from them without its nodes.
      const bool kept_literals = known->decided.has_literals(i);
      if (!kept_literals && m->Bdd_is_tautology(condition, 0))
        continue;
      // A state the memo does not keep is walked once: its steps go as
      // soon as they are listed, each in the room of the one before.
      once.made = false;
      state_conditions::step& made = known->kept ? known->steps[i] : once;
      if (!made.made) {
        levels.clear();
        const bool cube =
            (kept_literals ? known->decided.for_each_literal(
                                 i, static_cast<long>(count),
                                 [&](long p, bool positive) {
                                   levels.push_back({p, positive, nullptr, 1});
                                 })
                           : read_cube_levels(condition, levels)) &&
            entries_of(key, levels, step);
        if (!cube) {
          // Not a cube, or at odds with the state: the values of the
          // conjunction, whatever it is.
          m->Bdd_to_literals(m->Bdd_and(condition, known->state), step.data());
        }
        if (!prepared) {
          std::fill(state_only.begin(), state_only.end(), 2);
          std::copy(key.begin(), key.end(), state_only.begin());
          automaton.prepare_step(state_only.data(), base, true);
          prepared = true;
        }
        // What the condition completed with is what the step gives to the
        // equations the state leaves open.
        const bool stepped =
            sortable && cube
                ? automaton.evaluation_etat_suivant(base, known->decided, i, step.data(), 1,
                                                    outcome.data())
                : automaton.evaluation_etat_suivant(base, nullptr, step.data(), 1,
                                                    outcome.data());
        if (!stepped) {
          result.outcome = trekgen_exploration::step_failed;
          return result;
        }
        made.line = "- ";
        if (cube)
          texts.condition(levels, made.line);
        else
          append_listing_text(m, condition, made.line);
        made.line += "  ---> ";
        texts.outputs(outcome.data(), made.line);
        made.line += " ::";
        if (with_states) {
          made.line += " with new state: ";
          texts.state(outcome.data(), made.line);
        }
        made.line += "\n";
        made.next.assign(outcome.begin(), outcome.begin() + state_count);
        made.made = true;
      }
      const long steps = parent->steps + 1;
      const bool more = inf ? !path.visited(made.next, outcome) : steps < diameter;
      if (more) {
        auto child = std::make_shared<path_record>();
        child->parent = parent;
        child->line = made.line;
        child->state = made.next;
        child->steps = steps;
        open.push_back(std::move(child));
        continue;
      }
      // The pieces go to the stream's buffer as they are, not put together
      // first: every byte of a listing is copied once less.
      const std::string& prefix = path.listing();
      char head[32] = "PATH: ";
      char* const digits = head + 6;
      char* end = std::to_chars(digits, head + sizeof head - 1, ++result.paths).ptr;
      *end++ = '\n';
      if (!put(listing, head, static_cast<std::size_t>(end - head)) ||
          !put(listing, prefix.data(), prefix.size()) ||
          !put(listing, made.line.data(), made.line.size()) ||
          !put(listing, path_end.data(), path_end.size())) {
        result.outcome = trekgen_exploration::listing_failed;
        return result;
      }
    }
  }
  listing << "EXPLORATION TERMINATED FINDING " << result.paths << " PATHS... " << std::endl;
  if (!listing)
    result.outcome = trekgen_exploration::listing_failed;
  return result;
}
