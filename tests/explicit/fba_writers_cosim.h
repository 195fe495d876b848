// Co-simulation of the FBA writers' texts: seeded complete FBAs with one
// observer action per state variable, random input sequences from a start
// state, and the outputs the step model gives at every step, one line of 0s
// and 1s per step (one character per action, observers last).
#ifndef TREKGEN_TESTS_EXPLICIT_FBA_WRITERS_COSIM_H
#define TREKGEN_TESTS_EXPLICIT_FBA_WRITERS_COSIM_H

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fba_reference.h"

namespace fbacosim {

struct Run {
  generated_fba g;
  std::vector<std::vector<int>> inputs;  // one vector per step
  std::vector<std::string> expected;     // emitted actions after each step
  std::vector<int> start;                // the state before the first step
};

// The shapes the co-simulations use: 2 to 5 state variables, 1 to 4 inputs.
inline std::vector<std::pair<unsigned, fba_shape>> cases() {
  std::vector<std::pair<unsigned, fba_shape>> c;
  const int shapes[][3] = {{2, 1, 2}, {3, 2, 1}, {4, 3, 2}, {5, 2, 3}, {2, 4, 0}};
  unsigned seed = 11;
  for (const auto& s : shapes) {
    fba_shape shape;
    shape.state_variables = s[0];
    shape.inputs = s[1];
    shape.actions = s[2];
    shape.observers = true;
    c.push_back({seed, shape});
    seed += 7;
  }
  return c;
}

inline std::vector<std::vector<int>> random_inputs(unsigned seed, int count, int steps) {
  std::mt19937 engine(seed * 7919u + 3u);
  std::vector<std::vector<int>> v(static_cast<std::size_t>(steps));
  for (auto& step : v)
    for (int j = 0; j < count; ++j) step.push_back(static_cast<int>(engine() & 1u));
  return v;
}

// Lines of the step model from `start` under `inputs`; the state follows.
inline std::vector<std::string> expected_lines(const FBA& fba, std::vector<int> state,
                                               const std::vector<std::vector<int>>& inputs) {
  std::vector<std::string> lines;
  for (const auto& in : inputs) {
    const fba_step_result r = reference_step(fba, state, in);
    std::string line;
    for (int e : r.emitted) line += e == 1 ? '1' : e == 0 ? '0' : '?';
    lines.push_back(line);
    state = r.next;
  }
  return lines;
}

inline Run make_run(unsigned seed, const fba_shape& shape, int steps = 50) {
  Run r;
  r.g = random_complete_fba(seed, shape);
  r.inputs = random_inputs(seed, shape.inputs, steps);
  r.start = fba_initial_state(*r.g.fba);
  r.expected = expected_lines(*r.g.fba, r.start, r.inputs);
  return r;
}

// The lines of a program's output made only of 0s and 1s.
inline std::vector<std::string> bit_lines(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line.find_first_not_of("01") == std::string::npos) lines.push_back(line);
  return lines;
}

inline std::string bits(const std::vector<int>& v) {
  std::string s;
  for (int b : v) s += b ? '1' : '0';
  return s;
}

}  // namespace fbacosim

#endif
