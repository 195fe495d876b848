// Benchmark of the automaton's text writers on s5378: every text (BLIF,
// Lustre, documentation, RAGH, SystemC, LaTeX, Esterel, C, Arduino, C#,
// VHDL) written into memory, ten rounds, with the time of each writer, the
// size of its text, the size of the node array of the C, Arduino and C#
// texts (one element per node the manager ever made) and the peak memory.
//
// usage: automaton_writers_bench <folder of the public circuits>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "automaton/b_automaton.h"
#include "bench/bench_blif.h"
#include "bench/bench_support.h"

namespace {

using bench::clock_type;
using bench::load_blif;
using bench::peak_kb;

struct Writer {
  const char* name;
  std::function<void(std::ostream&, std::ostream&)> write;
  double seconds = 0;
  std::size_t bytes = 0;
};

}  // namespace

int main(int argc, char** argv)
{
  const std::string folder = argc > 1 ? argv[1] : "../shared/circuits";
  const std::string path = folder + "/s5378.blif";
  std::unique_ptr<b_automaton> a = load_blif(path);
  if (!a) {
    std::printf("automaton writers: %s not found, benchmark skipped\n", path.c_str());
    return 0;
  }
  a->sort();
  const std::string model = "s5378";
  std::list<std::string> no_pulse;
  std::vector<Writer> writers = {
      {"BLIF", [&](std::ostream& o, std::ostream&) { a->BLIF_put(o, 0, model); }},
      {"Lustre",
       [&](std::ostream& o, std::ostream&) {
         // Its trace line goes to both standard streams.
         std::ostringstream sink;
         std::streambuf* out = std::cout.rdbuf(sink.rdbuf());
         std::streambuf* err = std::cerr.rdbuf(sink.rdbuf());
         a->LUSTRE_put(o, 1, model);
         std::cout.rdbuf(out);
         std::cerr.rdbuf(err);
       }},
      {"documentation", [&](std::ostream& o, std::ostream&) { a->DOC_put(o, 1, model); }},
      {"RAGH", [&](std::ostream& o, std::ostream&) { a->RAGH_put(o, 1, model); }},
      {"SystemC", [&](std::ostream& o, std::ostream& h) { a->SYSTEMC_put(o, h, 1, model); }},
      {"LaTeX", [&](std::ostream& o, std::ostream&) { a->LATEX_put(o, 1, model); }},
      {"Esterel", [&](std::ostream& o, std::ostream&) { a->ESTEREL_put(o, 1, model); }},
      {"C", [&](std::ostream& o, std::ostream& h) { a->C_put(o, h, 0, model); }},
      {"Arduino", [&](std::ostream& o, std::ostream&) { a->INO_put_grafcet(o, 0, model, no_pulse); }},
      {"C#", [&](std::ostream& o, std::ostream&) { a->CSHARP_put(o, 0, model); }},
      {"VHDL", [&](std::ostream& o, std::ostream&) { a->VHDL_put(o, 1, model); }},
  };

  const long nodes_before = a->manager_associe()->Bdd_total_size();
  const int rounds = 10;
  double first_round = 0;
  for (int round = 0; round < rounds; ++round) {
    const auto round_start = clock_type::now();
    for (Writer& w : writers) {
      std::ostringstream code, header;
      const auto start = clock_type::now();
      w.write(code, header);
      w.seconds += std::chrono::duration<double>(clock_type::now() - start).count();
      w.bytes = code.str().size() + header.str().size();
    }
    if (round == 0)
      first_round = std::chrono::duration<double>(clock_type::now() - round_start).count();
  }

  std::printf("automaton writers on s5378 (%d equations, %ld variables), mean of %d rounds:\n",
              a->nb_equ_def(), a->manager_associe()->variables_number, rounds);
  double total = 0;
  std::size_t bytes = 0;
  for (const Writer& w : writers) {
    std::printf("  %-14s %8.2f ms %10zu bytes\n", w.name, 1e3 * w.seconds / rounds, w.bytes);
    total += w.seconds / rounds;
    bytes += w.bytes;
  }
  std::printf("  %-14s %8.2f ms %10zu bytes (first round %.2f ms)\n", "all texts", 1e3 * total,
              bytes, 1e3 * first_round);
  std::printf("  node array of the C, Arduino and C# texts: %ld elements before the first "
              "text, %ld after the sums of products\n",
              nodes_before, a->manager_associe()->Bdd_total_size());
  std::printf("  peak memory %ld kB\n", peak_kb());
  return 0;
}
