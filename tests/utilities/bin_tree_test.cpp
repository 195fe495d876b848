/*
 * Tests a binary tree whose BTree objects act as cursors over shared BTree_node nodes: link_right
 * and link_left attach another tree's current node as a son, and father, right_soon and left_soon
 * move the cursor. The tests check that refused moves and links print a fixed message to the
 * standard error stream and change nothing. They also check that deleting a root node destroys its
 * subtree, and that a node linked under two fathers is destroyed once. The trees do not free their
 * nodes, so each test deletes the root node itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "utilities/bin_tree.h"

namespace {

// Records destruction order.
std::vector<int>* destroyed = nullptr;
// Each destruction of an object with a nonzero id is appended to `destroyed` when it is set.
// Copies keep the id, so temporaries record too, which is why the tests clear the order just
// before the deletes they check.
struct Tracked {
  int id = 0;
  Tracked() = default;
  explicit Tracked(int i) : id(i) {}
  Tracked(const Tracked&) = default;
  Tracked& operator=(const Tracked&) = default;
  ~Tracked() {
    if (destroyed && id) destroyed->push_back(id);
  }
};

// Takes a plain function pointer, which a lambda without captures converts to, and returns
// whatever the call wrote to the standard error stream.
std::string err_of(void (*f)(BTree<int>&), BTree<int>& t) {
  testing::internal::CaptureStderr();
  f(t);
  return testing::internal::GetCapturedStderr();
}

TEST(BTree, MovesOnASingleNodeAreRefused) {
  BTree<int> t(5);
  BTree_node<int>* root = t.current;
  EXPECT_EQ(err_of([](BTree<int>& x) { x.father(); }, t), "in BTree<T>::father(): no father !\n");
  EXPECT_EQ(err_of([](BTree<int>& x) { x.right_soon(); }, t),
            "in BTree<T>::right_soon(): no right soon !\n");
  EXPECT_EQ(err_of([](BTree<int>& x) { x.left_soon(); }, t),
            "in BTree<T>::left_soon(): no left soon !\n");
  // A refused move leaves the cursor on the same node with the same value.
  EXPECT_EQ(t.current, root);
  EXPECT_EQ(t.item_value(), 5);
  delete t.current;

  // A default-built tree has no node, and father reports the same message as on a lone node.
  BTree<int> empty;
  EXPECT_EQ(err_of([](BTree<int>& x) { x.father(); }, empty),
            "in BTree<T>::father(): no father !\n");
}

TEST(BTree, LinkAndWalk) {
  BTree<int> root(1), r(2), l(3);
  root.link_right(r);
  root.link_left(l);
  root.right_soon();
  EXPECT_EQ(root.item_value(), 2);
  root.father();
  EXPECT_EQ(root.item_value(), 1);
  root.left_soon();
  EXPECT_EQ(root.item_value(), 3);
  root.father();
  // Each BTree keeps its own cursor, so moving `root` down and back leaves `r` on the node it was
  // built with.
  EXPECT_EQ(r.item_value(), 2);  // the other cursor still points at its node
  delete root.current;
}

TEST(BTree, LinkingOverAnExistingSonChangesNothing) {
  BTree<int> root(1), a(2), b(3);
  root.link_right(a);
  testing::internal::CaptureStderr();
  root.link_right(b);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "in BTree_node<T>::link_right():\n   right soon already exist !\n");
  root.right_soon();
  EXPECT_EQ(root.item_value(), 2);
  root.father();
  root.link_left(b);
  testing::internal::CaptureStderr();
  // The check for an existing left son comes first, so only its message is printed, even though
  // `a` also has a father.
  root.link_left(a);  // a already has a father
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "in BTree_node<T>::link_left():\n   left soon already exist !\n");
  delete root.current;
}

TEST(BTree, LinkingAnEmptyTreeDetachesTheSon) {
  BTree<int> root(1), son(2), empty;
  // Linking an empty tree sets the son link to null. On a node without a right son this changes
  // nothing, and on a linked one it lets the son go.
  root.link_right(empty);
  EXPECT_EQ(root.current->right, nullptr);
  root.link_right(son);
  root.link_right(empty);
  EXPECT_EQ(root.current->right, nullptr);
  delete root.current;
  delete son.current;  // let go, not deleted with the root

  testing::internal::CaptureStderr();
  empty.link_right(root);
  empty.link_left(root);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "in BTree<T>::link_right(): empty tree !\nin BTree<T>::link_left(): empty tree !\n");
}

TEST(BTree, ANodeWithAFatherIsLinkedAllTheSameAndFreedOnce) {
  // The son link is made with a warning, the father link keeps naming the
  // first father, and only that father releases the node: both roots can
  // be deleted, in either order, without deleting it twice.
  for (bool first_goes_first : {true, false}) {
    SCOPED_TRACE(first_goes_first);
    std::vector<int> order;
    destroyed = &order;
    BTree<Tracked> first(Tracked(1)), second(Tracked(2)), son(Tracked(3));
    BTree_node<Tracked>* first_root = first.current;
    BTree_node<Tracked>* second_root = second.current;
    first.link_right(son);
    testing::internal::CaptureStderr();
    second.link_right(son);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "in BTree_node<T>::link_right():\n   futur right soon has already father !\n");
    testing::internal::CaptureStderr();
    second.link_left(son);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "in BTree_node<T>::link_left():\n   futur left soon has already father !\n");
    EXPECT_EQ(second_root->right, son.current);
    EXPECT_EQ(second_root->left, son.current);
    second.right_soon();
    EXPECT_EQ(second.item_value().id, 3);
    second.father();  // the father link still names the first father
    EXPECT_EQ(second.current, first_root);

    // This drops the records left by the Tracked temporaries of the constructor calls. In either
    // order `son` (3) is destroyed once, with its first father: deleting first_root gives 3 then
    // 1, and second_root alone gives 2.
    order.clear();
    if (first_goes_first) {
      delete first_root;
      delete second_root;
      EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));
    } else {
      delete second_root;
      delete first_root;
      EXPECT_EQ(order, (std::vector<int>{2, 3, 1}));
    }
    destroyed = nullptr;
  }
}

TEST(BTree, RootDeletionDestroysRightSubtreeFirst) {
  std::vector<int> order;
  destroyed = &order;
  {
    BTree<Tracked> root(Tracked(1)), r(Tracked(2)), l(Tracked(3));
    root.link_right(r);
    root.link_left(l);
    Tracked copy = root.item_value();
    EXPECT_EQ(copy.id, 1);
    order.clear();
    delete root.current;
    // Right subtree, then left subtree, then the node itself.
    EXPECT_EQ(order, (std::vector<int>{2, 3, 1}));
    order.clear();
  }
  destroyed = nullptr;
}

TEST(BTreeDeathTest, ReadingAnEmptyTreeEndsTheProcess) {
  BTree<int> empty;
  // The message is matched as a regular expression, so its parentheses are escaped.
  EXPECT_EXIT(empty.item_value(), testing::ExitedWithCode(1),
              "in BTree<T>::item_value\\(\\): empty tree !");
}

}  // namespace
