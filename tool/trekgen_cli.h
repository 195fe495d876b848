// The command line of trekgen: what the arguments ask for, the texts of its
// windows, and the checks of the names it is given.
#ifndef TREKGEN_TOOL_TREKGEN_CLI_H
#define TREKGEN_TOOL_TREKGEN_CLI_H

#include <string>
#include <vector>

extern const char* const trekgen_version;

// Settings of a run.
struct trekgen_settings {
  std::string base_name;    // the circuit is base_name + ".blif"
  long diameter = 0;        // -1 for "inf"
  int with_states = 0;      // "-state"
  std::string target_name;  // "" for the standard output
  std::string input_name() const { return base_name + ".blif"; }
  std::string log_name() const { return base_name + ".log"; }
};

// What the arguments ask for. `notices` are shown one after another while
// the options are read (skipped options); then, when `message` is not
// empty, it is shown; a road other than `run` then ends with `status`.
struct trekgen_command {
  enum road_kind { run, finish } road = finish;
  int status = 0;
  bool help = false;  // an empty line goes to the standard output first
  std::vector<std::string> notices;
  std::string message;
  trekgen_settings settings;
};

trekgen_command trekgen_read_command_line(int argc, const char* const* argv);

// "inf" gives -1; an optional minus sign and decimal digits that fit in 32
// bits give their value; false for any other text.
bool trekgen_read_diameter(const std::string& text, long& diameter);

// The refusal of a target file name (also used when the name would
// overwrite the circuit or its log).
std::string trekgen_bad_file_name_message(const std::string& name);

// True when both names reach one file, or would once created: the same
// path after normalisation, or the same existing file through links.
bool trekgen_same_file(const std::string& a, const std::string& b);

#endif
