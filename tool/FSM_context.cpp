/*
 * Holds one explored path as three parallel lists of BDDs (states, input conditions and outputs)
 * plus reached_, the union of the states added through add_state, and writes the path as a text
 * listing. A manager must be set before add_state for that union to grow, and state_already_fund
 * tests states against it. The first state is the initial one, so step i pairs inputs i and
 * outputs i with state i+1. Functions become text through listing_text, or through an
 * FSM_context_texts cache keyed by node and link type, so a function shared by many listings is
 * converted once.
 */
#include "tool/FSM_context.h"

#include <iterator>

namespace {

// True when f is a conjunction of literals (the constant 1 included).
bool is_cube(bddpp_manager* m, bdd f)
{
  // Walks down from the root. Where the then-branch is 0 it follows else; otherwise else must be 0
  // and it follows then. "a and not b" reaches 1 this way. "a or b" fails at a, whose two branches
  // are both non-zero. The constant 0 ends at 0 and gives false.
  while (!m->Bdd_is_one_tautologic(f) && !m->Bdd_is_zero_tautologic(f)) {
    const bdd high = m->Bdd_then(f);
    if (m->Bdd_is_zero_tautologic(high)) {
      f = m->Bdd_else(f);
      continue;
    }
    if (!m->Bdd_is_zero_tautologic(m->Bdd_else(f)))
      return false;
    f = high;
  }
  return m->Bdd_is_one_tautologic(f);
}

// Every function of a listing is written with the same operators. A cube
// (conditions, outputs and states mostly are) is its own and only sum of
// products: its text is that of its product, without the search for prime
// implicants, whose cost grows much faster than the cube.
std::string listing_text(bddpp_manager* manager, const bdd& f)
{
  // The constant 1 and every non-cube, 0 included, go through the sum-of-products printer.
  if (!manager->Bdd_is_one_tautologic(f) && is_cube(manager, f))
    return manager->Print_product_to_String_pref_suff(" and ", "not ", "", f, "", "");
  return manager->Print_sop_to_String(" or ", " and ", "not ", "", f, 1);
}

void print_function(bddpp_manager* manager, std::ostream& out, const bdd& f,
                    FSM_context_texts* texts)
{
  if (texts)
    out << texts->text(manager, f);
  else
    out << listing_text(manager, f);
}

}  // namespace

const std::string& FSM_context_texts::text(bddpp_manager* manager, const bdd& f)
{
  // On a miss the text is built once and stored with a handle on f. Elements of an unordered_map
  // keep their address when it rehashes, so the returned reference stays valid as the cache grows.
  auto found = texts_.find({f.node(), f.link_type()});
  if (found == texts_.end())
    found = texts_.emplace(std::make_pair(f.node(), f.link_type()),
                           entry{f, listing_text(manager, f)})
                .first;
  return found->second.text;
}

FSM_context::FSM_context() : manager_(nullptr) {}

FSM_context::FSM_context(bddpp_manager* manager, std::list<bdd>& states,
                         std::list<bdd>& inputs, std::list<bdd>& outputs)
    : states_(states), inputs_(inputs), outputs_(outputs), manager_(manager)
{
  // Without a manager, reached_ keeps the default handle and state_already_fund answers 0.
  if (manager_)
    reached_ = manager_->Bdd_zero();
}

FSM_context& FSM_context::operator=(const FSM_context& other)
{
  if (this != &other) {
    states_ = other.states_;
    inputs_ = other.inputs_;
    outputs_ = other.outputs_;
    manager_ = other.manager_;
    reached_ = other.reached_;
  }
  return *this;
}

void FSM_context::define_manager(bddpp_manager* manager)
{
  manager_ = manager;
  // The union restarts from 0 even when states are already recorded; they are not added back into
  // it.
  reached_ = manager_ ? manager_->Bdd_zero() : bdd();
}

void FSM_context::add_state(bdd state)
{
  states_.push_back(state);
  if (manager_)
    reached_ = manager_->Bdd_or(reached_, state);
}

void FSM_context::add_trans(bdd condition, bdd outputs, bdd new_state)
{
  inputs_.push_back(condition);
  outputs_.push_back(outputs);
  add_state(new_state);
}

int FSM_context::nb_trans() const
{
  return static_cast<int>(states_.size()) - 1;
}

bdd FSM_context::last_state()
{
  return states_.back();
}

int FSM_context::state_already_fund(bdd state)
{
  if (!manager_)
    return 0;
  // Only states from add_state are in reached_; those given to the constructor or through state()
  // never enter it.
  return manager_->Bdd_imply(state, reached_);
}

void FSM_context::state(const std::list<bdd>& states)
{
  if (&states != &states_)
    states_ = states;
}

void FSM_context::inputs(const std::list<bdd>& inputs)
{
  if (&inputs != &inputs_)
    inputs_ = inputs;
}

void FSM_context::outputs(const std::list<bdd>& outputs)
{
  if (&outputs != &outputs_)
    outputs_ = outputs;
}

std::ostream& FSM_context::print(std::ostream& out, int with_states)
{
  return write_listing(out, with_states, nullptr);
}

std::ostream& FSM_context::print(std::ostream& out, int with_states, FSM_context_texts& texts)
{
  return write_listing(out, with_states, &texts);
}

std::ostream& FSM_context::write_listing(std::ostream& out, int with_states,
                                         FSM_context_texts* texts)
{
  if (!manager_) {
    out << "empty context ..." << std::endl;
    return out;
  }
  if (with_states && !states_.empty()) {
    out << "initial state: ";
    print_function(manager_, out, states_.front(), texts);
    out << std::endl;
  }
  // A listing needs at least two states. The loop stops at the end of the shortest of the three
  // lists.
  if (states_.size() < 2 || inputs_.empty() || outputs_.empty())
    return out;

  auto input = inputs_.begin();
  auto output = outputs_.begin();
  auto state = std::next(states_.begin());
  for (; input != inputs_.end() && output != outputs_.end() && state != states_.end();
       ++input, ++output, ++state) {
    out << "- ";
    print_function(manager_, out, *input, texts);
    out << "  ---> ";
    // Outputs equal to 0 print nothing, so a step with condition x and no states reads "- x  --->
    // ::".
    if (!manager_->Bdd_is_zero_tautologic(*output))
      print_function(manager_, out, *output, texts);
    out << " ::";
    if (with_states) {
      out << " with new state: ";
      print_function(manager_, out, *state, texts);
    }
    out << std::endl;
  }
  return out;
}

bool operator==(const FSM_context& x, const FSM_context& y)
{
  // The manager and the reached set take no part in equality.
  return x.states_ == y.states_ && x.inputs_ == y.inputs_ && x.outputs_ == y.outputs_;
}

bool operator!=(const FSM_context& x, const FSM_context& y)
{
  return !(x == y);
}
