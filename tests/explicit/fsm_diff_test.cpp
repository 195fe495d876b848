// Decision trees and the OC5 text against the transitions they come from, on
// seeded random machines: at every state and every input assignment the
// tree (and the OC5 action tree read back) must give the target and actions
// of the one transition whose condition holds; state 0 and no action where
// none holds; the later transition, with a message, where several hold.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <stdexcept>
#include <memory>
#include <random>
#include <sstream>

#include "explicit/FSM.h"

namespace {

struct random_fsm {
  std::mt19937 rng;
  bddpp_manager mgr;
  int k, m, states;
  std::vector<bdd> inputs, actions;
  std::list<FSM_input> input_list;
  std::list<std::string> action_names;
  std::list<FSM_transition> transitions;

  // Returns a value in 0..x-1 drawn from rng, and 0 without drawing when x is 0 or 1. For example,
  // below(4) gives 0 to 3, so a fixed seed always builds the same machine.
  int below(int x) { return x <= 1 ? 0 : static_cast<int>(rng() % static_cast<unsigned>(x)); }

  // Draws 1 to 6 inputs (k), 0 to 3 actions (m) and 1 to 5 states. Every later choice comes from
  // the same rng, so the order of the draws below fixes the machine for a seed.
  explicit random_fsm(unsigned seed) : rng(seed) {
    k = 1 + below(6);
    m = below(4);
    states = 1 + below(5);
    // Actions come first in the manager now and then, so that OC5 numbers and
    // positions differ.
    const bool actions_first = below(2) == 0;
    auto make_actions = [&] {
      for (int a = 0; a < m; ++a) {
        action_names.push_back("act" + std::to_string(a));
        actions.push_back(mgr.New_var_last(action_names.back()));
      }
    };
    if (actions_first) make_actions();
    for (int j = 0; j < k; ++j) {
      const std::string name = "in" + std::to_string(j);
      // Input 0 is always bool. Each other input is bool one time in three and pure otherwise.
      input_list.push_back(FSM_input(j == 0 || below(3) == 0 ? FSM_bool : FSM_pure, name));
      inputs.push_back(mgr.New_var_last(name));
    }
    if (!actions_first) make_actions();
    // Each state gets 0 to 4 transitions. A condition is the OR of one or two cubes, and each
    // input enters a cube positive (r == 0), negated (r == 1) or not at all (r of 2 or 3). A cube
    // with no literal stays constant one, so that condition always holds.
    for (int s = 0; s < states; ++s)
      for (int t = below(5); t > 0; --t) {
        bdd cond = mgr.Bdd_zero();
        for (int c = 1 + below(2); c > 0; --c) {
          bdd cube = mgr.Bdd_one();
          for (int j = 0; j < k; ++j) {
            const int r = below(4);
            if (r == 0) cube = mgr.Bdd_and(cube, inputs[j]);
            if (r == 1) cube = mgr.Bdd_and(cube, mgr.Bdd_not(inputs[j]));
          }
          cond = mgr.Bdd_or(cond, cube);
        }
        // The actions are the AND of the chosen action variables, and stay constant one when none
        // is chosen.
        bdd acts = mgr.Bdd_one();
        for (int a = 0; a < m; ++a)
          if (below(2)) acts = mgr.Bdd_and(acts, actions[a]);
        if (below(6) == 0) acts = bdd();  // no actions at all
        // The target is drawn in 0..states-1, so no transition leads to a state that has no
        // transitions of its own.
        transitions.push_back(FSM_transition(&mgr, s, below(states), cond, acts));
      }
  }

  // Values per manager position for an input assignment (actions left at 2).
  std::vector<int> values(unsigned assignment) {
    // Bit j of the assignment gives input j. For example, with k = 3, assignment 5 sets in0 = 1,
    // in1 = 0 and in2 = 1, and every other position stays 2.
    std::vector<int> v(static_cast<std::size_t>(mgr.variables_number), 2);
    for (int j = 0; j < k; ++j) v[mgr.Index_var_by_bdd(inputs[j])] = (assignment >> j) & 1u;
    return v;
  }

  // Transitions of state s whose condition holds.
  std::vector<const FSM_transition*> holding(int s, std::vector<int>& v) {
    // The result keeps the order of the list, so back() is the transition added last.
    std::vector<const FSM_transition*> r;
    for (const FSM_transition& t : transitions)
      if (t.get_pre_state() == s && mgr.Bdd_eval_for_literal(t.get_expression_trans(), v.data()) == 1)
        r.push_back(&t);
    return r;
  }

  // Action numbers (0..m-1) of an actions handle.
  std::set<int> emitted(const bdd& acts) {
    std::set<int> r;
    // A null handle emits nothing, and Variable_awaited is not asked.
    if (acts.node() == nullptr) return r;
    for (int a = 0; a < m; ++a)
      if (mgr.Variable_awaited(acts, mgr.Index_var_by_bdd(actions[a]))) r.insert(a);
    return r;
  }
};

// The search restarts one character after each match, so overlapping matches count too. For
// example, "aa" occurs 3 times in "aaaa".
int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

TEST(FSMDifferential, TreesAgreeWithTheTransitions) {
  int overlaps = 0, uncovered = 0;
  for (unsigned seed = 1; seed <= 80; ++seed) {
    random_fsm r(seed);
    // The constructor reports overlapping conditions on stderr, and those messages are counted at
    // the end of the seed.
    testing::internal::CaptureStderr();
    std::unique_ptr<FSM> fsm(
        new FSM(&r.mgr, "m", 0, 0, r.input_list, r.action_names, r.transitions));
    const std::string err = testing::internal::GetCapturedStderr();

    int expected_messages = 0;
    for (int s = 0; s < fsm->get_states_number(); ++s) {
      BTree<FSM_dec_node>* tree = fsm->get_decision_tree_state(s);
      for (unsigned in = 0; in < (1u << r.k); ++in) {
        std::vector<int> v = r.values(in);
        BTree_node<FSM_dec_node>* node = tree->current;
        // The walk goes right on 1 and left on 0 until it reaches a leaf, marked by variable -1.
        while (node->item.get_variable() != -1) {
          const long p = node->item.get_variable();
          // Only inputs are set to 0 or 1 in v, and action positions stay 2. A test on any other
          // variable fails here instead of reading a 2 as true.
          ASSERT_TRUE(v[p] == 0 || v[p] == 1) << "tests a variable that is no input";
          node = v[p] ? node->right : node->left;
        }
        const std::vector<const FSM_transition*> h = r.holding(s, v);
        uncovered += h.empty();
        // Where no condition holds, the expected target is 0 with a null actions handle. Otherwise
        // the last holding transition gives both.
        const int target = h.empty() ? 0 : h.back()->get_post_state();
        const bdd acts = h.empty() ? bdd() : h.back()->get_actions();
        ASSERT_EQ(node->item.get_target(), target) << "seed " << seed << " state " << s;
        ASSERT_EQ(node->item.get_actions(), acts) << "seed " << seed << " state " << s;
      }
      // One message per extra condition true at a leaf: any assignment that
      // follows a leaf's path decides every condition.
      std::function<void(BTree_node<FSM_dec_node>*, std::vector<int>)> leaves =
          [&](BTree_node<FSM_dec_node>* node, std::vector<int> v) {
            // At a leaf, inputs the path never tested are set to 0. The count below assumes the
            // path alone decides every condition, so any value for them gives the same count.
            if (node->item.get_variable() == -1) {
              for (int j = 0; j < r.k; ++j) {
                int& x = v[r.mgr.Index_var_by_bdd(r.inputs[j])];
                if (x == 2) x = 0;
              }
              const int c = static_cast<int>(r.holding(s, v).size());
              // c holding conditions give c - 1 messages. For example, three at one leaf give 2.
              if (c > 1) expected_messages += c - 1;
              return;
            }
            std::vector<int> w = v;
            w[node->item.get_variable()] = 1;
            leaves(node->right, w);
            w[node->item.get_variable()] = 0;
            leaves(node->left, w);
          };
      // The walk starts with every position at 2, and each branch fixes the tested variable in its
      // own copy.
      leaves(tree->current, std::vector<int>(static_cast<std::size_t>(r.mgr.variables_number), 2));
    }
    EXPECT_EQ(count_of(err, "   BDDS NON DISJONCTIFS !\n"), expected_messages) << "seed " << seed;
    overlaps += expected_messages;
  }
  // Across all 80 seeds, both overlapping and uncovered cases must really have occurred, or the
  // checks above proved little.
  EXPECT_GT(overlaps, 10);
  EXPECT_GT(uncovered, 10);
}

// ---------------------------------------------------------------------------
// A small reader of OC5 action trees.
// ---------------------------------------------------------------------------
struct oc5_tree {
  // The signal numbers emitted at this node, in text order.
  std::vector<long> emitted;
  bool leaf = true;
  long number = 0;  // target state at a leaf, tested signal otherwise
  std::unique_ptr<oc5_tree> present, absent;
};

// Splits the text into numbers (an optional '-' followed by digits) and single other characters,
// and skips white space.
struct oc5_parser {
  std::vector<std::string> tokens;
  std::size_t at = 0;

  explicit oc5_parser(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
      const char ch = text[i];
      if (std::isspace(static_cast<unsigned char>(ch))) {
        ++i;
      } else if (ch == '-' || std::isdigit(static_cast<unsigned char>(ch))) {
        std::size_t j = i + 1;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
        tokens.push_back(text.substr(i, j - i));
        i = j;
      } else {
        tokens.push_back(std::string(1, ch));
        ++i;
      }
    }
  }
  bool number_next() const {
    return at < tokens.size() && (tokens[at][0] == '-' || std::isdigit(static_cast<unsigned char>(tokens[at][0])));
  }
  // Throws std::runtime_error when the next token is not t or the tokens have run out. Otherwise
  // it consumes the token.
  void expect(const char* t) {
    if (at >= tokens.size() || tokens[at] != t) throw std::runtime_error(std::string("expected ") + t);
    ++at;
  }
  // A leaf is numbers then "<target>", and all of those numbers are emitted. A test node is
  // numbers whose last one is the tested signal, then "(present)(absent)". For example, "5 0
  // (<2>)(<0>)" emits 5, tests signal 0 and goes to 2 when it is present.
  std::unique_ptr<oc5_tree> tree() {
    std::unique_ptr<oc5_tree> n(new oc5_tree);
    std::vector<long> numbers;
    while (number_next()) numbers.push_back(std::stol(tokens[at++]));
    if (at < tokens.size() && tokens[at] == "<") {
      ++at;
      n->emitted = numbers;
      // at() throws when the text ends right after '<'.
      n->number = std::stol(tokens.at(at++));
      expect(">");
      return n;
    }
    if (numbers.empty()) throw std::runtime_error("test without a signal");
    n->leaf = false;
    n->number = numbers.back();
    numbers.pop_back();
    n->emitted = numbers;
    expect("(");
    n->present = tree();
    expect(")");
    expect("(");
    n->absent = tree();
    expect(")");
    return n;
  }
};

// Text of the section that starts with `head` up to the next "end:".
std::vector<std::string> section(const std::string& text, const std::string& head) {
  // The text starts just after the newline before head, so the head line itself comes first. If
  // head is absent, npos + 1 wraps to 0 and the text is read from its start.
  std::istringstream in(text.substr(text.find("\n" + head) + 1));
  std::vector<std::string> lines;
  std::string line;
  std::getline(in, line);
  lines.push_back(line);
  while (std::getline(in, line) && line != "end:") lines.push_back(line);
  return lines;
}

TEST(FSMDifferential, OC5TreesReplayTheTransitions) {
  for (unsigned seed = 1; seed <= 80; ++seed) {
    random_fsm r(seed);
    testing::internal::CaptureStderr();
    FSM fsm(&r.mgr, "m", 0, 0, r.input_list, r.action_names, r.transitions);
    std::ostringstream os;
    fsm.OC5_put(os);
    testing::internal::GetCapturedStderr();
    const std::string text = os.str();

    // Signals: the inputs in order, then the actions; a bool input takes two
    // variables.
    const std::vector<std::string> signals = section(text, "signals: ");
    // The first line of signals gives the count of inputs plus actions.
    ASSERT_EQ(signals[0], "signals: " + std::to_string(r.k + r.m));
    int variables = 0;
    std::vector<int> input_of_signal;
    // A sensor line (a bool input) takes two variables and an input line (a pure input) takes one.
    // Action lines count toward neither, so input_of_signal ends with one entry per input.
    for (std::size_t i = 1; i < signals.size(); ++i) {
      const std::string& l = signals[i];
      if (l.find(": sensor: ") != std::string::npos) {
        variables += 2;
        input_of_signal.push_back(static_cast<int>(i - 1));
      } else if (l.find(": input: ") != std::string::npos) {
        variables += 1;
        input_of_signal.push_back(static_cast<int>(i - 1));
      }
    }
    ASSERT_EQ(static_cast<int>(input_of_signal.size()), r.k);
    EXPECT_EQ(section(text, "variables: ")[0], "variables: " + std::to_string(variables));

    // "calls: 0\n\n" is 10 characters long. Each state follows as "s: tree" and then a blank line.
    std::istringstream states(text.substr(text.find("calls: 0\n\n") + 10));
    for (int s = 0; s < fsm.get_states_number(); ++s) {
      std::string line, blank;
      std::getline(states, line);
      std::getline(states, blank);
      const std::string prefix = std::to_string(s) + ": ";
      ASSERT_EQ(line.substr(0, prefix.size()), prefix) << line;
      ASSERT_EQ(blank, "");
      oc5_parser p(line.substr(prefix.size()));
      std::unique_ptr<oc5_tree> t = p.tree();
      // The parser must have consumed the whole line, or trailing text would go unchecked.
      ASSERT_EQ(p.at, p.tokens.size()) << line;
      for (unsigned in = 0; in < (1u << r.k); ++in) {
        const oc5_tree* n = t.get();
        std::set<int> emitted;
        for (;;) {
          for (long e : n->emitted) {
            // Signals number the inputs first, so an action's signal is at least k, and e - k is
            // its action number.
            ASSERT_GE(e, r.k) << "an input emitted";
            emitted.insert(static_cast<int>(e - r.k));
          }
          if (n->leaf) break;
          ASSERT_GE(n->number, 0);
          ASSERT_LT(n->number, r.k);
          // The branch is chosen by the assignment bit of the input the node tests: present when
          // the bit is 1.
          n = (in >> input_of_signal[n->number]) & 1u ? n->present.get() : n->absent.get();
        }
        std::vector<int> v = r.values(in);
        const std::vector<const FSM_transition*> h = r.holding(s, v);
        ASSERT_EQ(n->number, h.empty() ? 0 : h.back()->get_post_state()) << "seed " << seed;
        ASSERT_EQ(emitted, h.empty() ? std::set<int>() : r.emitted(h.back()->get_actions()))
            << "seed " << seed << " state " << s << " inputs " << in;
      }
    }
    std::string rest;
    std::getline(states, rest);
    // The line after the last state must close the section.
    EXPECT_EQ(rest, "end:");
  }
}

}  // namespace
