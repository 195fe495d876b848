// The FBA's BLIF text read back by this project's own BLIF reader, the way
// the tool reads a circuit: the automaton it builds, stepped on value arrays
// from its own initial state, must give the step model's outputs and next
// state at every step of random input sequences.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "../automaton/writers_cosim.h"
#include "../consumer_tools.h"
#include "fba_writers_cosim.h"

namespace {

std::string blif_text(const FBA& fba) {
  std::ostringstream text, note;
  std::streambuf* old_err = std::cerr.rdbuf(note.rdbuf());
  fba.BLIF_put(text, 1);
  std::cerr.rdbuf(old_err);
  return text.str();
}

// Position in `a` of every FBA signal, found by name so that the check does
// not rest on the reader keeping the declaration order.
struct Layout {
  std::vector<long> state, input, output;
};

Layout layout_of(b_automaton& a, const FBA& fba) {
  Layout l;
  for (int i = 0; i < fba.get_state_variables_number(); ++i)
    l.state.push_back(a.ident_associe(fba.get_variable(i)));
  for (int k = 0; k < fba.get_inputs_number(); ++k)
    l.input.push_back(a.ident_associe(fba.get_input(k)));
  for (int j = 0; j < fba.get_actions_number(); ++j)
    l.output.push_back(a.ident_associe(fba.get_action(j)));
  return l;
}

TEST(FBAWritersBlifRead, ReadBackAutomatonStepsLikeTheModel) {
  for (const auto& c : fbacosim::cases()) {
    const fbacosim::Run r = fbacosim::make_run(c.first, c.second);
    const FBA& fba = *r.g.fba;
    const std::string text = blif_text(fba);
    SCOPED_TRACE(text);
    consumer::Scratch dir;
    dir.write("fba.blif", text);
    std::unique_ptr<b_automaton> a = cosim::read_blif(dir.path("fba.blif"));
    ASSERT_TRUE(a) << "the reader refused the text";

    const int n = fba.get_state_variables_number();
    ASSERT_EQ(a->nb_state_vars(), n);
    ASSERT_EQ(a->nb_inputs(), fba.get_inputs_number());
    ASSERT_EQ(a->nb_outputs(), fba.get_actions_number());
    const Layout l = layout_of(*a, fba);
    for (long p : l.state) ASSERT_TRUE(p >= 0 && p < n);
    for (long p : l.input) ASSERT_GE(p, 2L * n);
    for (long p : l.output) ASSERT_GE(p, 2L * n);

    const long count = a->manager_associe()->variables_number;
    std::vector<int> values(static_cast<std::size_t>(count), 2);
    std::vector<int> result(values.size(), 2);
    a->etat_init(values.data());
    std::vector<int> state;
    for (long p : l.state) state.push_back(values[p]);
    ASSERT_EQ(state, r.start);

    for (std::size_t s = 0; s < r.inputs.size(); ++s) {
      SCOPED_TRACE("step " + std::to_string(s));
      for (long p = n; p < count; ++p) values[p] = 2;
      for (std::size_t k = 0; k < l.input.size(); ++k) values[l.input[k]] = r.inputs[s][k];
      ASSERT_EQ(a->evaluation_etat_suivant(values.data(), 0, result.data()), 1);
      const fba_step_result expected = reference_step(fba, state, r.inputs[s]);
      std::vector<int> outputs, next;
      for (long p : l.output) outputs.push_back(result[p]);
      for (long p : l.state) next.push_back(result[p]);
      ASSERT_EQ(outputs, expected.emitted);
      ASSERT_EQ(next, expected.next);
      state = next;
      values = result;
    }
  }
}

}  // namespace
