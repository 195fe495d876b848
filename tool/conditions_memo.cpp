#include "tool/conditions_memo.h"

#include "automaton/cube_literals.h"

#include <iostream>
#include <streambuf>
#include <utility>

namespace {

// Passes everything written to another buffer on at once, and keeps a copy
// up to a size; past it the copy is dropped and no more is kept. Below the
// size, the copy's room stays with it for the next one.
class copying_buffer : public std::streambuf {
 public:
  copying_buffer(std::streambuf* target, std::string& copy, std::size_t limit)
      : target_(target), copy_(copy), limit_(limit)
  {
  }
  bool kept() const { return keeping_; }

 protected:
  int_type overflow(int_type c) override
  {
    if (traits_type::eq_int_type(c, traits_type::eof()))
      return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    keep(&ch, 1);
    return target_->sputc(ch);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override
  {
    keep(s, static_cast<std::size_t>(n));
    return target_->sputn(s, n);
  }
  int sync() override { return target_->pubsync(); }

 private:
  void keep(const char* s, std::size_t n)
  {
    if (!keeping_)
      return;
    if (copy_.size() + n > limit_) {
      // A split this large is rare and long: its room goes back to the
      // system rather than staying at the limit for the rest of the run.
      keeping_ = false;
      std::string().swap(copy_);
      return;
    }
    // A large trace takes its whole room at once rather than doubling it
    // and copying it at every step; its pages are touched only as the
    // trace reaches them.
    if (copy_.size() + n > copy_.capacity() && copy_.capacity() >= small)
      copy_.reserve(limit_);
    copy_.append(s, n);
  }

  static constexpr std::size_t small = std::size_t{64} << 10;
  std::streambuf* target_;
  std::string& copy_;
  std::size_t limit_;
  bool keeping_ = true;
};

}  // namespace

std::shared_ptr<state_conditions> conditions_memo::of(b_automaton& automaton,
                                                      const std::string& key,
                                                      std::string& diagnostic)
{
  const auto found = known_.find(key);
  if (found != known_.end()) {
    const std::string_view trace = found->second->trace;
    std::cerr.write(trace.data(), static_cast<std::streamsize>(trace.size()));
    std::cerr.flush();
    return found->second;
  }
  auto e = std::make_shared<state_conditions>();
  // The state's cube is made only for a state new to the memo.
  e->state = cube_of_entries(automaton.manager_associe(), key.data(), static_cast<long>(key.size()));
  std::list<bdd> conditions;
  // Past a first few megabytes, a state met for the first time is only
  // noted: many runs meet most of their states once (a wide split at every
  // state of a short path), and keeping them all would cost copies and
  // memory that nothing reads. A state met again is worth keeping. Runs
  // of few states keep them at once, as they come.
  const auto seen = seen_.find(key);
  bool again = seen != seen_.end();
  if (again) {
    seen_.erase(seen);
    budget_ += note_weight(key);
  } else if (budget_ + rooms_.first_meetings > rooms_.total_budget) {
    // Kept now if it can be kept at all: its trace is copied up to the
    // same limit as a state met again. A copy cut to what is left of the
    // room for first meetings would leave a large state neither kept nor
    // noted, and split again at every meeting.
    again = true;
  } else if (note_weight(key) <= budget_) {
    seen_.insert(key);
    budget_ -= note_weight(key);
  }
  trace_.clear();
  copying_buffer copying(std::cerr.rdbuf(), trace_, again ? rooms_.trace_limit : 0);
  // The error stream gets its own buffer back however the split ends, an
  // exception (memory that runs out) included.
  struct restore_error_stream {
    std::streambuf* own;
    ~restore_error_stream()
    {
      if (own)
        std::cerr.rdbuf(own);
    }
  } restore{again ? std::cerr.rdbuf(&copying) : nullptr};
  const bool complete =
      automaton.input_conditions(e->state, conditions, diagnostic, e->decided);
  if (restore.own) {
    std::cerr.rdbuf(restore.own);
    restore.own = nullptr;
  }
  // Taken as they are: a copy would touch every condition's node again,
  // and hold the conditions twice for a while.
  e->conditions.swap(conditions);
  if (!complete)
    return nullptr;
  // A condition's nodes, line and state, about.
  e->weight = trace_.size() + key.size() + (512 + key.size()) * e->conditions.size();
  e->weight += e->decided.size();
  if (again && copying.kept() && e->weight <= budget_) {
    budget_ -= e->weight;
    e->kept = true;
    e->trace = store_.keep(trace_);
    e->steps.resize(e->conditions.size());
    known_.emplace(key, e);
  }
  return e;
}

