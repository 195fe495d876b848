// The FBA's C, Arduino and C# texts: their layout on a small automaton, and
// the code compiled and run by gcc, g++, avr-g++ and mcs/mono on seeded
// complete automata, stepping like the step model.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "../consumer_tools.h"
#include "fba_writers_cosim.h"
#include "utilities/list_set.h"

namespace {

using names = std::list<std::string>;

using Small = fba_small;

// fba_small gives one state variable a, one input x and one action go. In the expected C text the
// step computes Xanext and go from the registers as they stand, and only then copies Xanext into
// Xa, so go reads the old Xa. The header declares both functions extern with the same parameters.
TEST(FBAWritersCode, CCodeAndHeader) {
  Small s;
  std::ostringstream code, header;
  s.fba.c_put(code, header, 1);
  // The reset function takes the step's parameters but only loads the register with its initial
  // value, here !0 for Xa, and leaves *m_go alone.
  EXPECT_EQ(code.str(),
            "int m_Xa,\n"
            "    m_Xanext;\n"
            "\n"
            "void m_reset_automaton(int m_x, int *m_go)\n"
            "{\n"
            "  m_Xa= !0;\n"
            "}\n"
            "\n"
            "void m_automaton(int m_x, int *m_go)\n"
            "{\n"
            "  m_Xanext= ! m_x;\n"
            "\n"
            "  *m_go= m_Xa && m_x;\n"
            "\n"
            "  m_Xa= m_Xanext;\n"
            "}\n"
            "\n");
  EXPECT_EQ(header.str(),
            "extern void m_reset_automaton(int m_x, int *m_go);\n"
            "\n"
            "extern void m_automaton(int m_x, int *m_go);\n");
}

// Parameter lists and bodies without inputs, actions or state variables.
TEST(FBAWritersCode, CParameterListsAndEmptyParts) {
  std::set<int> init;
  // Each case gives an automaton's inputs, actions and state variables, plus a reset header and a
  // step body that must both appear in the text. An action with no transitions is written as 0,
  // and a state variable with no transitions gets next value 0. An empty part still leaves its
  // blank lines, so the third case's body is a brace, three newlines and a brace.
  struct Case {
    std::list<FSM_input> inputs;
    names actions, states;
    const char* reset_head;
    const char* step_body;
  } cases[] = {
      {{}, {"go"}, {}, "void m_reset_automaton(int *m_go)\n", "{\n\n  *m_go= 0;\n\n}\n"},
      {{FSM_input(FSM_bool, "x")}, {}, {}, "void m_reset_automaton(int m_x)\n", "{\n\n\n}\n"},
      {{}, {}, {}, "void m_reset_automaton()\n", "{\n\n\n}\n"},
      {{}, {}, {"s"}, "void m_reset_automaton()\n", "{\n  m_Xsnext= 0;\n\n\n  m_Xs= m_Xsnext;\n}\n"},
  };
  for (const Case& c : cases) {
    // An empty initial set and no added transitions, so the text shows only what the writer makes
    // of the bare lists.
    FBA fba("m", init, c.inputs, c.actions, c.states);
    std::ostringstream code, header;
    fba.c_put(code, header, 0);
    const std::string text = code.str();
    EXPECT_NE(text.find(c.reset_head), std::string::npos) << text;
    EXPECT_NE(text.find(c.step_body), std::string::npos) << text;
    // Registers are declared as "int m_X..." globals, so that text appears exactly when the case
    // has a state variable, which is the last case only.
    EXPECT_EQ(text.find("int m_X") == std::string::npos, c.states.empty()) << text;
  }
}

TEST(FBAWritersCode, ArduinoSketchWithPairAndPulseActions) {
  Small s;
  // With an empty pulse list go is a pair action: the sketch declares go_true and go_false and
  // calls one of them on each loop.
  std::list<std::string> none;
  std::ostringstream pair;
  s.fba.ino_put_grafcet(pair, 1, none);
  // The sketch keeps inputs, actions and registers as globals and reads each input once at the top
  // of loop, through a user function named after the input. The step sits between my_before and
  // my_after, and setup calls my_setup before loading the registers.
  EXPECT_EQ(pair.str(),
            "extern void my_setup(void);\n"
            "extern void my_before(void);\n"
            "extern void my_after(void);\n"
            "extern int x(void);\n"
            "extern void go_true(void);\n"
            "extern void go_false(void);\n"
            "\n"
            "int m_Xa,\n"
            "    m_x,\n"
            "    m_go,\n"
            "    m_Xanext;\n"
            "\n"
            "void setup()\n"
            "{\n"
            "  my_setup();\n"
            "  m_Xa= !0;\n"
            "}\n"
            "\n"
            "void loop()\n"
            "{\n"
            "  /* user before() function call */\n"
            "  my_before();\n"
            "\n"
            "  /* inputs reading */\n"
            "  m_x= x();\n"
            "\n"
            "  m_Xanext= ! m_x;\n"
            "\n"
            "  m_go= m_Xa && m_x;\n"
            "  if(m_go)\n"
            "  {\n"
            "    go_true();\n"
            "  }\n"
            "  else\n"
            "  {\n"
            "    go_false();\n"
            "  }\n"
            "\n"
            "  m_Xa= m_Xanext;\n"
            "  /* user after() function call */\n"
            "  my_after();\n"
            "}\n"
            "\n");
  // "nothing" names no action of the automaton, while go, being listed, becomes a pulse.
  std::list<std::string> pulses{"nothing", "go"};
  std::ostringstream pulse;
  s.fba.ino_put_grafcet(pulse, 1, pulses);
  EXPECT_NE(pulse.str().find("extern void go(void);\n\n"), std::string::npos);
  // A pulse gets one function called only while m_go holds: the closing brace is followed by a
  // blank line, with no else branch.
  EXPECT_NE(pulse.str().find("  if(m_go)\n  {\n    go();\n  }\n\n"), std::string::npos);
  EXPECT_EQ(pulse.str().find("go_true"), std::string::npos);

  std::set<int> init;
  FBA empty("e", init, {}, names{}, names{});
  std::ostringstream bare;
  // Without registers or actions, setup holds only the my_setup call.
  empty.ino_put_grafcet(bare, 0, none);
  EXPECT_NE(bare.str().find("extern void my_after(void);\n\nvoid setup()\n{\n  my_setup();\n}\n"),
            std::string::npos)
      << bare.str();
}

TEST(FBAWritersCode, CSharpClass) {
  Small s;
  std::ostringstream text;
  s.fba.CSHARP_put(text, 1);
  const std::string sep =
      "//....................................................................................\n";
  // The expected class keeps inputs behind P_ properties and outputs behind GS_ properties, and
  // its constructor runs Reset_Automaton. Automaton runs React, Next and then Reset_Inputs, so the
  // inputs read false again after a step unless they are set anew.
  const std::string expected =
      sep + "// Libraries :\n" + sep + "\n using System; \n" + sep + "// Class :\n" + sep +
      "\n public class m {\n" + sep + "// private attributs:\n" + sep +
      "\n// private input variables :\n\nprivate bool x;\n\n\n\n"
      "// get & set methods for inputs from the FSM inputs :\n\n"
      " public bool P_x\n {\n\n   get {\n   return x;\n\n      }\n\n   set {\n"
      "     if (value != x){\n        x = value;\n\n      }\n    }\n  }\n\n"
      "\n\n// private output variables :\nprivate bool go;\n\n\n\n"
      "// private registers variables :\n\nprivate bool Xa,\n   Xanext;\n\n\n\n" +
      sep + "//The constructor :\n" + sep + "\npublic m()\n{\n\n  Reset_Automaton();\n\n}\n\n" +
      sep + "//The methods :\n" + sep +
      "\n// get & set methods for outputs from the FSM inputs :\n\n"
      " public bool GS_go\n {\n\n   get {\n   return go;\n\n      }\n\n   set {\n"
      "     if (value !=  go){\n       go = value;\n\n      }\n    }\n  }\n\n"
      "\n\n// Initialisation of the automaton:\n\n private void Reset_Automaton() {\n\n"
      "  Reset_Inputs();\n  Reset_Outputs();\n  Reset_Registers();\n\n }\n\n"
      "// Initialisation methods of the automaton boolean inputs:\n\n"
      " private void Reset_Inputs() {\n\n   x = false;\n\n }\n\n"
      "// Initialisation methods of the automaton boolean outputs:\n\n"
      " private void Reset_Outputs() {\n\n   go = false;\n\n }\n\n"
      "// Initialisation methods of the automaton boolean registers:\n\n"
      " private void Reset_Registers() {\n\n  Xa = !false;\n\n }\n\n"
      "// FSM Transition methods:\n\npublic void Automaton() {\n\n"
      "  React();\n  Next();\n  Reset_Inputs();\n\n }\n\n"
      "// Next state method computing:\n\nprivate void  React() {\n\n"
      "  Xanext = !  x;\n\n\n   go =  Xa &&  x;\n\n }\n\n"
      "// Changing method X=Xnext\n\nprivate void Next() {\n\n  Xa = Xanext;\n\n   }\n\n}\n";
  EXPECT_EQ(text.str(), expected);
}

// C# assigns no number to a bool: constant functions are written as the
// literals, or mcs refuses the class (error CS0031).
TEST(FBAWritersCode, CSharpWritesConstantsAsBooleanLiterals) {
  std::set<int> init;
  // Two Moore actions and no transitions: in the expected text go stays false and always is true.
  FBA fba("fresh", init, {FSM_input(FSM_pure, "x")}, names{"go", "always"}, names{"s"});
  bddpp_manager* m = fba.get_manager();
  fba.add_Moore_action(0, 1, m->Bdd_one());
  fba.add_Moore_action(1, 1, m->Bdd_one());
  std::ostringstream text;
  fba.CSHARP_put(text, 0);
  // The register s, which has no transition, takes the constant false as its next value, written
  // as the literal.
  EXPECT_NE(text.str().find("  Xsnext = false;\n"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("   go = false;\n\n   always = true;\n"), std::string::npos);

  REQUIRE_CONSUMER("mcs");
  consumer::Scratch dir;
  dir.write("fresh.cs", text.str());
  // The class has no Main, so mcs builds it as a library.
  const consumer::Result built = dir.run("mcs -nologo -target:library -out:fresh.dll fresh.cs");
  EXPECT_EQ(built.status, 0) << built.output << text.str();
}

// ---- co-simulation ---------------------------------------------------------------------

std::string c_vectors(const fbacosim::Run& r) {
  // The input vectors become a C initializer of strings, one string per step and one '0' or '1'
  // per input: inputs {1,0} then {0,1} give {"10", "01"}.
  std::string v = "{";
  for (std::size_t t = 0; t < r.inputs.size(); ++t)
    v += (t ? ", \"" : "\"") + fbacosim::bits(r.inputs[t]) + "\"";
  return v + "}";
}

std::string c_driver(const fbacosim::Run& r) {
  // Builds a C main for gen.h. It resets with every input at 0, then for each vector calls the
  // step with the inputs read from V. It prints the m outputs as one line of 0s and 1s, in action
  // order, like the expected lines.
  const FBA& fba = *r.g.fba;
  const std::string& name = fba.get_name();
  const int k = fba.get_inputs_number(), m = fba.get_actions_number();
  std::ostringstream d;
  d << "#include <stdio.h>\n#include \"gen.h\"\n"
    << "static const char* V[] = " << c_vectors(r) << ";\n"
    << "int main(void) {\n  int o[" << m << "];\n  unsigned t;\n  int a;\n  " << name
    << "_reset_automaton(";
  for (int j = 0; j < k; ++j) d << (j ? ", " : "") << "0";
  // An action pointer takes a comma unless it is the first argument of all. So for an automaton m
  // with two inputs and one action, the reset call reads "m_reset_automaton(0, 0, &o[0])".
  for (int a = 0; a < m; ++a) d << (a || k ? ", " : "") << "&o[" << a << "]";
  d << ");\n  for (t = 0; t < sizeof V / sizeof V[0]; ++t) {\n    " << name << "_automaton(";
  // Subtracting '0' turns the character of input j at step t into the int 0 or 1.
  for (int j = 0; j < k; ++j) d << (j ? ", " : "") << "V[t][" << j << "] - '0'";
  for (int a = 0; a < m; ++a) d << (a || k ? ", " : "") << "&o[" << a << "]";
  d << ");\n    for (a = 0; a < " << m << "; ++a) putchar(o[a] ? '1' : '0');\n"
    << "    putchar('\\n');\n  }\n  return 0;\n}\n";
  return d.str();
}

void expect_lines(const consumer::Result& run, const fbacosim::Run& r, const std::string& what) {
  // Each compiled program must exit with 0. bit_lines keeps only the lines made solely of 0s and
  // 1s, which drops warnings and other text. Then the count of lines and every line must match the
  // model's, and the first step that differs is named.
  ASSERT_EQ(run.status, 0) << what << ":\n" << run.output.substr(0, 4000);
  const std::vector<std::string> got = fbacosim::bit_lines(run.output);
  ASSERT_EQ(got.size(), r.expected.size()) << what << ":\n" << run.output.substr(0, 4000);
  for (std::size_t t = 0; t < got.size(); ++t)
    ASSERT_EQ(got[t], r.expected[t]) << what << ": step " << t;
}

TEST(FBAWritersCode, CompiledCStepsLikeTheModel) {
  REQUIRE_CONSUMER("gcc");
  // Each seeded shape becomes an automaton with 50 random input vectors and the model's lines; its
  // C text is then built with gcc beside the driver and run.
  for (const auto& c : fbacosim::cases()) {
    const fbacosim::Run r = fbacosim::make_run(c.first, c.second);
    std::ostringstream code, header;
    r.g.fba->c_put(code, header, 1);
    consumer::Scratch dir;
    dir.write("gen.c", code.str());
    dir.write("gen.h", header.str());
    dir.write("driver.c", c_driver(r));
    // Sums of products mix && and || without parentheses, as C reads them:
    // -Wparentheses speaks, and is no error.
    expect_lines(dir.run("gcc -std=c99 -Wall -o sim gen.c driver.c && ./sim"), r,
                 "C of " + r.g.fba->get_name() + "\n" + code.str());
  }
}

// Every other action is a pulse; a pair action must see exactly one of its
// two functions called at every loop.
std::string ino_driver(const fbacosim::Run& r, const std::list<std::string>& pulses) {
  // The driver stands in for the Arduino core: main calls setup, then calls loop once per vector,
  // with t telling the input functions which vector to read.
  const FBA& fba = *r.g.fba;
  const int k = fba.get_inputs_number(), m = fba.get_actions_number();
  std::ostringstream d;
  // out holds one character per action plus a final byte that, being static, stays 0, so std::puts
  // can print it. my_before clears out and the call counts at the start of every loop.
  d << "#include <cstdio>\n#include <cstdlib>\n"
    << "static const char* V[] = " << c_vectors(r) << ";\n"
    << "static unsigned t;\nstatic char out[" << m + 1 << "];\nstatic int calls[" << m << "];\n"
    << "void my_setup(void) {}\n"
    << "void my_before(void) { for (int a = 0; a < " << m
    << "; ++a) { out[a] = '0'; calls[a] = 0; } }\n"
    << "void my_after(void) {}\n";
  for (int j = 0; j < k; ++j)
    d << "int " << fba.get_input(j) << "(void) { return V[t][" << j << "] - '0'; }\n";
  // A pulse function marks its action 1, a pair's _true and _false functions mark it 1 or 0, and
  // every call is counted.
  for (int a = 0; a < m; ++a) {
    const std::string name = fba.get_action(a);
    if (item_in(pulses, name)) {
      d << "void " << name << "(void) { out[" << a << "] = '1'; ++calls[" << a << "]; }\n";
    } else {
      d << "void " << name << "_true(void) { out[" << a << "] = '1'; ++calls[" << a << "]; }\n";
      d << "void " << name << "_false(void) { out[" << a << "] = '0'; ++calls[" << a << "]; }\n";
    }
  }
  d << "void setup();\nvoid loop();\n"
    << "int main() {\n  setup();\n"
    << "  for (t = 0; t < sizeof V / sizeof V[0]; ++t) {\n    loop();\n";
  // After each loop, any action called twice fails, and so does a pair action not called at all.
  // For a pulse the literal 0 makes the second test false, so not calling it just leaves its '0'.
  // The exit status 1 then fails expect_lines.
  for (int a = 0; a < m; ++a)
    d << "    if (calls[" << a << "] > 1 || (calls[" << a << "] == 0 && "
      << (item_in(pulses, fba.get_action(a)) ? "0" : "1") << ")) { std::printf(\"calls of "
      << fba.get_action(a) << "\\n\"); return 1; }\n";
  d << "    std::puts(out);\n  }\n  return 0;\n}\n";
  return d.str();
}

std::list<std::string> some_pulses(const FBA& fba) {
  // The list starts with a name of no action, then takes every action of even index. With three
  // actions, 0 and 2 are pulses and 1 is a pair, so both kinds are run.
  std::list<std::string> pulses{"no_such_action"};
  for (int a = 0; a < fba.get_actions_number(); a += 2) pulses.push_back(fba.get_action(a));
  return pulses;
}

TEST(FBAWritersCode, ArduinoSketchOnTheHostStepsLikeTheModel) {
  REQUIRE_CONSUMER("g++");
  for (const auto& c : fbacosim::cases()) {
    const fbacosim::Run r = fbacosim::make_run(c.first, c.second);
    std::list<std::string> pulses = some_pulses(*r.g.fba);
    std::ostringstream sketch;
    // The sketch is compiled for the host with g++ beside the driver, which supplies main.
    r.g.fba->ino_put_grafcet(sketch, 1, pulses);
    consumer::Scratch dir;
    dir.write("sketch.cpp", sketch.str());
    dir.write("driver.cpp", ino_driver(r, pulses));
    expect_lines(dir.run("g++ -Wall -o sim sketch.cpp driver.cpp && ./sim"), r,
                 "sketch of " + r.g.fba->get_name() + "\n" + sketch.str());
  }
}

// The sketch is built for an Uno as the Arduino tools build it: Arduino.h
// first, the core's and the standard variant's headers, linked with the core
// (whose main calls setup and loop) and the user functions.
TEST(FBAWritersCode, ArduinoSketchBuildsForAnUno) {
  REQUIRE_CONSUMER("avr-g++");
  REQUIRE_CONSUMER("avr-gcc");
  const std::string core = "/usr/share/arduino/hardware/arduino/avr/cores/arduino";
  const std::string variant = "/usr/share/arduino/hardware/arduino/avr/variants/standard";
  // Without the core's Arduino.h the test fails rather than going on.
  ASSERT_TRUE(std::filesystem::exists(core + "/Arduino.h")) << "arduino-core-avr is not installed";
  // The fourth shape has 5 state variables, 2 inputs and 3 actions, plus one observer per state
  // variable, and seed 32.
  const auto c = fbacosim::cases()[3];
  const fbacosim::Run r = fbacosim::make_run(c.first, c.second);
  const FBA& fba = *r.g.fba;
  std::list<std::string> pulses = some_pulses(fba);
  std::ostringstream sketch, user;
  fba.ino_put_grafcet(sketch, 1, pulses);
  // The user functions are empty stubs and every input reads 0: only compiling and linking are
  // checked, and nothing is run.
  user << "void my_setup(void) {}\nvoid my_before(void) {}\nvoid my_after(void) {}\n";
  for (int j = 0; j < fba.get_inputs_number(); ++j)
    user << "int " << fba.get_input(j) << "(void) { return 0; }\n";
  for (int a = 0; a < fba.get_actions_number(); ++a) {
    if (item_in(pulses, fba.get_action(a)))
      user << "void " << fba.get_action(a) << "(void) {}\n";
    else
      user << "void " << fba.get_action(a) << "_true(void) {}\nvoid " << fba.get_action(a)
           << "_false(void) {}\n";
  }
  consumer::Scratch dir;
  dir.write("sketch.cpp", sketch.str());
  dir.write("user.cpp", user.str());
  // Separate function and data sections let --gc-sections drop, at link time, whatever is not
  // reached.
  const std::string flags =
      "-mmcu=atmega328p -DF_CPU=16000000L -DARDUINO=10819 -DARDUINO_AVR_UNO -DARDUINO_ARCH_AVR "
      "-Os -ffunction-sections -fdata-sections -I" + core + " -I" + variant;
  // Debian's avr-gcc 5 hides DECIMAL_DIG from C++, which the core's
  // WString.cpp reads: it is given the compiler's own value.
  const std::string script =
      "set -e; mkdir core; "
      "for f in " + core + "/*.c; do avr-gcc " + flags +
      " -c \"$f\" -o core/$(basename \"$f\").o; done; "
      "for f in " + core + "/*.cpp; do avr-g++ " + flags +
      " -std=gnu++11 -fno-exceptions -DDECIMAL_DIG=__DECIMAL_DIG__ -c \"$f\" -o core/$(basename \"$f\").o; done; "
      "for f in " + core + "/*.S; do avr-gcc " + flags +
      " -x assembler-with-cpp -c \"$f\" -o core/$(basename \"$f\").o; done; "
      "avr-gcc-ar rcs core.a core/*.o; "
      "avr-g++ " + flags + " -std=gnu++11 -fno-exceptions -include Arduino.h -c sketch.cpp -o sketch.o; "
      "avr-g++ " + flags + " -std=gnu++11 -fno-exceptions -c user.cpp -o user.o; "
      "avr-gcc -mmcu=atmega328p -Os -Wl,--gc-sections sketch.o user.o core.a -o sketch.elf; "
      "test -s sketch.elf";
  // set -e stops the script at the first failing command, and test -s makes the status nonzero if
  // sketch.elf is empty.
  const consumer::Result built = dir.run(script, 600);
  EXPECT_EQ(built.status, 0) << built.output.substr(0, 6000) << sketch.str();
}

std::string csharp_driver(const fbacosim::Run& r) {
  // Builds a C# Main that creates the class, whose constructor resets it. For each vector it sets
  // every input through its P_ property, calls Automaton and writes the GS_ value of each action
  // as one line. Since every input is set at each step, Automaton's Reset_Inputs changes nothing
  // the driver sees.
  const FBA& fba = *r.g.fba;
  std::ostringstream d;
  d << "using System;\npublic class Driver {\n  public static void Main() {\n"
    << "    string[] V = {";
  for (std::size_t t = 0; t < r.inputs.size(); ++t)
    d << (t ? ", \"" : "\"") << fbacosim::bits(r.inputs[t]) << "\"";
  d << "};\n    " << fba.get_name() << " a = new " << fba.get_name() << "();\n"
    << "    for (int t = 0; t < V.Length; ++t) {\n";
  for (int j = 0; j < fba.get_inputs_number(); ++j)
    d << "      a.P_" << fba.get_input(j) << " = V[t][" << j << "] == '1';\n";
  // The sum starts from an empty string, so each added "1" or "0" is joined as text.
  d << "      a.Automaton();\n      Console.WriteLine(\"\"";
  for (int a = 0; a < fba.get_actions_number(); ++a)
    d << " + (a.GS_" << fba.get_action(a) << " ? \"1\" : \"0\")";
  d << ");\n    }\n  }\n}\n";
  return d.str();
}

TEST(FBAWritersCode, CSharpClassStepsLikeTheModel) {
  REQUIRE_CONSUMER("mcs");
  REQUIRE_CONSUMER("mono");
  for (const auto& c : fbacosim::cases()) {
    const fbacosim::Run r = fbacosim::make_run(c.first, c.second);
    std::ostringstream text;
    r.g.fba->CSHARP_put(text, 1);
    consumer::Scratch dir;
    dir.write("gen.cs", text.str());
    dir.write("driver.cs", csharp_driver(r));
    // gen.cs is built as a library and driver.exe refers to it with -r before mono runs it.
    expect_lines(dir.run("mcs -nologo -target:library -out:gen.dll gen.cs && "
                         "mcs -nologo -r:gen.dll -out:driver.exe driver.cs && mono driver.exe"),
                 r, "C# of " + r.g.fba->get_name() + "\n" + text.str());
  }
}

}  // namespace
