// The reader's first pass: reads the file by words, collects the signals of
// each role and fixes the variable layout before any equation is read.
#include <cctype>
#include <fstream>
#include <iostream>
#include <map>

#include "automaton/blif_report.h"
#include "automaton/parse_blif.h"

namespace {

// Reads the next word (a run of non-white-space bytes); a "#" starts a
// comment that runs to the end of its line and yields no word. Returns
// false when the read reached the end of the file: the word it read, maybe
// empty, is still to be handled.
// `line` counts the line breaks read so far; `word_line` receives the line
// (from 1) on which the word starts.
bool read_word(std::istream& in, std::string& word, long& line, long& word_line)
{
  word.clear();
  int c;
  for (;;) {
    c = in.get();
    if (c == EOF)
      return false;
    if (c == '#') {
      while (c != '\n' && c != EOF)
        c = in.get();
      if (c == EOF)
        return false;
      ++line;
      continue;
    }
    if (c == '\n')
      ++line;
    if (!std::isspace(static_cast<unsigned char>(c)))
      break;
  }
  word_line = line + 1;
  for (;;) {
    word.push_back(static_cast<char>(c));
    c = in.peek();
    if (c == EOF) {
      in.get();
      return false;
    }
    if (c == '#' || std::isspace(static_cast<unsigned char>(c)))
      return true;
    in.get();
  }
}

enum first_pass_state {
  before_model,
  model_line,
  input_list,
  output_list,
  equations,
  after_latch,
  after_end
};

// The state a keyword leads to from `state`, or -1 when the word counts as
// an ordinary word there.
int keyword_target(int state, const std::string& word)
{
  if (state == before_model)
    return word == ".model" ? model_line : -1;
  if (state == after_end)
    return -1;
  if (word == ".names")
    return equations;
  if (word == ".end")
    return after_end;
  if (word == ".latch" && state != after_latch)
    return after_latch;
  if (word == ".outputs" && state <= input_list)
    return output_list;
  if (word == ".inputs" && state == model_line)
    return input_list;
  return -1;
}

bool is_table_row(const std::string& word)
{
  return std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-';
}

// The scanner reads a name as one token only when it is made of letters,
// digits, "_" and "@" and does not begin with a digit; it splits any other
// word, or drops its other bytes, and so would read another circuit.
bool is_identifier(const std::string& word)
{
  if (word.empty())
    return false;
  auto letter = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '@';
  };
  if (!letter(word[0]))
    return false;
  for (char c : word)
    if (!letter(c) && !(c >= '0' && c <= '9'))
      return false;
  return true;
}

bool is_row_values(const std::string& word)
{
  return word.find_first_not_of("01-") == std::string::npos;
}

template <class Names>
void report_each(const Names& names, const std::string& headline)
{
  for (const std::string& name : names)
    blif_report(blif_signal_message(headline, name));
}

// Names met more than once in a list, each once, in the order of their
// second occurrence.
std::list<std::string> repeated(const std::list<std::string>& names)
{
  std::map<std::string, int> seen;
  std::list<std::string> result;
  for (const std::string& name : names)
    if (++seen[name] == 2)
      result.push_back(name);
  return result;
}

}  // namespace

int class_blif_parser::preparse(const char* filename)
{
  std::ifstream in(filename);
  return preparse(in);
}

int class_blif_parser::preparse(std::istream& in)
{
  blif_signal_names found;
  std::set<std::string> candidates;

  malformed_name.clear();
  malformed_row.clear();
  malformed_row_line = 0;
  long line = 0, word_line = 0, unused_line = 0;
  // Collected names the scanner would not read as they stand; only the
  // first one is kept for the message.
  auto check_name = [this](const std::string& name) {
    if (malformed_name.empty() && !is_identifier(name))
      malformed_name = name;
  };

  int state = before_model;
  bool more = true;
  while (more) {
    std::string word;
    more = read_word(in, word, line, word_line);
    if (word == "\\") {
      // A line continuation: the next word stands in its place.
      if (more)
        more = read_word(in, word, line, word_line);
      else
        word.clear();
    }
    int target = keyword_target(state, word);
    if (target >= 0) {
      state = target;
      continue;
    }
    switch (state) {
      case input_list:
        if (!word.empty()) {
          check_name(word);
          found.inputs.insert(word);
        }
        break;
      case output_list:
        if (!word.empty()) {
          check_name(word);
          found.outputs.insert(word);
        }
        break;
      case equations:
        if (word.empty())
          break;
        if (!is_table_row(word)) {
          check_name(word);
          candidates.insert(word);
        } else if (malformed_row.empty() && !is_row_values(word)) {
          malformed_row = word;
          malformed_row_line = word_line;
        }
        break;
      case after_latch: {
        // Next-state name, state name, initial value: the two words after
        // the first are taken as they come.
        std::string current, initial;
        if (more)
          more = read_word(in, current, line, unused_line);
        if (more)
          more = read_word(in, initial, line, unused_line);
        // A latch cut short by the end of the file declares nothing; the
        // grammar reports it.
        if (!word.empty() && !current.empty()) {
          check_name(word);
          check_name(current);
          found.nexts.push_back(word);
          found.states.push_back(current);
        }
        state = equations;
        break;
      }
      case after_end:
        std::cerr << "preparsing file ..." << std::endl;
        break;
      default:
        break;
    }
  }

  const std::set<std::string> states(found.states.begin(), found.states.end());
  const std::set<std::string> nexts(found.nexts.begin(), found.nexts.end());
  for (const std::string& name : candidates)
    if (!found.inputs.count(name) && !found.outputs.count(name) &&
        !states.count(name) && !nexts.count(name))
      found.locals.insert(name);

  std::list<std::string> common;
  for (const std::string& name : found.inputs)
    if (found.outputs.count(name))
      common.push_back(name);
  if (!common.empty()) {
    report_each(common,
                "PARSING ERROR: sets of inputs and outputs are not exclusive !");
    preparse_ok = 0;
    return 1;
  }

  // Every variable is created by name, so a name in two roles, or twice in
  // one, would shift every later variable of the layout.
  std::list<std::string> next_in_ports, state_in_ports, next_is_state;
  for (const std::string& name : found.nexts) {
    if (found.inputs.count(name) || found.outputs.count(name))
      next_in_ports.push_back(name);
    if (states.count(name))
      next_is_state.push_back(name);
  }
  for (const std::string& name : found.states)
    if (found.inputs.count(name) || found.outputs.count(name))
      state_in_ports.push_back(name);
  const std::list<std::string> repeated_states = repeated(found.states);
  const std::list<std::string> repeated_nexts = repeated(found.nexts);

  report_each(next_in_ports,
              "PARSING ERROR: sets of inputs-outputs and latch next variables "
              "are not exclusive !");
  report_each(state_in_ports,
              "PARSING ERROR: sets of inputs-outputs and latch variables are "
              "not exclusive !");
  report_each(next_is_state,
              "PARSING ERROR: sets of latch variables and latch next variables "
              "are not exclusive !");
  report_each(repeated_states,
              "PARSING ERROR: latch variable given by more than one latch !");
  report_each(repeated_nexts,
              "PARSING ERROR: latch next variable used by more than one latch !");
  preparse_ok = next_in_ports.empty() && state_in_ports.empty() &&
                next_is_state.empty() && repeated_states.empty() &&
                repeated_nexts.empty();
  if (preparse_ok) {
    signal_names = found;
    signal_names.index_latches();
    // Zeroed, so that a latch the grammar never reaches reads 0.
    initial_values = new int[signal_names.states.size()]();
    create_declaration();
  }
  return 1;
}

std::list<std::string> blif_signal_names::layout() const
{
  std::list<std::string> all(states);
  all.insert(all.end(), nexts.begin(), nexts.end());
  all.insert(all.end(), inputs.begin(), inputs.end());
  all.insert(all.end(), outputs.begin(), outputs.end());
  all.insert(all.end(), locals.begin(), locals.end());
  return all;
}

void blif_signal_names::index_latches()
{
  state_positions_.clear();
  next_names_.clear();
  int index = 0;
  for (const std::string& latch : states)
    state_positions_.emplace(latch, index++);
  next_names_.insert(nexts.begin(), nexts.end());
  indexed_ = true;
}

bool blif_signal_names::declares(const std::string& name) const
{
  if (inputs.count(name) || outputs.count(name) || locals.count(name))
    return true;
  if (indexed_)
    return state_positions_.count(name) != 0 || next_names_.count(name) != 0;
  for (const std::string& latch : states)
    if (latch == name)
      return true;
  for (const std::string& latch : nexts)
    if (latch == name)
      return true;
  return false;
}

int blif_signal_names::state_index(const std::string& name) const
{
  if (indexed_) {
    const auto found = state_positions_.find(name);
    return found == state_positions_.end() ? -1 : found->second;
  }
  int index = 0;
  for (const std::string& latch : states) {
    if (latch == name)
      return index;
    ++index;
  }
  return -1;
}
