// Each merge of a complete step against a reference written one position
// at a time, over the same arrays: every width up to past several wide
// blocks and a few large ones, every position taking every role (neither a
// left member, a left member the base settled, an open left member) with
// every value, then each position in turn made to fail the merge.
#include "automaton/step_merge.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace {

// One position as a step meets it.
struct position {
  int in;         // the array's value
  int settled;    // the base's
  int is_left;    // 1 at a left member
  int open_left;  // all ones at a left member the base left open
  int known;      // the packed value, 0..3
};

// Every position a step may merge: the known value is read only at an open
// left member, so elsewhere it takes any of its four codes.
std::vector<position> every_position()
{
  std::vector<position> all;
  for (int known = 0; known < 4; ++known) {
    for (int in = 0; in < 3; ++in)
      for (int settled = 0; settled < 3; ++settled)
        all.push_back({in, settled, 0, 0, known});
    for (int settled = 0; settled < 2; ++settled)
      all.push_back({2, settled, 1, 0, known});
  }
  for (int known = 0; known < 2; ++known)
    all.push_back({2, 2, 1, -1, known});
  return all;
}

// The merge's inputs, each array exactly as long as the merge may read.
struct merge_case {
  std::vector<int> in, settled, is_left, open_left;
  std::vector<unsigned char> packed;

  merge_case(std::size_t count, std::mt19937& random)
      : in(count), settled(count), is_left(count), open_left(count), packed((count + 3) / 4)
  {
    // The bits past the last position are noise the merge must not read.
    for (unsigned char& byte : packed)
      byte = static_cast<unsigned char>(random());
  }
  std::size_t size() const { return in.size(); }
  int known(std::size_t p) const { return packed[p / 4] >> (2 * (p % 4)) & 3; }
  void set(std::size_t p, const position& at)
  {
    in[p] = at.in;
    settled[p] = at.settled;
    is_left[p] = at.is_left;
    open_left[p] = at.open_left;
    const unsigned shift = 2 * (p % 4);
    packed[p / 4] = static_cast<unsigned char>((packed[p / 4] & ~(3u << shift)) |
                                               static_cast<unsigned>(at.known) << shift);
  }
  position at(std::size_t p) const
  {
    return {in[p], settled[p], is_left[p], open_left[p], known(p)};
  }
};

// What the merge is meant to give: the array's value where it has one,
// else the base's, and the known value at an open left member; false when
// the array gives a left member a value or an open left member's known
// value is not 0 or 1.
bool reference(const merge_case& c, std::vector<int>& out)
{
  bool holds = true;
  for (std::size_t p = 0; p < c.size(); ++p) {
    const int k = c.known(p);
    if (c.is_left[p] && c.in[p] != 2)
      holds = false;
    if (c.open_left[p] && k != 0 && k != 1)
      holds = false;
    out[p] = c.open_left[p] ? k : c.in[p] != 2 ? c.in[p] : c.settled[p];
  }
  return holds;
}

// The merge against the reference: the same answer, and the same values
// wherever it holds (the step reads nothing else from a merge that fails).
::testing::AssertionResult matches(step_merge merge, const merge_case& c,
                                   const std::string& where)
{
  std::vector<int> expected(c.size());
  std::vector<int> out(c.size(), -7);
  const bool holds = reference(c, expected);
  const bool merged = merge(c.size(), c.in.data(), c.settled.data(), c.is_left.data(),
                            c.open_left.data(), c.packed.data(), out.data());
  if (merged != holds)
    return ::testing::AssertionFailure()
           << where << ": the merge says " << merged << ", the reference " << holds;
  if (holds)
    for (std::size_t p = 0; p < c.size(); ++p)
      if (out[p] != expected[p])
        return ::testing::AssertionFailure() << where << ", position " << p << ": "
                                             << out[p] << " instead of " << expected[p];
  return ::testing::AssertionSuccess();
}

// The ways one position breaks a merge that held: the array gives a left
// member a value (settled or open, or a position made a left member), or an
// open left member's known value is 2 or 3.
std::vector<position> breakings(const position& at)
{
  std::vector<position> ways;
  for (int value = 0; value < 2; ++value) {
    position given = at;
    given.is_left = 1;
    given.in = value;
    ways.push_back(given);
    ways.push_back({2, 2, 1, -1, 2 + value});
  }
  return ways;
}

// Under a few hundred positions, every one is broken; above, those at both
// ends and a few between.
bool broken_at(std::size_t p, std::size_t count)
{
  return count <= 300 || p < 20 || p + 20 >= count || p % (count / 8) == 0;
}

void check_merge(step_merge merge)
{
  std::vector<std::size_t> widths;
  for (std::size_t count = 0; count <= 72; ++count)
    widths.push_back(count);
  for (std::size_t count : {255u, 256u, 257u, 1023u, 4101u, 65543u})
    widths.push_back(count);

  const std::vector<position> kinds = every_position();
  std::mt19937 random(29);
  for (std::size_t count : widths) {
    // Position p takes kind (p + round) in the first rounds, so that every
    // position meets every kind (at the widest, only a few rounds); the
    // last rounds draw them.
    const std::size_t rounds = count > 4096 ? 4 : kinds.size() + 16;
    for (std::size_t round = 0; round < rounds; ++round) {
      merge_case c(count, random);
      for (std::size_t p = 0; p < count; ++p)
        c.set(p, kinds[round < kinds.size() ? (p + round) % kinds.size()
                                            : random() % kinds.size()]);
      const std::string where =
          "width " + std::to_string(count) + ", round " + std::to_string(round);
      ASSERT_TRUE(matches(merge, c, where));
      if (round != 0 && round != kinds.size())
        continue;
      for (std::size_t p = 0; p < count; ++p) {
        if (!broken_at(p, count))
          continue;
        const position held = c.at(p);
        for (const position& way : breakings(held)) {
          c.set(p, way);
          ASSERT_TRUE(matches(merge, c, where + ", broken at " + std::to_string(p)));
        }
        c.set(p, held);
      }
    }
  }
}

TEST(StepMerge, PlainMergeMatchesTheReference)
{
  check_merge(step_merge_plain);
}

TEST(StepMerge, WideMergeMatchesTheReference)
{
  const step_merge wide = step_merge_wide();
  if (!wide)
    GTEST_SKIP() << "no wide merge on this processor: only the plain one was checked";
  check_merge(wide);
}

}  // namespace
