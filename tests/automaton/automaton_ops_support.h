// Helpers of the tests of symbolic evaluation, composition and cleaning:
// reading a circuit the way the tool does, stepping an automaton on value
// arrays, and naming its variables.
#ifndef TREKGEN_TESTS_AUTOMATON_AUTOMATON_OPS_SUPPORT_H
#define TREKGEN_TESTS_AUTOMATON_AUTOMATON_OPS_SUPPORT_H

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "automaton/b_automaton.h"
#include "tests/automaton/writers_cosim.h"

namespace ops {

// The automaton of a BLIF file, read the way the tool reads it and sorted;
// null when the reader refused it.
inline std::unique_ptr<b_automaton> load_blif(const std::string& path)
{
  return cosim::read_blif(path);
}

// The same from a text, through a scratch file that is removed again.
inline std::unique_ptr<b_automaton> load_blif_text(const std::string& text)
{
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  static int serial = 0;
  const std::string path = ::testing::TempDir() + "ops_" + info->test_suite_name() + "_" +
                           info->name() + "_" + std::to_string(serial++) + ".blif";
  {
    std::ofstream out(path, std::ios::binary);
    out << text;
  }
  std::unique_ptr<b_automaton> automaton = load_blif(path);
  std::remove(path.c_str());
  return automaton;
}

inline std::string example(const std::string& name)
{
  return cosim::example_path(name);
}

// A public circuit's path, or empty when the folder is absent.
inline std::string public_circuit(const std::string& name)
{
  const std::string path = std::string(TREKGEN_SOURCE_DIR) + "/../shared/circuits/" + name + ".blif";
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? path : std::string();
}

// Value array of the automaton's variables: `state` on the state
// variables, `inputs` (bit i for input i) on the inputs, 2 elsewhere.
inline std::vector<int> point(b_automaton& a, const std::vector<int>& state, unsigned long inputs)
{
  std::vector<int> values(static_cast<std::size_t>(a.manager_associe()->variables_number), 2);
  for (std::size_t i = 0; i < state.size(); ++i)
    values[i] = state[i];
  const std::size_t first = 2 * state.size();
  for (int i = 0; i < a.nb_inputs(); ++i)
    values[first + static_cast<std::size_t>(i)] = static_cast<int>((inputs >> i) & 1u);
  return values;
}

// One step on value arrays; the values of every variable afterwards.
inline std::vector<int> step(b_automaton& a, const std::vector<int>& state, unsigned long inputs)
{
  std::vector<int> values = point(a, state, inputs);
  std::vector<int> result(values.size(), 2);
  EXPECT_EQ(a.evaluation_etat_suivant(values.data(), 0, result.data()), 1);
  return result;
}

// The cube of the given values on the positions first .. first+count-1,
// taken on the variables first+shift ...
inline bdd cube_of(bddpp_manager* m, const std::vector<int>& values, long first, long count,
                   long shift = 0)
{
  bdd cube = m->Bdd_one();
  for (long p = first; p < first + count; ++p) {
    const bdd v = m->Bdd_var_by_index(p + shift);
    cube = m->Bdd_and(cube, values[static_cast<std::size_t>(p)] == 1 ? v : m->Bdd_not(v));
  }
  return cube;
}

// The value of the named variable in a value array.
inline int value_of(b_automaton& a, const std::vector<int>& values, const std::string& name)
{
  return values[static_cast<std::size_t>(a.manager_associe()->Index_var_by_name(name))];
}

}  // namespace ops

#endif
