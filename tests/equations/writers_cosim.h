// Random forests for co-simulating the forest writers' texts against the
// forest's own evaluation: value arrays filled in the order of earliest_sort.
//
// Variables, created in this order: inputs i_0.., registers r_0.. (no
// equation: their value is the state), locals x_0.. (each reads inputs,
// registers and earlier locals), next-state variables rn_0.. and outputs
// o_0.. (read by nothing). Right members are random: constants, single and
// negated variables, and/or/xor of a few literals. Names are legal in every
// target language and carry "_" for the LaTeX filter.
#ifndef TREKGEN_TESTS_EQUATIONS_WRITERS_COSIM_H
#define TREKGEN_TESTS_EQUATIONS_WRITERS_COSIM_H

#include "equations/Bddexpression.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace cosim {

struct RandomForest {
  Bddexpressionwood w;
  std::vector<std::string> inputs, registers, locals, nexts, outputs;
  std::vector<std::vector<int>> steps;  // input values of every step

  RandomForest(unsigned seed, int n_inputs, int n_registers, int n_locals, int n_outputs,
               int n_steps = 24) {
    std::mt19937 rng(seed);
    auto make = [&](std::vector<std::string>& names, const char* stem, int n) {
      for (int k = 0; k < n; ++k) {
        names.push_back(std::string(stem) + "_" + std::to_string(k));
        w.New_var_last(names.back());
      }
    };
    make(inputs, "i", n_inputs);
    make(registers, "r", n_registers);
    make(locals, "x", n_locals);
    make(nexts, "rn", n_registers);
    make(outputs, "o", n_outputs);
    std::vector<std::string> readable(inputs);
    readable.insert(readable.end(), registers.begin(), registers.end());
    for (const std::string& x : locals) {
      define(rng, x, readable);
      readable.push_back(x);
    }
    for (const std::string& y : nexts) define(rng, y, readable);
    for (const std::string& y : outputs) define(rng, y, readable);
    w.compute_dates();
    for (int t = 0; t < n_steps; ++t) {
      steps.emplace_back();
      for (int k = 0; k < n_inputs; ++k) steps.back().push_back(static_cast<int>(rng() & 1));
    }
  }

  bddpp_manager& m() { return *w.manager; }
  long pos(const std::string& name) { return m().Index_var_by_name(name); }
  bdd var(const std::string& name) { return m().Bdd_var_by_name(name); }

  // Variables with an equation, by ascending position.
  std::vector<std::string> defined() {
    std::vector<std::string> all(locals);
    all.insert(all.end(), nexts.begin(), nexts.end());
    all.insert(all.end(), outputs.begin(), outputs.end());
    return all;
  }

  // One line per step: the values of `shown`, as "0"/"1" characters, after
  // the evaluation of the step's inputs from the registers' state (0 at
  // first); then the registers take their next-state values.
  std::vector<std::string> expected(const std::vector<std::string>& shown) {
    std::vector<std::string> lines;
    std::vector<int> state(registers.size(), 0);
    for (const std::vector<int>& in : steps) {
      std::vector<int> values(static_cast<std::size_t>(m().variables_number), 2);
      for (std::size_t k = 0; k < inputs.size(); ++k) values[pos(inputs[k])] = in[k];
      for (std::size_t k = 0; k < registers.size(); ++k) values[pos(registers[k])] = state[k];
      for (long p : w.earliest_sort())
        values[p] = m().Bdd_eval_for_literal(w.Exp_table()[p]->expression, values.data());
      std::string line;
      for (const std::string& y : shown) {
        const int v = values[pos(y)];
        EXPECT_NE(v, 2) << y << " undetermined";
        line += v == 1 ? '1' : '0';
      }
      lines.push_back(line);
      for (std::size_t k = 0; k < registers.size(); ++k) state[k] = values[pos(nexts[k])];
    }
    return lines;
  }

 private:
  void define(std::mt19937& rng, const std::string& y, const std::vector<std::string>& from) {
    auto pick = [&]() { return var(from[rng() % from.size()]); };
    bdd f;
    switch (rng() % 10) {
      case 0: f = rng() & 1 ? m().Bdd_one() : m().Bdd_zero(); break;
      case 1: f = pick(); break;
      case 2: f = m().Bdd_not(pick()); break;
      default: {
        f = pick();
        const int terms = 1 + static_cast<int>(rng() % 4);
        for (int k = 0; k < terms; ++k) {
          bdd g = rng() % 3 == 0 ? m().Bdd_not(pick()) : pick();
          switch (rng() % 3) {
            case 0: f = m().Bdd_and(f, g); break;
            case 1: f = m().Bdd_or(f, g); break;
            default: f = m().Bdd_xor(f, g); break;
          }
        }
      }
    }
    new Bddexpression(y, &w, var(y), f, 0, 0);
  }
};

// Lines of a text.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The steps' input values as C string literals: {"0110", ...}.
inline std::string c_vectors(const RandomForest& f) {
  std::string s = "{";
  for (const auto& in : f.steps) {
    s += "\"";
    for (int v : in) s += v ? '1' : '0';
    s += "\",";
  }
  return s + "}";
}

}  // namespace cosim

#endif
