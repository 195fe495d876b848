// The input conditions of the states an exploration meets, kept so that a
// state met again is not split again. Used by the exploration alone; the
// rooms are parameters so that the tests can reach their limits with small
// circuits.
#ifndef TREKGEN_TOOL_CONDITIONS_MEMO_H
#define TREKGEN_TOOL_CONDITIONS_MEMO_H

#include "automaton/b_automaton.h"
#include "bdd/bddpp.h"

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Texts kept for the whole run, packed end to end in large chunks: the
// chunks are taken from the system once each and given back together when
// the run ends, not one text at a time.
class text_store {
 public:
  std::string_view keep(const std::string& text)
  {
    if (text.empty())
      return {};
    // A text larger than a quarter of a chunk takes a chunk of its own, so
    // that the rest of the current one is not left empty for it.
    if (text.size() > chunk / 4)
      return {copy_to(take(text.size()), text), text.size()};
    if (room_ < text.size()) {
      next_ = take(chunk);
      room_ = chunk;
    }
    char* const at = copy_to(next_, text);
    next_ += text.size();
    room_ -= text.size();
    return {at, text.size()};
  }

 private:
  static constexpr std::size_t chunk = std::size_t{4} << 20;
  // Left uninitialised: a page is touched only when a text reaches it.
  char* take(std::size_t size)
  {
    chunks_.emplace_back(new char[size]);
    return chunks_.back().get();
  }
  static char* copy_to(char* at, const std::string& text)
  {
    std::copy(text.begin(), text.end(), at);
    return at;
  }

  std::vector<std::unique_ptr<char[]>> chunks_;
  char* next_ = nullptr;
  std::size_t room_ = 0;
};

// What the exploration needs of a state: its input conditions and the
// trace that finding them wrote. Each condition's step is made once as
// well: the values of the state and the condition decide the step, so its
// listing line and the state it reaches are those of the first time.
struct state_conditions {
  struct step {
    bool made = false;
    std::string line;  // the listing line
    std::string next;  // the state entries reached, as bytes
  };
  bdd state;
  std::list<bdd> conditions;  // as the split gave them, in its order
  b_automaton_decided decided;  // what each condition completed with
  std::vector<step> steps;
  std::string_view trace;  // in the memo's store; empty when not kept
  std::size_t weight = 0;  // bytes held, roughly
  bool kept = false;       // in the memo: its steps are worth keeping
};

// The input conditions of the states met so far. The automaton does not
// change while it is explored, so a state met again has the same
// conditions and the same trace: the trace is written again as it was,
// without walking the equations again. States are kept up to a budget;
// past it, new states are walked every time.
class conditions_memo {
 public:
  struct rooms {
    // The largest trace kept with a state.
    std::size_t trace_limit = std::size_t{8} << 20;
    // What the memo may hold in all.
    std::size_t total_budget = std::size_t{48} << 20;
    // Below this much held, a state is kept at its first meeting.
    std::size_t first_meetings = std::size_t{4} << 20;
  };
  conditions_memo() : conditions_memo(rooms{}) {}
  explicit conditions_memo(const rooms& r) : rooms_(r), budget_(r.total_budget) {}

  // Null, with the diagnostic, when the split of the state's input space
  // stopped on a causality loop. The trace of the split, or the kept one,
  // goes to the standard error stream.
  std::shared_ptr<state_conditions> of(b_automaton& automaton, const std::string& key,
                                       std::string& diagnostic);

 private:
  // A state noted as met once: its key and the set's own bytes, about.
  static std::size_t note_weight(const std::string& key) { return key.size() + 64; }

  const rooms rooms_;
  std::unordered_map<std::string, std::shared_ptr<state_conditions>> known_;
  std::unordered_set<std::string> seen_;
  std::size_t budget_;
  // The trace of the split under way, whose room serves every split.
  std::string trace_;
  text_store store_;
};

#endif
