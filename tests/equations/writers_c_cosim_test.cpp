// The C, Arduino (with stub actions), cat and C# texts of random forests,
// compiled and run by their real consumers, give the forest's own values at
// every step.
#include "../consumer_tools.h"
#include "writers_cosim.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using cosim::RandomForest;

namespace {

// Each test runs these seeds, offset by 0, 10, 20 or 30 so every test gets different forests.
const unsigned seeds[] = {1, 2, 3};

// The arguments give five inputs, two registers, nine locals and four outputs, in RandomForest's
// argument order.
RandomForest make_forest(unsigned seed) { return RandomForest(seed, 5, 2, 9, 4); }

// A C program that runs `body` once per step over the forest's input
// vectors; `read(name)` is how the program reads a variable.
template <class Read>
std::string c_program(RandomForest& f, const std::string& declarations, const std::string& body,
                      const std::string& before_step, Read read,
                      const std::vector<std::string>& shown) {
  std::ostringstream p;
  // For each step the program reads the inputs from the vector characters, runs before_step and
  // then the forest text, and prints the shown values as one line. Only then do the registers take
  // their next states, matching the order of RandomForest::expected.
  p << "#include <stdio.h>\n" << declarations << "\nint main(void) {\n"
    << "  static const char* V[] = " << cosim::c_vectors(f) << ";\n"
    << "  for (unsigned t = 0; t < sizeof V / sizeof V[0]; ++t) {\n";
  for (std::size_t k = 0; k < f.inputs.size(); ++k)
    p << "    " << read(f.inputs[k]) << " = V[t][" << k << "] - '0';\n";
  p << before_step << body << "\n";
  for (const std::string& y : shown) p << "    printf(\"%d\", " << read(y) << " ? 1 : 0);\n";
  p << "    printf(\"\\n\");\n";
  for (std::size_t k = 0; k < f.registers.size(); ++k)
    p << "    " << read(f.registers[k]) << " = " << read(f.nexts[k]) << ";\n";
  p << "  }\n  return 0;\n}\n";
  return p.str();
}

// The node statements mix && and || without parentheses, as C reads them.
void run_c(const std::string& program, const std::vector<std::string>& expected) {
  consumer::Scratch dir;
  dir.write("t.c", program);
  // -Werror turns any other warning into a failure, and -Wno-parentheses allows the mixed && and
  // || noted above.
  const consumer::Result built = dir.run("gcc -std=c99 -Wall -Werror -Wno-parentheses -o t t.c");
  ASSERT_EQ(built.status, 0) << built.output << program;
  const consumer::Result ran = dir.run("./t");
  ASSERT_EQ(ran.status, 0) << ran.output;
  // The output lines must equal the forest's expected lines, and the program is printed on a
  // mismatch.
  EXPECT_EQ(cosim::lines_of(ran.output), expected) << program;
}

// With pointers set, each output is reached through a pointer to its own static int S_<name>.
// Otherwise outputs are plain ints like every other variable.
std::string int_declarations(RandomForest& f, const std::string& prefix, bool pointers) {
  std::string d;
  for (const auto* group : {&f.inputs, &f.registers, &f.locals, &f.nexts})
    for (const std::string& v : *group) d += "static int " + prefix + v + ";\n";
  for (const std::string& v : f.outputs) {
    if (pointers)
      d += "static int S_" + v + "; static int *" + prefix + v + " = &S_" + v + ";\n";
    else
      d += "static int " + prefix + v + ";\n";
  }
  return d;
}

// The array has one element per bdd node of the manager.
std::string node_array(RandomForest& f, const char* type) {
  return std::string("static ") + type + " n[" + std::to_string(f.m().Bdd_total_size()) +
         "];\n";
}

}  // namespace

TEST(WritersCosim, CWithPrefixAndOutputPointers) {
  REQUIRE_CONSUMER("gcc");
  for (unsigned seed : seeds) {
    RandomForest f = make_forest(seed);
    // Every output is in the pointer list, so the text writes it through (*M_name), which read
    // reproduces.
    std::list<std::string> pointers(f.outputs.begin(), f.outputs.end());
    std::ostringstream text;
    f.w.Put_c(text, "n", pointers, "M_", "");
    auto read = [&f](const std::string& v) {
      for (const std::string& o : f.outputs)
        if (o == v) return "(*M_" + v + ")";
      return "M_" + v;
    };
    const auto shown = f.defined();
    run_c(c_program(f, int_declarations(f, "M_", true) + node_array(f, "int"), text.str(), "",
                    read, shown),
          f.expected(shown));
  }
}

TEST(WritersCosim, CWithoutPrefixAndCatForm) {
  REQUIRE_CONSUMER("gcc");
  for (unsigned seed : seeds) {
    RandomForest f = make_forest(seed + 10);
    const auto shown = f.defined();
    const auto expected = f.expected(shown);
    std::list<std::string> none;
    std::ostringstream c;
    // With an empty pointer list and no prefix, every variable is a plain int under its forest
    // name.
    f.w.Put_c(c, "n", none);
    auto plain = [](const std::string& v) { return v; };
    run_c(c_program(f, int_declarations(f, "", false) + node_array(f, "int"), c.str(), "", plain,
                    shown),
          expected);

    // Every variable is the element of one array at its position.
    std::ostringstream cat;
    f.w.Put_cat(cat, "v", 1);
    auto element = [&f](const std::string& v) { return "v[" + std::to_string(f.pos(v)) + "]"; };
    // The array is sized by the manager's variable count.
    run_c(c_program(f, "static int v[" + std::to_string(f.m().variables_number) + "];\n",
                    cat.str(), "", element, shown),
          expected);
  }
}

TEST(WritersCosim, ArduinoActionsCallTheirStubs) {
  REQUIRE_CONSUMER("gcc");
  for (unsigned seed : seeds) {
    RandomForest f = make_forest(seed + 20);
    // Outputs are actions; every other one is a pulse with _true/_false.
    std::list<std::string> actions(f.outputs.begin(), f.outputs.end());
    // pulse is indexed by variable position and ends at the second output's position. Outputs sit
    // at ascending positions, so only the second output passes the check below, and every other
    // output stays a plain action.
    std::vector<int> pulse(static_cast<std::size_t>(f.pos(f.outputs[1])) + 1, 0);
    std::string stubs, reset;
    for (std::size_t k = 0; k < f.outputs.size(); ++k) {
      const std::string& o = f.outputs[k];
      stubs += "static int A_" + o + ";\n";
      if (k % 2 == 1 && static_cast<std::size_t>(f.pos(o)) < pulse.size()) {
        pulse[static_cast<std::size_t>(f.pos(o))] = 1;
        // A pulse has two stubs that set and clear its flag, so its value carries over from step
        // to step.
        stubs += "static void " + o + "_true(void) { A_" + o + " = 1; }\n";
        stubs += "static void " + o + "_false(void) { A_" + o + " = 0; }\n";
      } else {
        // A plain action only sets its flag, and reset clears it before each step, so the flag
        // shows whether the action was called in that step.
        stubs += "static void " + o + "(void) { A_" + o + " = 1; }\n";
        reset += "    A_" + o + " = 0;\n";
      }
    }
    std::ostringstream text;
    f.w.Put_ino_grafcet(text, "n", actions, "M_", "", pulse);
    // read takes outputs from the stub flags and everything else from the M_ ints, and outputs get
    // no M_ declaration.
    auto read = [&f](const std::string& v) {
      for (const std::string& o : f.outputs)
        if (o == v) return "A_" + v;
      return "M_" + v;
    };
    std::string declarations;
    for (const auto* group : {&f.inputs, &f.registers, &f.locals, &f.nexts})
      for (const std::string& v : *group) declarations += "static int M_" + v + ";\n";
    const auto shown = f.defined();
    run_c(c_program(f, declarations + stubs + node_array(f, "int"), text.str(), reset, read,
                    shown),
          f.expected(shown));
  }
}

TEST(WritersCosim, CSharpWithBoolArray) {
  REQUIRE_CONSUMER("mcs");
  REQUIRE_CONSUMER("mono");
  for (unsigned seed : seeds) {
    RandomForest f = make_forest(seed + 30);
    const auto shown = f.defined();
    std::ostringstream text;
    // Seed 1 passes an extra argument of 6, and the other seeds use the default.
    if (seed == 1)
      f.w.Put_csharp(text, "n", "m_", "_v", 6);
    else
      f.w.Put_csharp(text, "n", "m_", "_v");
    std::ostringstream p;
    // Variables become bool fields named m_<name>_v, matching the prefix and suffix given to
    // Put_csharp. The text is pasted inside the step loop.
    p << "using System;\nclass T {\n  static bool[] n = new bool[" << f.m().Bdd_total_size()
      << "];\n";
    for (const auto* group : {&f.inputs, &f.registers, &f.locals, &f.nexts, &f.outputs})
      for (const std::string& v : *group) p << "  static bool m_" << v << "_v;\n";
    p << "  static void Main() {\n    string[] V = " << cosim::c_vectors(f) << ";\n"
      << "    for (int t = 0; t < V.Length; ++t) {\n";
    for (std::size_t k = 0; k < f.inputs.size(); ++k)
      p << "      m_" << f.inputs[k] << "_v = V[t][" << k << "] == '1';\n";
    p << text.str() << "\n      Console.WriteLine(\"\"";
    for (const std::string& y : shown) p << " + (m_" << y << "_v ? \"1\" : \"0\")";
    p << ");\n";
    for (std::size_t k = 0; k < f.registers.size(); ++k)
      p << "      m_" << f.registers[k] << "_v = m_" << f.nexts[k] << "_v;\n";
    p << "    }\n  }\n}\n";
    consumer::Scratch dir;
    dir.write("t.cs", p.str());
    // -warnaserror- keeps warnings from failing the build.
    const consumer::Result built = dir.run("mcs -warnaserror- -out:t.exe t.cs");
    ASSERT_EQ(built.status, 0) << built.output << p.str();
    const consumer::Result ran = dir.run("mono t.exe");
    ASSERT_EQ(ran.status, 0) << ran.output;
    EXPECT_EQ(cosim::lines_of(ran.output), f.expected(shown)) << p.str();
  }
}
