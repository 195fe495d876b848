// Binary tree handled through a cursor on a current node.
//
// A BTree object is only a cursor: it owns nothing. Nodes own their two
// subtrees; whoever owns a tree releases it by deleting its root node (with
// the cursor on the root) and then the tree object. Trees are built bottom-up:
// one-node trees linked as right or left sons. Misuse is reported on the error
// stream and leaves the tree as it was, except that linking a node that
// already has a father makes the link all the same (with a warning).
#ifndef TREKGEN_UTILITIES_BIN_TREE_H
#define TREKGEN_UTILITIES_BIN_TREE_H

#include <cstdlib>
#include <iostream>

template <typename T>
struct BTree_node {
  T item;
  BTree_node* right = nullptr;
  BTree_node* left = nullptr;
  BTree_node* father = nullptr;
  // Set when the son was linked while it already had a father: that father
  // owns it, this node only reaches it and never deletes it.
  bool right_borrowed = false;
  bool left_borrowed = false;

  BTree_node() : item() {}
  BTree_node(const BTree_node&) = delete;
  BTree_node& operator=(const BTree_node&) = delete;
  // Right subtree first, then left; the item goes last.
  ~BTree_node() {
    if (!right_borrowed) delete right;
    if (!left_borrowed) delete left;
  }
};

template <typename T>
class BTree {
 public:
  // The empty tree.
  BTree() = default;

  // A one-node tree; the item is default-constructed, then assigned.
  explicit BTree(const T& item) : current(new BTree_node<T>) { current->item = item; }

  // Copy of the item at the cursor; on an empty tree the process ends.
  T item_value() const {
    if (!current) {
      std::cerr << "in BTree<T>::item_value(): empty tree !" << std::endl;
      std::exit(1);
    }
    T copy;
    copy = current->item;
    return copy;
  }

  void right_soon() { move(current ? current->right : nullptr, "in BTree<T>::right_soon(): no right soon !"); }
  void left_soon() { move(current ? current->left : nullptr, "in BTree<T>::left_soon(): no left soon !"); }
  void father() { move(current ? current->father : nullptr, "in BTree<T>::father(): no father !"); }

  void link_right(BTree& other) {
    link(other, &BTree_node<T>::right, &BTree_node<T>::right_borrowed,
         "in BTree<T>::link_right(): empty tree !",
         "in BTree_node<T>::link_right():", "   right soon already exist !",
         "   futur right soon has already father !");
  }

  void link_left(BTree& other) {
    link(other, &BTree_node<T>::left, &BTree_node<T>::left_borrowed,
         "in BTree<T>::link_left(): empty tree !",
         "in BTree_node<T>::link_left():", "   left soon already exist !",
         "   futur left soon has already father !");
  }

  // The cursor; null for an empty tree.
  BTree_node<T>* current = nullptr;

 private:
  static void say(const char* line) { std::cerr << line << std::endl; }

  void move(BTree_node<T>* to, const char* message) {
    if (!to) say(message);
    else current = to;
  }

  void link(BTree& other, BTree_node<T>* BTree_node<T>::*son, bool BTree_node<T>::*borrowed,
            const char* empty_tree, const char* where, const char* already_son,
            const char* already_father) {
    if (!current) {
      say(empty_tree);
      return;
    }
    if (!other.current) {
      // The former son, if any, is let go, not deleted.
      current->*son = nullptr;
      current->*borrowed = false;
      return;
    }
    if (current->*son) {
      say(where);
      say(already_son);
      return;
    }
    current->*son = other.current;
    if (other.current->father) {
      // The link is made, but the node stays its first father's: it is
      // deleted once, with that father's tree.
      current->*borrowed = true;
      say(where);
      say(already_father);
      return;
    }
    other.current->father = current;
  }
};

#endif
