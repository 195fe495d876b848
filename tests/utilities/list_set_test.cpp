/*
 * Tests helpers over std::list and std::set: searching by value and by 1-based position, head and
 * tail, set difference, intersection and union, copying into arrays, and stream output.
 * Out-of-range positions and empty containers give value-initialized results or no change, and
 * only car warns on the standard error stream. The last tests pin the text and the flushes of the
 * output operators.
 */
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "utilities/list_set.h"

namespace {

TEST(ListSearch, MembershipAndPositions) {
  std::list<std::string> names{"a", "b", "a"};
  EXPECT_TRUE(item_in(names, "b"));
  EXPECT_FALSE(item_in(names, "c"));
  // Positions count from 1, a value found twice gives its first position, and 0 means absent.
  EXPECT_EQ(item_where(names, "a"), 1);  // the first of two equal elements
  EXPECT_EQ(item_where(names, "b"), 2);
  EXPECT_EQ(item_where(names, "c"), 0);
  EXPECT_EQ(item_where(std::list<int>{}, 3), 0);
  std::list<long> longs{4, 5};
  EXPECT_TRUE(item_in(longs, 5));

  std::list<std::list<int>> nested{{1}, {1, 2}, {}};
  EXPECT_EQ(item_where(nested, std::list<int>{1, 2}), 2);
  EXPECT_EQ(item_where(nested, std::list<int>{}), 3);
  EXPECT_EQ(item_where(nested, std::list<int>{2}), 0);

  std::set<int> s{1, 5, 9};
  EXPECT_EQ(item_in(s, 5), 1);
  EXPECT_EQ(item_in(s, 4), 0);
}

TEST(ListSearch, ReadAndReplaceByPosition) {
  std::list<int> l{10, 20, 30};
  EXPECT_EQ(read_number(l, 1), 10);
  EXPECT_EQ(read_number(l, 3), 30);
  // Any position outside 1 to the size, including 0 and negatives, reads a value-initialized
  // element.
  for (int n : {0, -3, 4}) EXPECT_EQ(read_number(l, n), 0) << n;
  std::list<std::set<int>> ls{{1}, {2, 3}};
  EXPECT_EQ(read_number(ls, 2), (std::set<int>{2, 3}));
  EXPECT_TRUE(read_number(ls, 3).empty());
  EXPECT_TRUE(read_number(ls, 0).empty());

  replace_number(l, 2, 99);
  EXPECT_EQ(l, (std::list<int>{10, 99, 30}));
  // Out-of-range positions are ignored without a message.
  replace_number(l, 0, 7);
  replace_number(l, 4, 7);
  replace_number(l, -1, 7);
  EXPECT_EQ(l, (std::list<int>{10, 99, 30}));
}

TEST(ListHeadTail, CarAndCdr) {
  const std::list<long> l{7, 8};
  EXPECT_EQ(car(l), 7);
  EXPECT_EQ(l, (std::list<long>{7, 8}));
  EXPECT_EQ(cdr(l), (std::list<long>{8}));
  EXPECT_TRUE(cdr(std::list<long>{1}).empty());
  EXPECT_TRUE(cdr(std::list<long>{}).empty());
  testing::internal::CaptureStderr();
  // An empty list gives 0 with a warning, while cdr of an empty list stays silent.
  EXPECT_EQ(car(std::list<long>{}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Warning: abnormal use of car(const list<T> &)\n");
}

TEST(SetOperations, DifferenceIntersectionUnion) {
  const std::set<long> a{1, 2, 3}, b{2, 4}, none;
  // set_priv keeps the elements of the first set that are not in the second.
  EXPECT_EQ(set_priv(a, b), (std::set<long>{1, 3}));
  EXPECT_TRUE(set_priv(a, a).empty());
  EXPECT_EQ(set_inter(a, b), (std::set<long>{2}));
  EXPECT_TRUE(set_inter(a, none).empty());
  EXPECT_EQ(set_union(a, b), (std::set<long>{1, 2, 3, 4}));
  EXPECT_EQ(set_union(a, none), a);
  const std::set<std::string> x{"p", "q"}, y{"q"};
  EXPECT_EQ(set_priv(x, y), (std::set<std::string>{"p"}));
}

TEST(ArrayConvert, NullOrZeroLengthForEmptyContainers) {
  std::list<std::string> empty_list;
  // An empty non-const list or set gives null. An empty const list gives a non-null array of no
  // elements, so the caller must still release it.
  EXPECT_EQ(array_convert(empty_list), nullptr);
  EXPECT_EQ(array_convert(std::set<std::string>{}), nullptr);
  const std::list<std::string> const_empty;
  std::unique_ptr<std::string[]> zero(array_convert(const_empty));
  EXPECT_NE(zero.get(), nullptr);
}

TEST(ArrayConvert, CopiesInContainerOrder) {
  std::list<std::string> l{"z", "a", "m"};
  // The arrays are owned by the caller; the tests hand them to unique_ptr of arrays, which
  // releases them with delete[].
  std::unique_ptr<std::string[]> a(array_convert(l));
  EXPECT_EQ(a[0], "z");
  EXPECT_EQ(a[2], "m");
  const std::list<std::string> cl{"x", "y"};
  std::unique_ptr<std::string[]> c(array_convert(cl));
  EXPECT_EQ(c[1], "y");
  std::unique_ptr<std::string[]> s(array_convert(std::set<std::string>{"z", "a"}));
  EXPECT_EQ(s[0], "a");
  EXPECT_EQ(s[1], "z");
  std::list<std::list<int>> ll{{1, 2}, {}};
  std::unique_ptr<std::list<int>[]> n(array_convert(ll));
  EXPECT_EQ(n[0], (std::list<int>{1, 2}));
  EXPECT_TRUE(n[1].empty());
}

TEST(StreamOutput, ListsAndSets) {
  std::ostringstream os;
  os << std::list<int>{1, 2, 3} << '|' << std::list<int>{} << '|'
     << std::list<std::list<int>>{{1, 2}, {}} << '|' << std::list<std::string>{"a", "b"} << '|'
     << std::set<long>{3, 1, 2} << '|' << std::set<int>{};
  // Lists separate elements with a comma and a space inside parentheses, and sets use a bare comma
  // inside braces.
  EXPECT_EQ(os.str(), "(1, 2, 3)|()|((1, 2), ())|(a, b)|{1,2,3}|{}");
}

// Counts the flushes of the stream that writes into it.
class FlushCounter : public std::stringbuf {
 public:
  int flushes = 0;

 protected:
  // Each flush of the ostream reaches the buffer as a sync, which this counts before doing the
  // usual work.
  int sync() override {
    ++flushes;
    return std::stringbuf::sync();
  }
};

TEST(StreamOutput, ListsFlushAfterEachElementAndSetsNever) {
  FlushCounter buf;
  std::ostream os(&buf);
  os << std::list<int>{1, 2, 3};
  // Three elements give four flushes and an empty list gives one: one after each element plus one
  // at the close.
  EXPECT_EQ(buf.flushes, 4);
  os << std::list<int>{};
  EXPECT_EQ(buf.flushes, 5);
  os << std::set<long>{1, 2, 3};
  EXPECT_EQ(buf.flushes, 5);
  EXPECT_EQ(buf.str(), "(1, 2, 3)(){1,2,3}");
}

}  // namespace
