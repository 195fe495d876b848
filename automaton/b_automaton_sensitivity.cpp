// Input sensitivity: the split of the input space, under one state, into
// conditions under each of which every equation has one determined value.
// Both operations trace their work on the standard error stream.
#include "automaton/b_automaton.h"
#include "automaton/cube_literals.h"
#include "automaton/node_collector.h"
#include "automaton/split_resume.h"
#include "automaton/waiting_conditions.h"
#include "bdd/bdd_pages.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <deque>
#include <iostream>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The trace's sum of products of f, appended to `text`. Nearly every
// function traced is a cube, which is its own and only sum of products: its
// text is read off its nodes, without the search for prime implicants
// (whose cost grows much faster than the cube) and without a value array
// per text.
void append_trace_text(bddpp_manager* m, const bdd& f, std::string& text)
{
  if (!append_cube_product_text(f, ".", "!", "", text))
    text += m->Print_sop_to_String("+", ".", "!", "", f, 2);
}

std::string trace_text(bddpp_manager* m, const bdd& f)
{
  std::string text;
  append_trace_text(m, f, text);
  return text;
}

// The texts of the conditions a split pushed, kept for their turn, when the
// trace names them again: each text is made once. The queue is first in
// first out, so the texts kept are those of a run of consecutive pushes,
// in one buffer; a push that finds the buffer full, or that does not
// follow the run, keeps nothing, and its condition's text is made again.
class pushed_texts {
 public:
  // The text of push number `push`.
  void keep(std::size_t push, const std::string& text, std::size_t from)
  {
    if (lengths_.empty()) {
      first_ = push;
      start_ = 0;
      bytes_.clear();
    }
    const std::size_t n = text.size() - from;
    if (push != first_ + lengths_.size() || bytes_.size() - start_ + n > limit)
      return;
    if (start_ > limit / 2) {
      // What was taken goes: the buffer holds at most twice the limit.
      bytes_.erase(0, start_);
      start_ = 0;
    }
    // A wide split takes the buffer's whole room at once, rather than
    // doubling it and copying what it holds at every step; its pages are
    // touched only as texts reach them.
    if (bytes_.size() + n > bytes_.capacity() && bytes_.capacity() >= small)
      bytes_.reserve(2 * limit);
    bytes_.append(text, from, n);
    lengths_.push_back(n);
  }
  // Appends the text of the condition taken as number `pop` (the number it
  // was pushed as): false when it was not kept.
  bool take(std::size_t pop, std::string& text)
  {
    if (lengths_.empty() || pop != first_)
      return false;
    const std::size_t n = lengths_.front();
    text.append(bytes_, start_, n);
    start_ += n;
    lengths_.pop_front();
    ++first_;
    return true;
  }

 private:
  static constexpr std::size_t limit = std::size_t{4} << 20;
  static constexpr std::size_t small = std::size_t{64} << 10;
  std::string bytes_;
  std::size_t start_ = 0;
  std::deque<std::size_t> lengths_;
  std::size_t first_ = 0;
};

void trace_sop(bddpp_manager* m, const bdd& f)
{
  std::cerr << trace_text(m, f);
}

// The restriction of equations by a cube that grows by the value of every
// equation decided: the cube is kept as a value array, which restricts
// exactly as the cube would, without building one cube per decided
// equation (a walk over n equations would otherwise leave n cubes of up to
// n literals in the manager).
class growing_cube {
 public:
  // The array has a spare entry past the manager's positions, which the
  // steps without a position write into when they resume (resume()).
  explicit growing_cube(bddpp_manager* m)
      : m_(m),
        count_(static_cast<std::size_t>(m->variables_number)),
        values_(count_ + 1, 2) {}

  void start(const bdd& cube)
  {
    m_->Bdd_to_literals(cube, values_.data());
    empty_ = m_->Bdd_is_zero_tautologic(cube);
    shown_.clear();
  }
  // The restriction of f by the cube; the empty cube (a variable decided
  // against a literal of the condition) restricts nothing.
  bdd restrict(const bdd& f)
  {
    if (empty_)
      return f;
    int link = 1;
    bdd_node* node = m_->Bdd_cube_reduce(f.link_type(), f.node(), values_.data(), link);
    return bdd(m_, link, node);
  }
  // One equation of a walk, with the position of its variable (-1 when
  // the variable has none in the array).
  struct step {
    Bddexpression* equation;
    long position;
  };
  // The equations of the order that `skip` does not name, for first_open:
  // made once per split rather than once per condition.
  template <class Skip>
  std::vector<step> walk(const std::list<long>& order, Bddexpression** table, Skip skip) const
  {
    std::vector<step> steps;
    for (long position : order) {
      Bddexpression* equation = table[position];
      if (!equation || skip(position))
        continue;
      const long p = m_->Bdd_if_index(equation->variable);
      steps.push_back({equation, inside(p) ? p : -1});
    }
    return steps;
  }
  // Walks the equations: an equation whose restriction is constant joins
  // the cube with its value; the first one that stays open ends the walk
  // and is returned with its restriction in `rest`. Null when every
  // equation is decided. With `open`, see the walk below.
  Bddexpression* first_open(const std::vector<step>& steps, bdd& rest,
                            std::vector<split_resume::word>* open = nullptr)
  {
    while (all_.size() < steps.size())
      all_.push_back(static_cast<split_resume::word>(all_.size()));
    return first_open(steps, all_.data(), steps.size(), rest, open);
  }
  // The same walk over the steps numbered in `listed` (increasing). With
  // `open`, the walk goes on past the first open equation to the end of the
  // list and `open` receives the numbers of the steps left open: that one,
  // then every later one whose restriction the walk down its diagram does
  // not find constant (the engine's restriction, which makes nodes, is
  // asked for the first open equation only, as the plain walk asks it).
  Bddexpression* first_open(const std::vector<step>& steps, const split_resume::word* listed,
                            std::size_t n, bdd& rest, std::vector<split_resume::word>* open)
  {
    Bddexpression* first = nullptr;
    if (open)
      open->clear();
    for (std::size_t k = 0; k < n; ++k) {
      const step& s = steps[listed[k]];
      Bddexpression* equation = s.equation;
      // Most restrictions are constants that a walk down the diagram
      // finds without the engine's restriction and its memo.
      const int decided =
          empty_ ? 2 : restricted_constant(m_, equation->expression, values_.data());
      if (decided != 2) {
        decide(s.position, decided);
        continue;
      }
      if (first) {
        open->push_back(listed[k]);
        continue;
      }
      // A restriction that is one literal is that variable's own node,
      // which the engine's restriction would find and make nothing for.
      long position = -1;
      bool positive = true;
      if (!empty_ && restricted_literal(m_, equation->expression, values_.data(), position,
                                        positive)) {
        const bdd variable = m_->Bdd_var_by_index(position);
        rest = positive ? variable : m_->Bdd_not(variable);
      } else {
        rest = restrict(equation->expression);
      }
      if (m_->Bdd_is_tautology(rest, 0)) {
        decide(s.position, 0);
      } else if (m_->Bdd_is_tautology(rest, 1)) {
        decide(s.position, 1);
      } else {
        first = equation;
        if (!open)
          return first;
        open->push_back(listed[k]);
      }
    }
    return first;
  }
  // The entries the steps take in the array, for resume() and code():
  // made once per split.
  void place(const std::vector<step>& steps)
  {
    slots_.clear();
    is_slot_.assign(count_ + 1, 0);
    for (const step& s : steps) {
      slots_.push_back(inside(s.position) ? static_cast<std::size_t>(s.position) : count_);
      is_slot_[slots_.back()] = 1;
    }
    shown_.clear();
  }
  // Starts from a record's codes (see split_resume) instead of a cube: the
  // values its condition decided, and the literals of one of that
  // condition's parts, given by its levels. `listed` receives the steps the
  // record left open. The array is the last resume's again once its walk
  // is undone (the steps it listed back open, its literals gone); from
  // there only the steps whose codes differ are written: the parts of one
  // split share their record, and close records differ in few steps.
  void resume(const split_resume::word* codes, std::size_t words,
              const std::vector<cube_level>& levels, std::vector<split_resume::word>& listed)
  {
    const std::size_t n = slots_.size();
    if (shown_.size() == words) {
      for (split_resume::word j : walked_)
        values_[slots_[j]] = 2;
      for (std::size_t p : literals_)
        values_[p] = 2;
      for (std::size_t k = 0; k < words; ++k) {
        const split_resume::word w = codes[k];
        split_resume::word changed = w ^ shown_[k];
        while (changed) {
          const unsigned bit = static_cast<unsigned>(__builtin_ctz(changed)) & ~1u;
          values_[slots_[16 * k + bit / 2]] = static_cast<int>((w >> bit) & 3);
          changed &= ~(split_resume::word{3} << bit);
        }
      }
    } else {
      std::fill(values_.begin(), values_.end(), 2);
      for (std::size_t k = 0; k < words; ++k) {
        split_resume::word w = codes[k];
        // Every step writes its code: an open step its 2, a step without a
        // position into the spare entry.
        const std::size_t end = 16 * k + 16 < n ? 16 * k + 16 : n;
        for (std::size_t j = 16 * k; j < end; ++j, w >>= 2)
          values_[slots_[j]] = static_cast<int>(w & 3);
      }
    }
    shown_.assign(codes, codes + words);
    listed.clear();
    for (std::size_t k = 0; k < words; ++k) {
      // A step left open has the code 2: its high bit without its low bit.
      const split_resume::word w = codes[k];
      split_resume::word open = w & ~(w << 1) & 0xAAAAAAAAu;
      while (open) {
        listed.push_back(static_cast<split_resume::word>(16 * k + __builtin_ctz(open) / 2));
        open &= open - 1;
      }
    }
    walked_ = listed;
    literals_.clear();
    for (const cube_level& l : levels) {
      const std::size_t p = static_cast<std::size_t>(l.position);
      values_[p] = l.positive ? 1 : 0;
      literals_.push_back(p);
      // A literal on a step's entry would not be undone to its code: the
      // next resume writes every step.
      if (is_slot_[p])
        shown_.clear();
    }
    empty_ = false;
  }
  // The code of step j for a record: its position's value when it has one,
  // else 3, the caller marking the steps left open.
  int code(std::size_t j) const
  {
    return slots_[j] < count_ ? values_[slots_[j]] : 3;
  }
  const int* values() const { return values_.data(); }
  // True when an equation was decided against a literal of the condition:
  // the condition then fixes a variable that has an equation, which only a
  // causality loop lets a split do.
  bool contradicted() const { return empty_; }
  // Appends the values that equations decided since start() as one
  // condition's; with `literals`, the condition's own literals with them
  // (a cube none of whose literals lies on a step's position: the array
  // then holds them, and nothing else, outside the steps' positions).
  void append_to(b_automaton_decided& decided, std::size_t count, bool literals) const
  {
    // A walk that decided every equation of its steps decided the
    // positions of the mask, each to its value; one that contradicted its
    // condition decided nothing that holds.
    if (empty_)
      decided.append(count, values_, {}, true);
    else if (literals)
      decided.append(count, values_, every_, others_);
    else
      decided.append(count, values_, mask_);
  }
  // Whether a literal of `levels` lies on a step's position.
  bool on_steps(const std::vector<cube_level>& levels) const
  {
    for (const cube_level& l : levels)
      if (is_slot_[static_cast<std::size_t>(l.position)])
        return true;
    return false;
  }
  // The positions of `steps`, for append_to: made once per split.
  void plan(const std::vector<step>& steps, std::size_t count)
  {
    std::vector<long> positions;
    for (const step& s : steps)
      if (inside(s.position))
        positions.push_back(s.position);
    mask_ = b_automaton_decided::packed_mask(count, positions);
    std::vector<long> every(count);
    for (std::size_t p = 0; p < count; ++p)
      every[p] = static_cast<long>(p);
    every_ = b_automaton_decided::packed_mask(count, every);
    others_.resize(mask_.size());
    for (std::size_t b = 0; b < mask_.size(); ++b)
      others_[b] = static_cast<unsigned char>(every_[b] & ~mask_[b]);
  }

 private:
  // The cube AND the variable at the position (value 1) or its complement
  // (value 0); nothing for a variable outside the array (-1).
  void decide(long position, int value)
  {
    if (!inside(position))
      return;
    int& entry = values_[static_cast<std::size_t>(position)];
    if (entry != 2 && entry != value)
      empty_ = true;
    entry = value;
  }

  bool inside(long position) const
  {
    return position >= 0 && static_cast<std::size_t>(position) < count_;
  }

  bddpp_manager* m_;
  std::size_t count_;
  std::vector<int> values_;
  std::vector<std::size_t> slots_;  // per step: its entry in values_
  // What the last resume() wrote: the codes the steps' entries show (none
  // after start()), the steps its walk may have decided, its literals.
  std::vector<unsigned char> is_slot_;  // per entry: a step's
  std::vector<split_resume::word> shown_;
  std::vector<split_resume::word> walked_;
  std::vector<std::size_t> literals_;
  bool empty_ = false;
  std::vector<unsigned char> mask_;        // the positions of the planned steps
  std::vector<unsigned char> every_;       // every position
  std::vector<unsigned char> others_;      // every position but the steps'
  std::vector<split_resume::word> all_;  // 0, 1, 2, ...: every step
};

// A set of nodes, open addressing in one array that keeps its room when
// cleared: the order check meets every node of a forest once per split.
class node_marks {
 public:
  void clear()
  {
    if (count_ > 0)
      std::fill(table_.begin(), table_.end(), nullptr);
    count_ = 0;
  }
  // False when x was in already.
  bool insert(const bdd_node* x)
  {
    if (2 * (count_ + 1) > table_.size())
      grow();
    const std::size_t mask = table_.size() - 1;
    for (std::size_t at = place(x) & mask;; at = (at + 1) & mask) {
      if (table_[at] == x)
        return false;
      if (!table_[at]) {
        table_[at] = x;
        ++count_;
        return true;
      }
    }
  }

 private:
  static std::size_t place(const bdd_node* x)
  {
    const std::uint64_t h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(x)) *
                            0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h >> 32);
  }
  void grow()
  {
    std::vector<const bdd_node*> old(std::max<std::size_t>(1024, 2 * table_.size()), nullptr);
    old.swap(table_);
    count_ = 0;
    for (const bdd_node* x : old)
      if (x)
        insert(x);
  }
  std::vector<const bdd_node*> table_;
  std::size_t count_ = 0;
};

// Whether the parts of a split may resume from their parent's record (see
// split_resume.h): every step has its own position, and no equation reads
// the variable of a step at or after its own. Each node is looked at once:
// a node that passed for a step passes for every later one.
bool resumable_order(const bddpp_manager* m, const std::vector<growing_cube::step>& steps)
{
  const long count = m->variables_number;
  std::vector<long> rank(static_cast<std::size_t>(count), -1);
  for (std::size_t j = 0; j < steps.size(); ++j) {
    const long p = steps[j].position;
    if (p < 0 || p >= count)
      continue;
    if (rank[static_cast<std::size_t>(p)] >= 0)
      return false;
    rank[static_cast<std::size_t>(p)] = static_cast<long>(j);
  }
  // The walk's room serves every split of the thread.
  thread_local node_marks seen;
  thread_local std::vector<const bdd_node*> stack;
  seen.clear();
  stack.clear();
  for (std::size_t j = 0; j < steps.size(); ++j) {
    stack.push_back(steps[j].equation->expression.node());
    while (!stack.empty()) {
      const bdd_node* x = stack.back();
      stack.pop_back();
      if (!x || x->manager() != m)
        return false;
      if (x == m->constant_node || !seen.insert(x))
        continue;
      if (x->var_id < 0 || x->var_id >= count)
        return false;
      const long p = m->positions[x->var_id];
      if (p < 0 || p >= count || rank[static_cast<std::size_t>(p)] >= static_cast<long>(j))
        return false;
      stack.push_back(x->then_node);
      stack.push_back(x->else_node);
    }
  }
  return true;
}

// f AND g: the parts of a split are cubes, which cube_and builds without
// the general conjunction's computed table.
bdd conjunction(bddpp_manager* m, const bdd& f, const bdd& g)
{
  bdd r = cube_and(m, f, g);
  return r.node() ? r : m->Bdd_and(f, g);
}

// A split progresses when each part is a non-empty, strictly smaller
// condition; otherwise walking its parts would walk the same condition
// again, without end. No part can ever come back as another: the parts of
// a split are disjoint and cover the condition split, so each one is new
// (it lies strictly inside that condition, whose ancestors are larger and
// whose other conditions, waiting or done, are disjoint from it). Nothing
// needs to remember the conditions held, which would keep every one alive
// for the whole split.
bool split_progresses(bddpp_manager* m, const bdd& condition, const std::vector<bdd>& parts)
{
  for (const bdd& part : parts)
    if (m->Bdd_is_tautology(part, 0) || part == condition)
      return false;
  return true;
}

// The trace's lines, passed on to the error stream a batch at a time: a
// split writes millions of short lines, and a stream write costs more than
// most lines. Lines are made in place at the end of the batch, a few
// pieces each, in a buffer of its own whose room runs past the end, so
// that a piece of a known size is copied without a call. They go out whole
// and in order: the batch goes before anything is written on the stream
// directly, and when the split ends, however it ends.
class trace_batch {
 public:
  // The batch takes the room its thread's last batch left, if any.
  trace_batch() : room_(std::move(left_room())), size_(room_ ? left_size() : 0)
  {
    if (!room_)
      resize(2 * limit + spare);
  }
  trace_batch(const trace_batch&) = delete;
  trace_batch& operator=(const trace_batch&) = delete;
  // The lines made go; a line left unmade (the split stopped by an
  // exception) does not. The room stays with the thread for its next
  // split: a run makes thousands, and a room made anew for each would be
  // taken and given back, and cleared, thousands of times.
  ~trace_batch()
  {
    write(whole_);
    if (size_ <= 4 * limit) {
      left_room() = std::move(room_);
      left_size() = size_;
    }
  }

  // A piece of the line being made: a literal text, or any other.
  template <std::size_t N>
  void put(const char (&text)[N])
  {
    std::memcpy(room(N - 1), text, N - 1);
    length_ += N - 1;
  }
  void put(const char* text, std::size_t n)
  {
    std::memcpy(room(n), text, n);
    length_ += n;
  }
  void put(const std::string& text) { put(text.data(), text.size()); }
  void put_number(std::size_t n)
  {
    char* at = room(24);
    length_ += static_cast<std::size_t>(std::to_chars(at, at + 24, n).ptr - at);
  }
  void end_line()
  {
    *room(1) = '\n';
    whole_ = ++length_;
    if (whole_ >= limit)
      write(whole_);
  }
  // The debug text of f after the line being made (" + " and " . "
  // between cubes and literals): read off the nodes for a cube; otherwise
  // the engine writes it on the stream itself, after what the batch holds.
  void debug(const bdd& f)
  {
    scratch_.clear();
    if (append_cube_product_text(f, " . ", "!", "", scratch_)) {
      put(scratch_);
      return;
    }
    write(length_);
    Print_debug_bdd(std::cerr, f);
  }

 private:
  // Room for n bytes at the end, and a spare past them.
  char* room(std::size_t n)
  {
    if (__builtin_expect(length_ + n + spare > size_, 0))
      resize(2 * (length_ + n + spare));
    return room_.get() + length_;
  }
  // A larger room, with the bytes held; what lies past them is not
  // cleared, as nothing reads it before writing it.
  __attribute__((noinline)) void resize(std::size_t size)
  {
    std::unique_ptr<char[]> larger(new char[size]);
    if (length_ > 0)
      std::memcpy(larger.get(), room_.get(), length_);
    room_ = std::move(larger);
    size_ = size;
  }
  static std::unique_ptr<char[]>& left_room()
  {
    thread_local std::unique_ptr<char[]> room;
    return room;
  }
  static std::size_t& left_size()
  {
    thread_local std::size_t size = 0;
    return size;
  }
  // The first n bytes go; the stream is flushed after them (a stream that
  // flushes at every write, as the error stream does, is not flushed twice).
  void write(std::size_t n)
  {
    if (n > 0) {
      std::cerr.write(room_.get(), static_cast<std::streamsize>(n));
      if (!(std::cerr.flags() & std::ios::unitbuf))
        std::cerr.flush();
    }
    if (length_ > n)
      std::memmove(room_.get(), room_.get() + n, length_ - n);
    length_ -= n;
    whole_ = 0;
  }
  static constexpr std::size_t limit = std::size_t{64} << 10;
  static constexpr std::size_t spare = 64;
  std::unique_ptr<char[]> room_;
  std::size_t size_;        // of the room
  std::size_t length_ = 0;  // the bytes held
  std::size_t whole_ = 0;   // the bytes of the lines made
  std::string scratch_;     // a debug text on its way
};

// The evaluation's own words for a variable it cannot decide.
std::string undecided_text(bddpp_manager* m, const Bddexpression& equation, const bdd& where)
{
  std::string text = "ERROR IN EVALUATION: \n\n because the variable ";
  text += m->Print_sop_to_String_pref_suff("+", ".", "!", "", equation.variable, "", "", 1);
  text += "  depends on ";
  text += m->Print_sop_to_String_pref_suff("+", ".", "!", "", where, "", "", 1);
  text += "\n\n and I don't know how to evaluate it!\n";
  return text;
}

}  // namespace

std::size_t split_resume_limit = std::size_t{8} << 20;

namespace {

// Four positions a byte, position p in bits 2 (p mod 4) and up; a byte of
// four undecided positions is all_open. A block holds whole conditions.
const unsigned char all_open = 0xAA;
const std::size_t block_bytes = std::size_t{2} << 20;
std::size_t packed_bytes(std::size_t count) { return (count + 3) / 4; }
std::size_t conditions_per_block(std::size_t count)
{
  const std::size_t stride = packed_bytes(count);
  return stride == 0 ? block_bytes : std::max<std::size_t>(1, block_bytes / stride);
}

}  // namespace

std::size_t b_automaton_decided::size() const { return conditions_ * packed_bytes(count_); }

void b_automaton_decided::set_count(std::size_t count)
{
  count_ = count;
  stride_ = packed_bytes(count);
  per_block_ = conditions_per_block(count);
}

void b_automaton_decided::clear()
{
  set_count(0);
  conditions_ = 0;
  std::string().swap(first_);
  blocks_.clear();
  literal_mask_.clear();
  std::vector<std::uint64_t>().swap(with_literals_);
}

void b_automaton_decided::pages_release::operator()(unsigned char* block) const
{
  Bdd_pages_free(block, block_bytes);
}

unsigned char* b_automaton_decided::next_condition()
{
  const std::size_t stride = stride_;
  const std::size_t per_block = per_block_;
  const std::size_t at = (conditions_ % per_block) * stride;
  unsigned char* bytes;
  if (conditions_ < per_block) {
    // The first block grows with what it holds: a split of a few
    // conditions takes a few bytes, not a block's worth of memory that
    // would stay taken as long as its state is remembered.
    if (at + stride > first_.capacity())
      first_.reserve(std::min(per_block * stride, std::max(2 * first_.capacity(), 64 * stride)));
    first_.resize(at + stride);
    bytes = reinterpret_cast<unsigned char*>(&first_[at]);
  } else {
    // A split that filled it is a wide one: its next blocks come whole, in
    // large pages that the system clears a few at a time rather than page
    // by small page, and that stay mapped for the next wide split.
    if (at == 0)
      blocks_.emplace_back(static_cast<unsigned char*>(Bdd_pages_alloc(block_bytes, false)));
    bytes = blocks_.back().get() + at;
  }
  std::memset(bytes, all_open, stride);
  if (conditions_ % 64 == 0)
    with_literals_.push_back(0);
  ++conditions_;
  return bytes;
}

void b_automaton_decided::append(std::size_t count, const std::vector<int>& values,
                                 const std::vector<long>& set, bool none)
{
  if (conditions_ == 0)
    set_count(count);
  unsigned char* const bytes = next_condition();
  if (none)
    return;
  for (long p : set) {
    const std::size_t q = static_cast<std::size_t>(p);
    if (p < 0 || q >= count_ || q >= values.size())
      continue;
    const unsigned shift = 2 * (q % 4);
    unsigned char& byte = bytes[q / 4];
    byte = static_cast<unsigned char>((byte & ~(3u << shift)) |
                                      (static_cast<unsigned>(values[q] & 3) << shift));
  }
}

std::vector<unsigned char> b_automaton_decided::packed_mask(std::size_t count,
                                                            const std::vector<long>& positions)
{
  std::vector<unsigned char> mask(packed_bytes(count), 0);
  for (long p : positions) {
    const std::size_t q = static_cast<std::size_t>(p);
    if (p >= 0 && q < count)
      mask[q / 4] = static_cast<unsigned char>(mask[q / 4] | (3u << (2 * (q % 4))));
  }
  return mask;
}

void b_automaton_decided::append(std::size_t count, const std::vector<int>& values,
                                 const std::vector<unsigned char>& mask,
                                 const std::vector<unsigned char>& literals)
{
  // A mask of another length would be read past the condition's bytes.
  const bool fits = literals.size() == packed_bytes(count) && mask.size() == literals.size();
  if (conditions_ == 0 && fits)
    literal_mask_ = literals;
  if (!fits || (conditions_ > 0 && count != count_) || literals != literal_mask_) {
    // Another mask: the values alone, as the append without literals keeps them.
    std::vector<unsigned char> values_only(mask);
    for (std::size_t b = 0; b < values_only.size() && b < literals.size(); ++b)
      values_only[b] = static_cast<unsigned char>(values_only[b] & ~literals[b]);
    append(count, values, values_only);
    return;
  }
  append(count, values, mask);
  const std::size_t c = conditions_ - 1;
  with_literals_[c / 64] |= std::uint64_t{1} << (c % 64);
}

void b_automaton_decided::append(std::size_t count, const std::vector<int>& values,
                                 const std::vector<unsigned char>& mask)
{
  if (conditions_ == 0)
    set_count(count);
  unsigned char* const bytes = next_condition();
  // Positions past the values or the mask stay open, as the other append
  // leaves them.
  const std::size_t n = std::min({count_, values.size(), 4 * mask.size()});
  const int* v = values.data();
  std::size_t b = 0;
#if defined(__SSE2__)
  // Sixteen positions at a time: their values (0, 1 or 2) narrowed to
  // 16 bits, weighed 1, 4, 16, 64 by their place in their byte and summed
  // by pairs, then by pairs of pairs, give four bytes.
  const __m128i three = _mm_set1_epi32(3);
  const __m128i weights = _mm_setr_epi16(1, 4, 16, 64, 1, 4, 16, 64);
  for (; 4 * b + 16 <= n; b += 4) {
    const __m128i* w = reinterpret_cast<const __m128i*>(v + 4 * b);
    const __m128i low = _mm_packs_epi32(_mm_and_si128(_mm_loadu_si128(w), three),
                                        _mm_and_si128(_mm_loadu_si128(w + 1), three));
    const __m128i high = _mm_packs_epi32(_mm_and_si128(_mm_loadu_si128(w + 2), three),
                                         _mm_and_si128(_mm_loadu_si128(w + 3), three));
    // Per 32-bit lane: v0 + 4 v1, 16 v2 + 64 v3, ...
    const __m128i pairs_low = _mm_madd_epi16(low, weights);
    const __m128i pairs_high = _mm_madd_epi16(high, weights);
    // Lanes 0 and 2 of each: a whole byte.
    const __m128i bytes_low = _mm_add_epi32(pairs_low, _mm_srli_epi64(pairs_low, 32));
    const __m128i bytes_high = _mm_add_epi32(pairs_high, _mm_srli_epi64(pairs_high, 32));
    const std::uint32_t packed =
        static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes_low)) |
        static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(bytes_low, 8))) << 8 |
        static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes_high)) << 16 |
        static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(bytes_high, 8))) << 24;
    std::uint32_t m;
    std::memcpy(&m, &mask[b], 4);
    const std::uint32_t out = (packed & m) | (0xAAAAAAAAu & ~m);
    std::memcpy(bytes + b, &out, 4);
  }
#endif
  for (; 4 * b + 4 <= n; ++b) {
    const unsigned m = mask[b];
    if (m == 0)
      continue;
    const int* w = v + 4 * b;
    const unsigned packed = static_cast<unsigned>(w[0] & 3) |
                            static_cast<unsigned>(w[1] & 3) << 2 |
                            static_cast<unsigned>(w[2] & 3) << 4 |
                            static_cast<unsigned>(w[3] & 3) << 6;
    bytes[b] = static_cast<unsigned char>((packed & m) | (all_open & ~m));
  }
  for (std::size_t q = 4 * b; q < n; ++q) {
    const unsigned shift = 2 * (q % 4);
    if (!((mask[q / 4] >> shift) & 3))
      continue;
    unsigned char& byte = bytes[q / 4];
    byte = static_cast<unsigned char>((byte & ~(3u << shift)) |
                                      (static_cast<unsigned>(v[q] & 3) << shift));
  }
}

const unsigned char* b_automaton_decided::packed(std::size_t condition, long count) const
{
  if (count < 0 || static_cast<std::size_t>(count) != count_ || condition >= conditions_)
    return nullptr;
  const std::size_t per_block = per_block_;
  const std::size_t stride = stride_;
  const std::size_t block = condition / per_block;
  const unsigned char* bytes = block == 0 ? reinterpret_cast<const unsigned char*>(first_.data())
                                          : blocks_[block - 1].get();
  return bytes + (condition % per_block) * stride;
}

bool b_automaton_decided::values(std::size_t condition, long count, char* out) const
{
  const unsigned char* bytes = packed(condition, count);
  if (!bytes)
    return false;
  // Four positions at a time, through the table of the 256 bytes.
  static const auto spread = [] {
    std::array<std::array<char, 4>, 256> table{};
    for (unsigned b = 0; b < 256; ++b)
      for (unsigned k = 0; k < 4; ++k)
        table[b][k] = static_cast<char>((b >> (2 * k)) & 3);
    return table;
  }();
  std::size_t p = 0;
  for (; p + 4 <= count_; p += 4)
    std::memcpy(out + p, spread[bytes[p / 4]].data(), 4);
  for (; p < count_; ++p)
    out[p] = spread[bytes[p / 4]][p % 4];
  return true;
}

std::list<bdd> b_automaton::old_sensibilite_entrees(bdd state)
{
  std::list<bdd> conditions;
  std::string diagnostic;
  input_conditions(state, conditions, diagnostic);
  return conditions;
}

bool b_automaton::input_conditions(bdd state, std::list<bdd>& conditions,
                                   std::string& diagnostic)
{
  b_automaton_decided decided;
  return input_conditions(state, conditions, diagnostic, decided, false);
}

bool b_automaton::input_conditions(bdd state, std::list<bdd>& conditions,
                                   std::string& diagnostic, b_automaton_decided& decided)
{
  return input_conditions(state, conditions, diagnostic, decided, true);
}

bool b_automaton::input_conditions(bdd state, std::list<bdd>& conditions,
                                   std::string& diagnostic, b_automaton_decided& decided,
                                   bool keep)
{
  const std::size_t prefetch_distance = 16;
  const int prefetch_lines = 4;
  std::cerr << "call sensibilite_entrees()" << std::endl;
  bddpp_manager* m = manager_associe();

  // A copy that shares the automaton's manager: the copy inherits the
  // flag, so destroying it leaves the manager alone.
  const int saved_flag = wood->shared_manager;
  wood->shared_manager = 1;
  // The flag comes back and the copy goes however the call ends, memory
  // that runs out included.
  struct working_copy {
    Bddexpressionwood* original;
    int saved;
    Bddexpressionwood* copy = nullptr;
    ~working_copy()
    {
      original->shared_manager = saved;
      delete copy;
    }
  } held{wood, saved_flag};
  held.copy = new Bddexpressionwood(wood);
  Bddexpressionwood* work = held.copy;
  work->reduce_expressions(state);

  conditions.clear();
  diagnostic.clear();
  decided.clear();
  const std::size_t count = static_cast<std::size_t>(m->variables_number);
  const std::size_t decided_limit = std::size_t{16} << 20;
  if (work->global_tautology()) {
    conditions.push_back(m->Bdd_one());
  } else {
    growing_cube known(m);
    const auto steps = known.walk(work->latest_sort(), work->Exp_table(), [](long) { return false; });
    if (keep)
      known.plan(steps, count);
    // The conditions waiting to be walked. Only the texts of a run of
    // consecutive pushes, a few megabytes, wait with them (pushed_texts);
    // the others are made again when taken: a split may leave millions
    // waiting, and past a number in memory they wait in a file, while the
    // nodes that no condition holds any more are collected.
    waiting_conditions pending(m);
    node_collector collector(m);
    pending.push(m->Bdd_one());
    std::size_t pushes = 1;
    std::size_t pops = 0;
    pushed_texts texts;
    trace_batch batch;
    std::string text;
    std::string part_text;
    split_resume resume(steps.size(), resumable_order(m, steps) ? split_resume_limit : 0);
    split_resume::record from;
    std::vector<split_resume::word> open;
    std::vector<split_resume::word> listed;
    std::vector<split_resume::word> codes;
    std::vector<split_resume::word> parent_codes;
    std::vector<cube_level> levels;
    std::vector<cube_level> implicant_levels;
    std::vector<bdd> parts;
    known.place(steps);
    const cube_writer trace_cubes(m, ".", "!", "");
    while (!pending.empty()) {
      bdd condition;
      if (!pending.pop(condition)) {
        diagnostic = "ERROR: the input conditions waiting in the temporary file " +
                     pending.file_name() + " could not be read back\n";
        break;
      }
      collector.maybe_collect();
      // The conditions wait long, and their nodes leave the caches: the
      // node of one a few turns ahead, and those made just before it (a
      // part's upper levels are made one after the other, bottom up), are
      // asked for now, so that reading its levels then does not wait.
      if (const bdd_node* ahead = pending.node_ahead(prefetch_distance)) {
        const char* at = reinterpret_cast<const char*>(ahead);
        for (int line = 0; line < prefetch_lines; ++line)
          __builtin_prefetch(at - 64 * line);
      }
      const std::size_t pop = pops++;
      // The condition's literals, read once for its text, its resumed walk
      // and its parts.
      const bool cube = read_cube_levels(condition, levels);
      text.clear();
      if (!texts.take(pop, text)) {
        if (cube)
          trace_cubes.append(levels, text);
        else
          append_trace_text(m, condition, text);
      }
      batch.put("---> ");
      batch.put_number(pending.size());
      batch.put(": ");
      batch.put(text);
      batch.end_line();

      // `known` also holds the value of every equation decided so far, so
      // that equations reading locals, outputs or next states see them.
      // A part of a split whose record is held walks only what its parent
      // left open, and goes on past its own first open equation when its
      // own parts may get a record.
      bdd rest;
      Bddexpression* blocking = nullptr;
      const bool record = resume.room();
      bool resumed = false;
      if (resume.find(pop, from) && cube) {
        // The record's codes are copied: the ring may move when this
        // condition's own record joins it.
        parent_codes.assign(from.codes, from.codes + resume.code_words());
        known.resume(parent_codes.data(), parent_codes.size(), levels, listed);
        resumed = true;
        blocking = known.first_open(steps, listed.data(), listed.size(), rest,
                                    record ? &open : nullptr);
        if (known.contradicted()) {
          // Not met in an order that resumes; the plain walk says what it says.
          resumed = false;
          known.start(condition);
          blocking = known.first_open(steps, rest);
        }
      } else {
        known.start(condition);
        blocking = known.first_open(steps, rest, record ? &open : nullptr);
      }
      if (!blocking) {
        batch.put("Adding :");
        batch.put(text);
        batch.end_line();
        conditions.push_back(condition);
        if (keep && decided.size() + packed_bytes(count) > decided_limit) {
          keep = false;
          decided.clear();
        }
        if (keep)
          known.append_to(decided, count, cube && !known.on_steps(levels));
        continue;
      }
      batch.put("evaluation impossible pour: ");
      batch.debug(rest);
      batch.end_line();
      // The split must leave cubes: restricting by anything else would
      // merge the behaviours of its paths. So the implicant e = l1.l2...
      // is followed by !l1, l1.!l2, ... rather than by !e.
      const bdd implicant = m->Bdd_one_implicant(rest);
      // The parts of an implicant of one literal are the condition and the
      // literal, or its complement: their cubes are built on the
      // condition's levels and their texts are the condition's with the
      // literal put in.
      const bool one_literal =
          cube && read_cube_levels(implicant, implicant_levels) && implicant_levels.size() == 1;
      const long literal_position = one_literal ? implicant_levels[0].position : -1;
      const bool literal_positive = one_literal && implicant_levels[0].positive;
      parts.clear();
      if (one_literal) {
        for (bool positive : {literal_positive, !literal_positive}) {
          const bdd part = cube_with_literal(m, levels, literal_position, positive);
          parts.push_back(part.node() ? part
                                      : m->Bdd_and(condition, positive ? implicant
                                                                       : m->Bdd_not(implicant)));
        }
      } else {
        parts.push_back(conjunction(m, implicant, condition));
        bdd prefix = condition;
        const std::vector<bdd> literals = cube_literals(m, implicant);
        for (std::size_t k = 0; k < literals.size(); ++k) {
          parts.push_back(conjunction(m, prefix, m->Bdd_not(literals[k])));
          // The last prefix is the first part, made already.
          if (k + 1 < literals.size())
            prefix = conjunction(m, prefix, literals[k]);
        }
      }
      if (known.contradicted() || !split_progresses(m, condition, parts)) {
        // A causality loop: the equation can be decided under no part of
        // this condition. What is left is handed back undivided.
        diagnostic = undecided_text(m, *blocking, m->Bdd_and(condition, state));
        conditions.push_back(condition);
        bdd waiting;
        while (pending.pop(waiting))
          conditions.push_back(waiting);
        break;
      }
      if (record && !known.contradicted()) {
        // The parent's codes, where this condition decided what it left
        // open; or every step's, for a condition walked from the start.
        if (resumed) {
          codes = parent_codes;
          for (split_resume::word j : listed)
            split_resume::set_code(codes.data(), j, known.code(j));
        } else {
          codes.assign(resume.code_words(), 0);
          for (std::size_t j = 0; j < steps.size(); ++j)
            split_resume::set_code(codes.data(), j, known.code(j));
        }
        for (split_resume::word j : open)
          split_resume::set_code(codes.data(), j, 2);
        resume.push(pushes, parts.size(), codes.data());
      }
      bool first_part = true;
      for (const bdd& part : parts) {
        pending.push(part);
        batch.put("   empilement de ");
        const bool positive = first_part == literal_positive;
        first_part = false;
        part_text.clear();
        if (!one_literal ||
            !trace_cubes.append_with_literal(levels, text, literal_position, positive, part_text))
          append_trace_text(m, part, part_text);
        batch.put(part_text);
        texts.keep(pushes++, part_text, 0);
        batch.end_line();
      }
    }
  }

  // The condition that stopped a split and those still waiting completed
  // nothing.
  const std::vector<int> none;
  while (keep && decided.conditions() < conditions.size())
    decided.append(count, none, {}, true);
  return diagnostic.empty();
}

std::list<bdd> b_automaton::sensibilite_entrees(bdd state, long index)
{
  bddpp_manager* m = manager_associe();
  std::cerr << "call sensibilite_entrees()" << std::endl;
  std::cerr << "SENSIBILITE ENTREES pour ETAT:" << std::endl;
  trace_sop(m, state);
  std::cerr << std::endl;

  const std::list<long> order = wood->latest_sort();
  std::set<long> start;
  const std::set<long> dependencies = wood->up_dependances(index, 0, start);
  Bddexpression** table = wood->Exp_table();

  std::list<bdd> conditions;
  growing_cube known(m);
  const auto steps =
      known.walk(order, table, [&dependencies](long p) { return !dependencies.count(p); });
  std::deque<bdd> pending;
  pending.push_back(m->Bdd_one());
  while (!pending.empty()) {
    const bdd condition = pending.front();
    pending.pop_front();
    known.start(m->Bdd_and(condition, state));
    std::cerr << "---> " << pending.size() << ": ";
    trace_sop(m, condition);
    std::cerr << std::endl;

    bdd rest;
    Bddexpression* blocking = known.first_open(steps, rest);
    if (!blocking) {
      conditions.push_back(condition);
      continue;
    }
    std::cerr << "exp bloquante:" << *blocking << std::endl;
    std::cerr << "apres reduction: ";
    trace_sop(m, rest);
    std::cerr << std::endl;
    const bdd variable = m->Bdd_if(rest);
    const std::vector<bdd> parts{m->Bdd_and(variable, condition),
                                 m->Bdd_and(m->Bdd_not(variable), condition)};
    if (known.contradicted() || !split_progresses(m, condition, parts)) {
      // A causality loop: the condition is kept whole, with the reason.
      std::cerr << undecided_text(m, *blocking, m->Bdd_and(condition, state));
      conditions.push_back(condition);
      continue;
    }
    pending.insert(pending.end(), parts.begin(), parts.end());
  }
  std::cerr << "sensibilite terminee ..." << std::endl;
  return conditions;
}
