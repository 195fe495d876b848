/*
 * Runs ps on this process into a file, keeps the 16th word read and removes the file.
 * diff_used_mem keeps the last reading in a file-level counter.
 */
#include "utilities/stat_processus.h"

#include <fstream>
#include <string>

#include "utilities/Stringpp.h"
#include "utilities/platform.h"

namespace {
int internal_mem_help_cumul = 0;
const char* const exchange_file = "stat_processus_used_mem.don";
}  // namespace

int used_mem() {
  std::string pid = unslong2S(static_cast<unsigned long>(trekgen::platform::process_id()));
  trekgen::platform::run_command("ps u -p " + pid + " > " + exchange_file);
  std::string word;
  {
    std::fstream report(exchange_file, std::ios::in | std::ios::out);
    std::string w;
    // A report with fewer than 16 words leaves the last word read, or the empty text.
    for (int i = 0; i < 16 && report >> w; ++i) word = w;
  }
  int value = static_cast<int>(Stol(word));
  trekgen::platform::run_command(std::string("rm ") + exchange_file);
  return value;
}

int diff_used_mem() {
  int v = used_mem();
  // The difference wraps like the 32-bit counts it compares.
  int d = static_cast<int>(static_cast<unsigned>(v) - static_cast<unsigned>(internal_mem_help_cumul));
  internal_mem_help_cumul = v;
  return d;
}
