// Where the parts of a split condition take the walk up: the values their
// parent condition ended its walk with and the equations it left open.
//
// A part is its parent condition and one or more literals more, so every
// equation that the parent's values decide is decided, to the same value,
// under the part: the part need only walk the equations its parent left
// open. That holds when no equation reads the variable of an equation
// walked at or after it (an order without such a read is checked once per
// split): the values that the parent decided further on then change no
// restriction that the part computes on its way.
//
// The parts of one split are pushed one after the other and conditions are
// taken in the order they were pushed, so the records wait first in, first
// out, in a queue of words whose blocks come and go with them: the records
// held take their own room and little more, at any time (a buffer that grew
// by doubling would hold its old and new room at once). A split that would
// hold more than the limit keeps no more records: the parts of the splits
// it then meets walk every equation, as a condition without a record does.
#ifndef TREKGEN_AUTOMATON_SPLIT_RESUME_H
#define TREKGEN_AUTOMATON_SPLIT_RESUME_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

// The bytes of records one split may hold; 0 keeps none, so that every
// condition walks every equation (the plain walk, which the tests compare
// with the resumed one).
extern std::size_t split_resume_limit;

class split_resume {
 public:
  using word = std::uint32_t;

  // One record: what the parts numbered first_push .. first_push + parts - 1
  // resume from.
  struct record {
    std::size_t first_push = 0;
    std::size_t parts = 0;
    const word* codes = nullptr;  // per step, 2 bits: its value 0 or 1, 2 open, 3 decided
  };

  // For a split of `steps` steps.
  explicit split_resume(std::size_t steps, std::size_t limit)
      : code_words_((steps + 15) / 16), limit_(limit / sizeof(word))
  {
  }

  // Whether one more record fits under the limit.
  bool room() const { return used() + header + code_words_ <= limit_; }

  // The words of one record's codes, sixteen steps a word, step j in bits
  // 2 (j mod 16) and up.
  std::size_t code_words() const { return code_words_; }
  static void set_code(word* codes, std::size_t j, int code)
  {
    const unsigned shift = 2 * (j % 16);
    word& w = codes[j / 16];
    w = (w & ~(word{3} << shift)) | static_cast<word>(code & 3) << shift;
  }

  // Keeps a record of code_words() words of codes.
  void push(std::size_t first_push, std::size_t parts, const word* codes)
  {
    words_.push_back(static_cast<word>(first_push));
    words_.push_back(static_cast<word>(static_cast<std::uint64_t>(first_push) >> 32));
    words_.push_back(static_cast<word>(parts));
    words_.insert(words_.end(), codes, codes + code_words_);
  }

  // The record of the condition pushed as number `push`, when one is held:
  // the records before it go. Conditions must be asked for in the order
  // they were pushed. The record's codes stay valid until the next call.
  bool find(std::size_t push, record& r)
  {
    // The parts of one split ask one after the other for the same record.
    if (found_ && push >= r_.first_push && push < r_.first_push + r_.parts) {
      r = r_;
      return true;
    }
    found_ = false;
    const std::size_t size = header + code_words_;
    while (words_.size() >= size) {
      const std::size_t first =
          static_cast<std::size_t>(words_[0] | static_cast<std::uint64_t>(words_[1]) << 32);
      const std::size_t parts = words_[2];
      if (push < first)
        return false;
      if (push < first + parts) {
        current_.assign(words_.begin() + static_cast<std::ptrdiff_t>(header),
                        words_.begin() + static_cast<std::ptrdiff_t>(size));
        r_.first_push = first;
        r_.parts = parts;
        r_.codes = current_.data();
        found_ = true;
        r = r_;
        return true;
      }
      words_.erase(words_.begin(), words_.begin() + static_cast<std::ptrdiff_t>(size));
    }
    return false;
  }

 private:
  static constexpr std::size_t header = 3;  // first push (2 words), parts

  std::size_t used() const { return words_.size(); }

  std::size_t code_words_;
  std::size_t limit_;  // in words
  std::deque<word> words_;
  std::vector<word> current_;  // the codes of the record found last
  record r_;                   // that record, while found_
  bool found_ = false;
};

#endif
