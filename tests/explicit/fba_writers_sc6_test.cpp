// The FBA's SC6 net list: its text on small automata, and a small evaluator
// of the nets (or, and, negation, constants, registers) run against the step
// model on seeded complete automata, which catches numbering faults.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>

#include "fba_writers_cosim.h"

namespace {

using names = std::list<std::string>;

// A net list as read back: every net's definition and the outputs' nets.
class Sc6Nets {
 public:
  // Parsing happens at construction; any failure is left in error and ok() turns false, so callers
  // check ok() before calling step.
  explicit Sc6Nets(const std::string& text) { parse(text); }

  // step() can also set error (on an undefined net), so ok() is worth checking again after each
  // step.
  bool ok() const { return error.empty(); }
  std::string error;
  // These stay -1 when their header line never appears in the nets section.
  long nets = -1, registers = -1, signals = -1;

  // One step: inputs by number; returns the outputs by signal number (absent
  // when no net carries it) and moves the registers.
  std::map<long, int> step(const std::vector<int>& inputs) {
    // Memo of net values for this one step, so a net shared by several outputs or registers is
    // computed once.
    std::map<long, int> value;
    // Evaluates net q recursively from its definition. Register nets read the state from before
    // this step, so the recursion stops at them. An undefined net records an error and counts as
    // 0, so evaluation can still go on.
    std::function<int(long)> eval = [&](long q) -> int {
      auto known = value.find(q);
      if (known != value.end()) return known->second;
      const auto d = defs.find(q);
      if (d == defs.end()) {
        error = "net " + std::to_string(q) + " is not defined";
        return 0;
      }
      const Def& def = d->second;
      int v = 0;
      switch (def.kind) {
        case Def::input:
          // at() throws if the net names an input number past the end of the given vector.
          v = inputs.at(static_cast<std::size_t>(def.a));
          break;
        case Def::reg:
          v = state.at(q);
          break;
        case Def::constant:
          v = static_cast<int>(def.a);
          break;
        case Def::copy:
          // XOR with 1 flips a 0/1 value, so "!2" reads net 2 inverted.
          v = eval(def.a) ^ (def.negate_a ? 1 : 0);
          break;
        case Def::or_of:
          v = eval(def.a) | eval(def.b);
          break;
        case Def::and_of:
          // Only the first operand of an and can be negated; the parser reports a negated second
          // operand as an error.
          v = (eval(def.a) ^ (def.negate_a ? 1 : 0)) & eval(def.b);
          break;
      }
      value[q] = v;
      return v;
    };
    std::map<long, int> out;
    // All outputs are computed before any register moves, so they see the current state.
    for (const auto& o : outputs) out[o.first] = eval(o.second);
    std::map<long, int> next;
    // All next values are computed against the old state first and the state is swapped in only
    // afterwards. Updating registers one at a time would let a later register read an already
    // moved one.
    for (const auto& r : state) next[r.first] = eval(defs[r.first].b);
    state = next;
    return out;
  }

  // Public so that tests can look at it. It is seeded from each "reg:" line's initial value and
  // replaced on each step.
  std::map<long, int> state;  // register nets and their values

 private:
  // The parsed meaning of one net. For an input, a is the input number. For a constant, a is 0 or
  // 1. For a copy, or, or and, a and b are net numbers.
  struct Def {
    enum Kind { input, reg, constant, copy, or_of, and_of } kind = constant;
    long a = 0, b = 0;  // operands; for a register, b is its next-value net
    bool negate_a = false;
  };
  std::map<long, Def> defs;
  std::map<long, long> outputs;  // signal number -> net

  // Splits "<digits>: rest" into q and rest. It needs at least one digit, a colon and a space, so
  // "12: wire6" gives q = 12 and rest "wire6". "12:" on its own, or a line with no leading digits,
  // is rejected.
  static bool number_then_colon(const std::string& line, long& q, std::string& rest) {
    std::size_t i = 0;
    while (i < line.size() && isdigit(static_cast<unsigned char>(line[i]))) ++i;
    if (i == 0 || i + 1 >= line.size() || line[i] != ':' || line[i + 1] != ' ') return false;
    q = std::stol(line.substr(0, i));
    rest = line.substr(i + 2);
    return true;
  }

  // "!2" gives 2 with negated set, and "6" gives 6 with negated clear.
  static long operand(const std::string& word, bool& negated) {
    negated = !word.empty() && word[0] == '!';
    return std::stol(negated ? word.substr(1) : word);
  }

  // Fills defs, outputs and state from the text. Errors stop parsing early only for a malformed
  // header or a missing definition line; the other errors are recorded and parsing goes on.
  void parse(const std::string& text) {
    std::vector<std::string> lines;
    {
      std::istringstream in(text);
      std::string line;
      bool in_nets = false;
      while (std::getline(in, line)) {
        // Everything before "nets: " is skipped. The signal and action tables above it use the
        // same "N: ..." shape and would otherwise be read as nets.
        if (line.rfind("nets: ", 0) == 0) {
          in_nets = true;
          nets = std::stol(line.substr(6));
          continue;
        }
        // Blank lines and "-- " comment lines carry no net.
        if (!in_nets || line.empty() || line.rfind("-- ", 0) == 0) continue;
        if (line.rfind("registers: ", 0) == 0) {
          registers = std::stol(line.substr(11));
        } else if (line.rfind("signals: ", 0) == 0) {
          signals = std::stol(line.substr(9));
        } else if (line != "end:" && line != "endmodule:") {
          lines.push_back(line);
        }
      }
    }
    // Each net is a header line, "q: name" plus markers. Apart from inputs, its definition follows
    // on the next line, which the loop consumes by advancing l.
    for (std::size_t l = 0; l < lines.size(); ++l) {
      long q;
      std::string rest;
      if (!number_then_colon(lines[l], q, rest)) {
        error = "not a net: " + lines[l];
        return;
      }
      std::istringstream words(rest);
      std::string word;
      // The name is read and thrown away; only numbers matter to the evaluator.
      words >> word;  // the net's name
      Def def;
      bool is_input = false;
      while (words >> word) {
        long s;
        // "out: s act: s" maps signal s to this net. The act number after it is read and ignored.
        // For example, "9: wire5 out: 1 act: 1" gives outputs[1] = 9.
        if (word == "out:" && words >> s) {
          outputs[s] = q;
          words >> word >> s;  // act: s
        } else if (word == "in:" && words >> s) {
          def.kind = Def::input;
          def.a = s;
          is_input = true;
          words >> word >> s;  // ift: s
        }
      }
      if (!is_input) {
        // The definition is taken from the next line, and advancing l here stops the loop from
        // reading it as a header.
        if (++l >= lines.size()) {
          error = "net " + std::to_string(q) + " has no definition";
          return;
        }
        std::istringstream e(lines[l]);
        std::string head, x, y;
        e >> head;
        if (head == "reg:") {
          e >> x >> y;
          def.kind = Def::reg;
          // "reg: $1 1" starts the register at 1 and takes its next value from net 1.
          state[q] = x == "$1" ? 1 : 0;
          def.b = std::stol(y);
        } else if (head == "$0" || head == "$1") {
          def.kind = Def::constant;
          def.a = head == "$1";
        } else if (head == "or:" || head == "and:") {
          // The operands come as "(4" and "5)", so one character is cut from each side. A leading
          // space, as in " and: (0 3)", is skipped by >>.
          e >> x >> y;  // "(a" and "b)"
          def.kind = head == "or:" ? Def::or_of : Def::and_of;
          bool negated_b = false;
          def.a = operand(x.substr(1), def.negate_a);
          def.b = operand(y.substr(0, y.size() - 1), negated_b);
          // Negation is accepted only on the first operand of an and, which is all the evaluator
          // models.
          if (negated_b || (head == "or:" && def.negate_a)) error = "unexpected negation: " + lines[l];
        } else {
          // Any other line is a copy of a net, possibly negated, such as "6" or "!2".
          def.kind = Def::copy;
          def.a = operand(head, def.negate_a);
        }
      }
      // A duplicate is recorded as an error, but the later definition still replaces the earlier
      // one.
      if (defs.count(q)) error = "net " + std::to_string(q) + " is defined twice";
      defs[q] = def;
    }
    // The declared count must match the nets actually read, which catches dropped or extra
    // entries.
    if (static_cast<long>(defs.size()) != nets)
      error = "nets: " + std::to_string(nets) + " declared, " + std::to_string(defs.size()) +
              " defined";
  }
};

// State variable s (initially 1), input go, action ring, no transition.
TEST(FBAWritersSc6, FreshAutomaton) {
  std::set<int> init{0};
  FBA fba("m", init, {FSM_input(FSM_pure, "go")}, names{"ring"}, names{"s"});
  std::ostringstream text;
  // The whole SC6 text is compared verbatim, from the header through the signal and action tables
  // down to the nets.
  fba.SC_put(text, 0);
  EXPECT_EQ(text.str(),
            "--       AUTOMATON SC6 FORMAT\n"
            "--       generated by chartmill\n"
            "\n"
            "sc6:\n"
            "\n"
            "module: m\n"
            "\n"
            "instances: 1\n"
            "root: 0\n"
            "0: m 0 \"\" \"m.gt\"\n"
            "end:\n"
            "\n"
            "signals: 2\n"
            "0: input: go 0 pure: bool: 0\n"
            "1: output: ring 1 pure:\n"
            "end:\n"
            "\n"
            "variables: 0\n"
            "end:\n"
            "\n"
            "actions: 2\n"
            "0: present: 0\n"
            "1: output: 1\n"
            "end:\n"
            "\n"
            "halts: 0\n"
            "end:\n"
            "\n"
            "nets: 3\n"
            "registers: 1\n"
            "signals: 2\n"
            "\n"
            "0: Xs\n"
            "reg: $1 1\n"
            "1: Xsnext\n"
            "$0\n"
            "2: go in: 0 ift: 0\n"
            "end:\n"
            "\n"
            "endmodule:\n");
}

// Internal nodes: a constant cofactor, a single-variable cofactor, a
// negated one, and markers on the nodes and variables that actions follow.
TEST(FBAWritersSc6, NodesAndMarkers) {
  std::set<int> init{0};
  FBA fba("m", init, {FSM_input(FSM_pure, "x")}, names{"go", "stay", "seen", "pressed"},
          names{"a"});
  bddpp_manager* m = fba.get_manager();
  const bdd x = m->Bdd_var_by_name("x");
  bdd c[4] = {x, m->Bdd_zero(), m->Bdd_zero(), m->Bdd_zero()};
  fba.add_evolution(FBA_real_transition(&fba, 1, 0, c, x));
  fba.add_evolution(FBA_real_transition(&fba, 1, 1, c, m->Bdd_not(x)));
  fba.add_post_evolution(0, 1, m->Bdd_one());     // stay: Xanext
  fba.add_Moore_action(0, 2, m->Bdd_one());       // seen: not Xanext
  fba.add_evolution(FBA_real_transition(&fba, 0, 0, nullptr, m->Bdd_one()));
  std::ostringstream text;
  fba.SC_put(text, 0);
  const std::string t = text.str();
  // Entries: Xa, Xanext, x, then not x (3), Xa and not x (4, the next
  // state), Xa and x (5), not Xanext (6); entry p >= 3 is net 3p - 6.
  EXPECT_NE(t.find("nets: 15\nregisters: 1\nsignals: 5\n\n"), std::string::npos) << t;
  // Xanext (net 1) is a copy of net 6 and carries output 2 ("stay"), which follows it.
  EXPECT_NE(t.find("0: Xa\nreg: $1 1\n1: Xanext out: 2 act: 2\n6\n2: x in: 0 ift: 0\n"),
            std::string::npos)
      << t;
  EXPECT_NE(t.find("-- not x\n3: wire3\nor: (4 5)\n-- 0\n4: wire3_THEN\n$0\n"
                   "-- not x\n5: wire3_ELSE\n!2\n"
                   "-- Xa and not x\n6: wire4\nor: (7 8)\n-- Xa and not x\n7: wire4_THEN\n"
                   " and: (0 3)\n-- 0\n8: wire4_ELSE\n$0\n"
                   "-- Xa and x\n9: wire5 out: 1 act: 1\nor: (10 11)\n"),
            std::string::npos)
      << t;
  EXPECT_NE(t.find("12: wire6 out: 3 act: 3\nor: (13 14)\n-- 0\n13: wire6_THEN\n$0\n"
                   "-- not Xanext\n14: wire6_ELSE\n!1\nend:\n\nendmodule:\n"),
            std::string::npos)
      << t;
  // pressed is emitted by nothing: no marker.
  EXPECT_EQ(t.find("out: 4"), std::string::npos);
}

// An action that follows a register or an input is marked on that net's
// line, so that its output is not lost.
TEST(FBAWritersSc6, ActionsOnRegisterAndInputNets) {
  std::set<int> init;
  FBA fba("m", init, {FSM_input(FSM_pure, "x")}, names{"on_a", "on_x"}, names{"a"});
  bddpp_manager* m = fba.get_manager();
  bdd c[2] = {m->Bdd_var_by_name("Xa"), m->Bdd_var_by_name("x")};
  fba.add_evolution(FBA_real_transition(&fba, 0, 1, c, m->Bdd_one()));
  fba.add_evolution(FBA_real_transition(&fba, 1, 0, c, m->Bdd_one()));
  std::ostringstream text;
  fba.SC_put(text, 0);
  // The register net carries the marker for output 1. With an empty initial set, it starts at $0.
  EXPECT_NE(text.str().find("0: Xa out: 1 act: 1\nreg: $0 1\n"), std::string::npos) << text.str();
  // On the input net, the output marker comes before "in:", which is the order the parser accepts.
  EXPECT_NE(text.str().find("2: x out: 2 act: 2 in: 0 ift: 0\n"), std::string::npos);
  Sc6Nets nets(text.str());
  ASSERT_TRUE(nets.ok()) << nets.error;
  // Xa starts at 0, so output 1 (following Xa) is 0, and output 2 (following x) is 1.
  std::map<long, int> out = nets.step({1});
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2], 1);
  out = nets.step({0});
  // The first step moved Xa to 1, so output 1 now reads 1 while x = 0 gives output 2 = 0.
  EXPECT_EQ(out[1], 1);
  EXPECT_EQ(out[2], 0);
}

TEST(FBAWritersSc6, NetsStepLikeTheModel) {
  for (const auto& c : fbacosim::cases()) {
    const fbacosim::Run r = fbacosim::make_run(c.first, c.second);
    const FBA& fba = *r.g.fba;
    SCOPED_TRACE(fba.get_name());
    std::ostringstream text;
    // Each cosim case is written out and replayed step by step against the expected action lines
    // from the step model.
    fba.SC_put(text, 1);
    Sc6Nets nets(text.str());
    ASSERT_TRUE(nets.ok()) << nets.error << "\n" << text.str();
    const int k = fba.get_inputs_number(), n = fba.get_state_variables_number();
    EXPECT_EQ(nets.registers, n);
    // Signals number the inputs first and then the actions, matching "0: input:" before "1:
    // output:" above.
    EXPECT_EQ(nets.signals, k + fba.get_actions_number());
    for (std::size_t t = 0; t < r.inputs.size(); ++t) {
      const std::map<long, int> out = nets.step(r.inputs[t]);
      ASSERT_TRUE(nets.ok()) << nets.error;
      std::string line;
      for (int a = 0; a < fba.get_actions_number(); ++a) {
        // Action a is signal k + a, since the k inputs take the first numbers.
        auto o = out.find(k + a);
        // An action with no net carrying it counts as 0, which is how it is written in the
        // expected line.
        line += o == out.end() ? '0' : o->second ? '1' : '0';
      }
      ASSERT_EQ(line, r.expected[t]) << "step " << t << "\n" << text.str();
    }
  }
}

}  // namespace
