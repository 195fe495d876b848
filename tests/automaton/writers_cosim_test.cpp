// The automaton's generated texts, proven by their real consumers: each is
// built and run on a random input sequence and must give, at every step, the
// outputs of the automaton's own evaluation.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "../consumer_tools.h"
#include "writers_cosim.h"

namespace {

using cosim::Sequence;

const char* const arduino_core = "/usr/share/arduino/hardware/arduino/avr/cores/arduino";
const char* const arduino_variant = "/usr/share/arduino/hardware/arduino/avr/variants/standard";

// An output read by other equations: y reads the output x, the next
// state n reads the output y, and the next state w is a copy of y.
const char* const readback_text =
    ".model readback\n"
    ".inputs a b\n"
    ".outputs x y z\n"
    ".latch n s 0\n"
    ".latch m t 1\n"
    ".latch w u 0\n"
    ".names y w\n"
    "1 1\n"
    ".names u b z\n"
    "10 1\n"
    "01 1\n"
    ".names a s x\n"
    "11 1\n"
    "00 1\n"
    ".names x b y\n"
    "10 1\n"
    "01 1\n"
    ".names y t n\n"
    "10 1\n"
    "01 1\n"
    ".names x m\n"
    "0 1\n"
    ".end\n";

// A circuit under test: its file and the model name of the generated texts.
struct Circuit {
  std::string name;
  std::string path;
};

class WritersCosim : public ::testing::Test {
 protected:
  std::unique_ptr<b_automaton> load(const Circuit& c)
  {
    std::unique_ptr<b_automaton> a = cosim::read_blif(c.path);
    EXPECT_TRUE(a) << c.path << " is refused by the reader";
    return a;
  }

  Sequence sequence_for(b_automaton& a) const
  {
    return cosim::random_sequence(a.nb_inputs(), steps, 20261212u);
  }

  void expect_same(const std::vector<std::string>& expected, const consumer::Result& run,
                   const std::string& what)
  {
    ASSERT_EQ(run.status, 0) << what << ":\n" << run.output.substr(0, 4000);
    const std::vector<std::string> got = cosim::reported_outputs(run.output);
    ASSERT_EQ(got.size(), expected.size()) << what << ":\n" << run.output.substr(0, 4000);
    for (std::size_t s = 0; s < expected.size(); ++s)
      ASSERT_EQ(got[s], expected[s]) << what << ": outputs differ at step " << s;
  }

  // Reads the circuit, runs a random input sequence through the automaton
  // and through the text that `build` writes into the scratch folder and
  // whose command it returns; the outputs must agree at every step.
  template <class Build>
  void cosimulate(const Circuit& c, const std::string& what, Build build)
  {
    SCOPED_TRACE(what);
    auto a = load(c);
    ASSERT_TRUE(a);
    const Sequence seq = sequence_for(*a);
    const auto expected = cosim::evaluate(*a, seq);
    consumer::Scratch dir;
    const std::string command = build(*a, seq, dir);
    expect_same(expected, dir.run(command), what);
  }

  void check_c(const Circuit& c)
  {
    cosimulate(c, "C of " + c.name, [&](b_automaton& a, const Sequence& seq,
                                        consumer::Scratch& dir) {
      std::ostringstream code, header;
      a.C_put(code, header, 0, c.name);
      dir.write("gen.c", code.str());
      dir.write("gen.h", header.str());
      dir.write("driver.c", cosim::c_driver(a, c.name, seq, "gen.h"));
      return std::string("gcc -Wall -Werror=int-conversion -o sim gen.c driver.c && ./sim");
    });
  }

  void check_arduino(const Circuit& c, const std::list<std::string>& pulses, bool avr)
  {
    cosimulate(c, "Arduino sketch of " + c.name, [&](b_automaton& a, const Sequence& seq,
                                                     consumer::Scratch& dir) {
      std::ostringstream sketch;
      std::list<std::string> listed = pulses;
      a.INO_put_grafcet(sketch, 0, c.name, listed);
      dir.write("sketch.cpp", sketch.str());
      dir.write("driver.cpp", cosim::ino_driver(a, seq, pulses));
      if (avr) {
        // The board's compiler with the core, as the Arduino tools build a
        // sketch: Arduino.h comes first.
        dir.write("sketch.ino.cpp", "#include <Arduino.h>\n" + sketch.str());
        const consumer::Result built =
            dir.run(std::string("avr-g++ -mmcu=atmega328p -DF_CPU=16000000L -Os -c -I") +
                    arduino_core + " -I" + arduino_variant + " sketch.ino.cpp -o sketch.o");
        EXPECT_EQ(built.status, 0) << built.output.substr(0, 4000);
      }
      return std::string("g++ -Wall -o sim sketch.cpp driver.cpp && ./sim");
    });
  }

  void check_csharp(const Circuit& c)
  {
    cosimulate(c, "C# of " + c.name, [&](b_automaton& a, const Sequence& seq,
                                         consumer::Scratch& dir) {
      std::ostringstream text;
      a.CSHARP_put(text, 0, c.name);
      dir.write("gen.cs", text.str());
      dir.write("driver.cs", cosim::csharp_driver(a, c.name, seq));
      return std::string("mcs -nologo -out:sim.exe gen.cs driver.cs && mono sim.exe");
    });
  }

  void check_vhdl(const Circuit& c, bool std_logic)
  {
    const std::string what = "VHDL of " + c.name + (std_logic ? " std_logic" : " bit");
    cosimulate(c, what, [&](b_automaton& a, const Sequence& seq, consumer::Scratch& dir) {
      std::ostringstream text;
      a.VHDL_put(text, std_logic ? 1 : 0, c.name);
      dir.write("gen.vhd", text.str());
      dir.write("tb.vhd", cosim::vhdl_testbench(a, c.name, seq, std_logic));
      return std::string("ghdl -a gen.vhd tb.vhd && ghdl -e tb && ghdl -r tb");
    });
  }

  void check_systemc(const Circuit& c)
  {
    cosimulate(c, "SystemC of " + c.name, [&](b_automaton& a, const Sequence& seq,
                                              consumer::Scratch& dir) {
      std::ostringstream code, header;
      a.SYSTEMC_put(code, header, 1, c.name);
      dir.write(c.name + ".cpp", code.str());
      dir.write(c.name + ".h", header.str());
      dir.write("tb.cpp", cosim::systemc_main(a, c.name, seq));
      return "g++ -std=c++17 -o sim " + c.name + ".cpp tb.cpp -lsystemc && " +
             "SC_COPYRIGHT_MESSAGE=DISABLE ./sim";
    });
  }

  // Read back by our reader, the outputs are those of the original; the
  // checkers find the two netlists equivalent and yosys reads the text.
  void check_blif(const Circuit& c)
  {
    SCOPED_TRACE(c.name);
    auto a = load(c);
    ASSERT_TRUE(a);
    std::ostringstream text;
    a->BLIF_put(text, 0, c.name);
    consumer::Scratch dir;
    dir.write("gen.blif", text.str());
    auto back = cosim::read_blif(dir.path("gen.blif"));
    ASSERT_TRUE(back) << text.str().substr(0, 4000);
    ASSERT_EQ(back->nb_outputs(), a->nb_outputs());
    const Sequence seq = sequence_for(*a);
    EXPECT_EQ(cosim::evaluate(*back, seq), cosim::evaluate(*a, seq));

    const std::string original = "'" + c.path + "'";
    for (const char* command : {"cec", "dsec"}) {
      const consumer::Result r = dir.run(std::string("berkeley-abc -c \"") + command + " " +
                                         original + " gen.blif\"");
      EXPECT_EQ(r.status, 0) << r.output;
      EXPECT_NE(r.output.find("Networks are equivalent"), std::string::npos)
          << command << ":\n" << r.output;
    }
    const consumer::Result y = dir.run("yosys -q -p 'read_blif gen.blif; hierarchy -auto-top'");
    EXPECT_EQ(y.status, 0) << y.output;
  }

  int steps = 40;
};

Circuit example(const std::string& name)
{
  return {name, cosim::example_path(name)};
}

std::vector<Circuit> public_circuits()
{
  std::vector<Circuit> circuits;
  for (const std::string& name : cosim::public_circuits())
    circuits.push_back({name, cosim::public_path(name)});
  return circuits;
}

// The circuit whose outputs are read inside, written to a scratch file.
class Readback {
 public:
  Readback() { dir_.write("readback.blif", readback_text); }
  Circuit circuit() const { return {"readback", dir_.path("readback.blif")}; }

 private:
  consumer::Scratch dir_;
};

TEST_F(WritersCosim, CompiledCStepsLikeTheAutomaton)
{
  REQUIRE_CONSUMER("gcc");
  for (const char* name : {"counter", "traffic", "toggle"})
    check_c(example(name));
  Readback readback;
  check_c(readback.circuit());
}

TEST_F(WritersCosim, ArduinoSketchStepsLikeTheAutomaton)
{
  REQUIRE_CONSUMER("g++");
  REQUIRE_CONSUMER("avr-g++");
  ASSERT_TRUE(std::filesystem::exists(std::string(arduino_core) + "/Arduino.h"))
      << "arduino-core-avr is not installed";
  check_arduino(example("counter"), {}, true);
  check_arduino(example("traffic"), {"yellow"}, true);
  check_arduino(example("toggle"), {"on", "not_an_output"}, true);
  Readback readback;
  check_arduino(readback.circuit(), {"y"}, true);
}

TEST_F(WritersCosim, CSharpClassStepsLikeTheAutomaton)
{
  REQUIRE_CONSUMER("mcs");
  REQUIRE_CONSUMER("mono");
  for (const char* name : {"counter", "traffic", "toggle"})
    check_csharp(example(name));
  Readback readback;
  check_csharp(readback.circuit());
}

// toggle names its signals "next" and "on", reserved words of VHDL.
TEST_F(WritersCosim, VhdlDesignStepsLikeTheAutomaton)
{
  REQUIRE_CONSUMER("ghdl");
  Readback readback;
  for (bool std_logic : {false, true}) {
    for (const char* name : {"counter", "traffic"})
      check_vhdl(example(name), std_logic);
    check_vhdl(readback.circuit(), std_logic);
  }
}

// The readback circuit's equations read outputs: they must see this step's
// values, not what the ports showed before the process ran.
TEST_F(WritersCosim, SystemCModuleStepsLikeTheAutomaton)
{
  REQUIRE_CONSUMER("g++");
  ASSERT_TRUE(std::filesystem::exists("/usr/include/systemc.h"))
      << "libsystemc-dev is not installed";
  for (const char* name : {"counter", "traffic", "toggle"})
    check_systemc(example(name));
  Readback readback;
  check_systemc(readback.circuit());
}

TEST_F(WritersCosim, BlifReadsBackEquivalent)
{
  REQUIRE_CONSUMER("berkeley-abc");
  REQUIRE_CONSUMER("yosys");
  for (const char* name : {"counter", "traffic", "toggle"})
    check_blif(example(name));
}

// ---- the public circuits, when the folder is there ------------------------------------

// Circuits whose VHDL or SystemC text is out of reach, with the reason.
bool vhdl_left_out(const std::string& name)
{
  // bbtas and dk27 name signals "_20_" and the like: not VHDL identifiers.
  return name == "bbtas" || name == "dk27";
}

TEST_F(WritersCosim, PublicCircuitsInC)
{
  REQUIRE_CONSUMER("gcc");
  for (const Circuit& c : public_circuits())
    check_c(c);
}

TEST_F(WritersCosim, PublicCircuitsInArduinoSketches)
{
  REQUIRE_CONSUMER("g++");
  for (const Circuit& c : public_circuits())
    check_arduino(c, {}, false);
}

TEST_F(WritersCosim, PublicCircuitsInCSharp)
{
  REQUIRE_CONSUMER("mcs");
  REQUIRE_CONSUMER("mono");
  for (const Circuit& c : public_circuits())
    check_csharp(c);
}

TEST_F(WritersCosim, PublicCircuitsInVhdl)
{
  REQUIRE_CONSUMER("ghdl");
  for (const Circuit& c : public_circuits())
    if (!vhdl_left_out(c.name))
      for (bool std_logic : {false, true})
        check_vhdl(c, std_logic);
}

// s344 reads 9 of its 11 outputs inside.
TEST_F(WritersCosim, PublicCircuitsInSystemC)
{
  REQUIRE_CONSUMER("g++");
  for (const Circuit& c : public_circuits())
    check_systemc(c);
}

TEST_F(WritersCosim, PublicCircuitsInBlif)
{
  REQUIRE_CONSUMER("berkeley-abc");
  REQUIRE_CONSUMER("yosys");
  for (const Circuit& c : public_circuits())
    check_blif(c);
}

}  // namespace
