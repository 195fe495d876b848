#include "automaton/waiting_conditions.h"

#include "automaton/cube_literals.h"

#include <algorithm>
#include <utility>

#if defined(__linux__)
#include <fcntl.h>
#endif

namespace {

// A condition in the file: its literal count, then each literal as
// 2 position + 1 when positive; the count is -1 for the constant 0.
const std::int32_t zero_mark = -1;

}  // namespace

waiting_conditions::waiting_conditions(bddpp_manager* manager, std::size_t held,
                                       std::size_t block)
    : m_(manager), held_(std::max<std::size_t>(held, 2 * std::max<std::size_t>(block, 1))),
      block_(std::max<std::size_t>(block, 1))
{
}

waiting_conditions::~waiting_conditions()
{
  if (file_)
    std::fclose(file_);
}

void waiting_conditions::push(const bdd& condition)
{
  if (in_file_ == 0 && back_.empty() && front_.size() < held_) {
    front_.push_back(condition);
    return;
  }
  back_.push_back(condition);
  if (back_.size() >= 2 * block_ && !file_refused_)
    spill();
}

bool waiting_conditions::spill()
{
  words_.clear();
  for (std::size_t k = 0; k < block_; ++k) {
    const bdd& c = back_[k];
    const std::size_t at = words_.size();
    words_.push_back(0);
    if (m_->Bdd_is_zero_tautologic(c)) {
      words_[at] = zero_mark;
      continue;
    }
    const bool cube = c.manager_ref() == m_ && for_each_cube_literal(c, [&](long p, bool positive) {
                        words_.push_back(static_cast<std::int32_t>(2 * p + (positive ? 1 : 0)));
                      });
    if (!cube) {
      // Not a cube: from now on everything waits in memory.
      file_refused_ = true;
      return false;
    }
    words_[at] = static_cast<std::int32_t>(words_.size() - at - 1);
  }
  if (!file_)
    file_ = std::tmpfile();
  const bool written = file_ && std::fseek(file_, write_at_, SEEK_SET) == 0 &&
                       std::fwrite(words_.data(), sizeof(std::int32_t), words_.size(), file_) ==
                           words_.size();
  if (!written) {
    // The file takes nothing more: what it holds is read back as it is,
    // the rest waits in memory.
    file_refused_ = true;
    return false;
  }
  write_at_ += static_cast<long>(words_.size() * sizeof(std::int32_t));
  back_.erase(back_.begin(), back_.begin() + static_cast<std::ptrdiff_t>(block_));
  in_file_ += block_;
  spilled_ += block_;
  return true;
}

bool waiting_conditions::refill()
{
  // A block is read back a word at a time from the buffer of the stream.
  if (std::fseek(file_, read_at_, SEEK_SET) != 0)
    return false;
  const std::size_t count = std::min(block_, in_file_);
  auto word = [&](std::int32_t& w) { return std::fread(&w, sizeof w, 1, file_) == 1; };
  for (std::size_t k = 0; k < count; ++k) {
    std::int32_t n = 0;
    if (!word(n))
      return false;
    if (n == zero_mark) {
      front_.push_back(m_->Bdd_zero());
      read_at_ += static_cast<long>(sizeof n);
      continue;
    }
    if (n < 0 || n > m_->variables_number)
      return false;
    words_.resize(static_cast<std::size_t>(n));
    for (std::int32_t& w : words_)
      if (!word(w) || w < 0 || w / 2 >= m_->variables_number)
        return false;
    // Built from the bottom, each literal joins in one step.
    bdd cube = m_->Bdd_one();
    for (auto w = words_.rbegin(); w != words_.rend(); ++w) {
      const bdd variable = m_->Bdd_var_by_index(*w / 2);
      cube = m_->Bdd_and(*w % 2 ? variable : m_->Bdd_not(variable), cube);
    }
    front_.push_back(cube);
    read_at_ += static_cast<long>((static_cast<std::size_t>(n) + 1) * sizeof n);
  }
  in_file_ -= count;
  if (in_file_ == 0) {
    // Everything read back: the file is written from its start again.
    read_at_ = 0;
    write_at_ = 0;
    released_ = 0;
  } else {
    release_read_part();
  }
  return true;
}

// A queue that never empties would keep every condition it ever spilled
// on the disk: the part already read back gives its blocks to the system,
// the offsets staying as they are. Where the system cannot, the file just
// keeps them.
void waiting_conditions::release_read_part()
{
#if defined(__linux__) && defined(FALLOC_FL_PUNCH_HOLE)
  const long unit = 1L << 20;
  const long end = read_at_ / unit * unit;
  if (end > released_) {
    if (fallocate(fileno(file_), FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, released_,
                  end - released_) == 0)
      released_ = end;
  }
#endif
}

bool waiting_conditions::pop(bdd& condition)
{
  if (front_.empty()) {
    if (in_file_ > 0) {
      if (!refill()) {
        front_.clear();
        back_.clear();
        in_file_ = 0;
        return false;
      }
    } else {
      std::swap(front_, back_);
    }
  }
  if (front_.empty())
    return false;
  condition = std::move(front_.front());
  front_.pop_front();
  return true;
}
