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
// out, in one ring of words that grows as needed and is never handed back
// while the split lasts. A split that would hold more than the limit keeps
// no more records: the parts of the splits it then meets walk every
// equation, as a condition without a record does.
#ifndef TREKGEN_AUTOMATON_SPLIT_RESUME_H
#define TREKGEN_AUTOMATON_SPLIT_RESUME_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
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
    reserve(header + code_words_);
    put(static_cast<word>(first_push));
    put(static_cast<word>(static_cast<std::uint64_t>(first_push) >> 32));
    put(static_cast<word>(parts));
    for (std::size_t k = 0; k < code_words_; ++k)
      put(codes[k]);
    ++records_;
  }

  // The record of the condition pushed as number `push`, when one is held:
  // the records before it go. Conditions must be asked for in the order
  // they were pushed. The record stays valid until the next call.
  bool find(std::size_t push, record& r)
  {
    while (records_ > 0) {
      read(head_, r);
      if (push < r.first_push)
        return false;
      if (push < r.first_push + r.parts)
        return true;
      head_ += size_of(r);
      --records_;
    }
    head_ = tail_ = 0;
    return false;
  }

 private:
  static constexpr std::size_t header = 3;  // first push (2 words), parts

  std::size_t used() const { return tail_ - head_; }
  std::size_t size_of(const record&) const
  {
    return header + code_words_;
  }
  // The records lie in one piece from head_ to tail_: a record that does
  // not fit after the last one moves them down, or into a larger buffer.
  void reserve(std::size_t need)
  {
    if (tail_ + need <= ring_.size())
      return;
    const std::size_t n = used();
    if (n + need <= ring_.size()) {
      std::copy(ring_.begin() + static_cast<std::ptrdiff_t>(head_),
                ring_.begin() + static_cast<std::ptrdiff_t>(tail_), ring_.begin());
    } else {
      std::vector<word> bigger(std::max<std::size_t>(2 * ring_.size(), n + need + 1024));
      std::copy(ring_.begin() + static_cast<std::ptrdiff_t>(head_),
                ring_.begin() + static_cast<std::ptrdiff_t>(tail_), bigger.begin());
      ring_.swap(bigger);
    }
    head_ = 0;
    tail_ = n;
  }
  void put(word w) { ring_[tail_++] = w; }
  void read(std::size_t at, record& r) const
  {
    const word* w = ring_.data() + at;
    r.first_push = static_cast<std::size_t>(w[0] | static_cast<std::uint64_t>(w[1]) << 32);
    r.parts = w[2];
    r.codes = w + header;
  }

  std::size_t code_words_;
  std::size_t limit_;  // in words
  std::vector<word> ring_;
  std::size_t head_ = 0;
  std::size_t tail_ = 0;
  std::size_t records_ = 0;
};

#endif
