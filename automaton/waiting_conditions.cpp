#include "automaton/waiting_conditions.h"

#include "automaton/cube_literals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

namespace {

// A condition in the file: its literal count, then each literal as
// 2 position + 1 when positive; the count is -1 for the constant 0.
const std::int32_t zero_mark = -1;

std::uint64_t checksum(const std::vector<std::int32_t>& words)
{
  std::uint64_t sum = 0x9e3779b97f4a7c15u ^ words.size();
  for (const std::int32_t w : words) {
    sum ^= static_cast<std::uint32_t>(w);
    sum *= 0xff51afd7ed558ccdu;
    sum ^= sum >> 29;
  }
  return sum;
}

long system_write(int fd, const void* bytes, std::size_t count, long at)
{
  return static_cast<long>(::pwrite(fd, bytes, count, static_cast<off_t>(at)));
}

long system_read(int fd, void* bytes, std::size_t count, long at)
{
  return static_cast<long>(::pread(fd, bytes, count, static_cast<off_t>(at)));
}

// Moves `count` bytes at `at` through `call` (a write or a read), however
// many calls it takes: false when a call fails or moves nothing.
template <class Call, class Bytes>
bool move_all(const Call& call, int fd, Bytes* bytes, std::size_t count, long at)
{
  while (count > 0) {
    const long moved = call(fd, bytes, count, at);
    if (moved < 0 && errno == EINTR)
      continue;
    if (moved <= 0 || static_cast<std::size_t>(moved) > count)
      return false;
    bytes += moved;
    count -= static_cast<std::size_t>(moved);
    at += moved;
  }
  return true;
}

}  // namespace

waiting_conditions::waiting_conditions(bddpp_manager* manager, std::size_t held,
                                       std::size_t block)
    : m_(manager), held_(std::max<std::size_t>(held, 2 * std::max<std::size_t>(block, 1))),
      block_(std::max<std::size_t>(block, 1)), calls_{system_write, system_read}
{
}

waiting_conditions::~waiting_conditions()
{
  if (fd_ >= 0)
    ::close(fd_);
}

void waiting_conditions::push(const bdd& condition)
{
  ++count_;
  if (in_file_ == 0 && back_.empty() && front_.size() < held_) {
    front_.push_back(condition);
    return;
  }
  back_.push_back(condition);
  if (back_.size() >= 2 * block_ && !file_refused_)
    spill();
}

// In the folder TMPDIR names, or /tmp; the name goes as soon as the file is
// open, so that nothing is left behind however the process ends.
bool waiting_conditions::open_file()
{
  const char* folder = std::getenv("TMPDIR");
  std::string name = folder && *folder ? folder : "/tmp";
  if (name.back() != '/')
    name += '/';
  name += "trekgen-waiting-XXXXXX";
  fd_ = ::mkostemp(&name[0], O_CLOEXEC);
  if (fd_ < 0)
    return false;
  ::unlink(name.c_str());
  file_name_ = name;
  return true;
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
  if (fd_ < 0 && !open_file()) {
    file_refused_ = true;
    return false;
  }
  // The block counts only once every byte of it is written. A refusal
  // (ENOSPC, EFBIG, EIO) leaves what the file holds to be read back as it
  // is, and the rest waits in memory.
  const std::size_t length = words_.size() * sizeof(std::int32_t);
  if (!move_all(calls_.write, fd_, reinterpret_cast<const char*>(words_.data()), length,
                write_at_)) {
    file_refused_ = true;
    return false;
  }
  stored_.push_back({write_at_, words_.size(), checksum(words_)});
  write_at_ += static_cast<long>(length);
  back_.erase(back_.begin(), back_.begin() + static_cast<std::ptrdiff_t>(block_));
  in_file_ += block_;
  spilled_ += block_;
  return true;
}

bool waiting_conditions::refill()
{
  const stored_block block = stored_.front();
  words_.resize(block.words);
  if (!move_all(calls_.read, fd_, reinterpret_cast<char*>(words_.data()),
                block.words * sizeof(std::int32_t), block.at))
    return false;
  if (checksum(words_) != block.sum)
    return false;
  // The block holds exactly its conditions, each well formed.
  std::size_t w = 0;
  for (std::size_t k = 0; k < block_; ++k) {
    if (w >= words_.size())
      return false;
    const std::int32_t n = words_[w++];
    if (n == zero_mark) {
      front_.push_back(m_->Bdd_zero());
      continue;
    }
    if (n < 0 || n > m_->variables_number || static_cast<std::size_t>(n) > words_.size() - w)
      return false;
    const std::size_t first = w;
    w += static_cast<std::size_t>(n);
    for (std::size_t i = first; i < w; ++i)
      if (words_[i] < 0 || words_[i] / 2 >= m_->variables_number)
        return false;
    // Built from the bottom, each literal joins in one step.
    bdd cube = m_->Bdd_one();
    for (std::size_t i = w; i-- > first;) {
      const bdd variable = m_->Bdd_var_by_index(words_[i] / 2);
      cube = m_->Bdd_and(words_[i] % 2 ? variable : m_->Bdd_not(variable), cube);
    }
    front_.push_back(cube);
  }
  if (w != words_.size())
    return false;
  stored_.pop_front();
  in_file_ -= block_;
  if (stored_.empty()) {
    // Everything read back: the file is written from its start again.
    write_at_ = 0;
    released_ = 0;
    if (::ftruncate(fd_, 0) != 0) {
      // Its old bytes stay; no block points at them any more.
    }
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
  const long end = stored_.front().at / unit * unit;
  if (end > released_) {
    if (fallocate(fd_, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, released_,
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
        stored_.clear();
        in_file_ = 0;
        count_ = 0;
        file_refused_ = true;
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
  --count_;
  return true;
}
