// Variables by position (index), creation number (id) and name.
#include "bdd/bddpp.h"

#include <gtest/gtest.h>

namespace {

// The members are initialised in declaration order, so a, b and c are appended in turn and each
// one's position equals its creation number: 0, 1 and 2.
struct VariablesAbc : ::testing::Test {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd b = m.New_var_last("b");
  bdd c = m.New_var_last("c");
};

}  // namespace

// A fresh manager has no variables and room for 16. Unknown names give -1 for both index and id.
// Index -1 gives the one function, and an unknown name gives the zero function.
TEST(BddVariables, NewManager) {
  bddpp_manager m;
  EXPECT_EQ(m.variables_number, 0);
  EXPECT_EQ(m.capacity, 16);
  EXPECT_EQ(m.Index_var_by_name("x"), -1);
  EXPECT_EQ(m.Id_var_by_name("x"), -1);
  EXPECT_EQ(m.Bdd_var_by_index(-1), m.Bdd_one());
  EXPECT_EQ(m.Bdd_var_by_name("x"), m.Bdd_zero());
}

TEST_F(VariablesAbc, CreationAtTheEnd) {
  // The variable nodes take global ids 2, 3 and 4 in creation order, two more than their creation
  // numbers.
  EXPECT_EQ(a.node()->global_id, 2);
  EXPECT_EQ(b.node()->global_id, 3);
  EXPECT_EQ(c.node()->global_id, 4);
  for (long i = 0; i < 3; ++i) {
    EXPECT_EQ(m.positions[i], i);
    EXPECT_EQ(m.creation_numbers[i], i);
  }
  EXPECT_EQ(m.Bdd_var_by_id(1), b);
  EXPECT_EQ(m.Bdd_var_by_index(2), c);
  EXPECT_EQ(m.Bdd_var_by_name("a"), a);
  EXPECT_EQ(m.associations[1].node, b.node());
  EXPECT_EQ(m.associations[1].link, 1);
  // A known name gives the existing variable, wherever it was asked for.
  EXPECT_EQ(m.New_var_before(0L, "c"), c);
  EXPECT_EQ(m.New_var_after(0L, "b"), b);
  EXPECT_EQ(m.Bdd_total_size(), 5);
  EXPECT_EQ(m.variables_number, 3);
}

// Inserting d before index 0 gives it creation number 3 but position 0. Then a, b and c move down
// to positions 1 to 3 while their ids stay.
TEST_F(VariablesAbc, InsertionBeforeShiftsPositionsOnly) {
  bdd ab = m.Bdd_and(a, m.Bdd_not(c));
  bdd_node* node = ab.node();
  const std::int64_t key = node->signature();
  bdd d = m.New_var_before(0L, "d");
  EXPECT_EQ(m.Id_var_by_name("d"), 3);
  EXPECT_EQ(m.Index_var_by_name("d"), 0);
  EXPECT_EQ(m.Index_var_by_name("a"), 1);
  EXPECT_EQ(m.Id_var_by_name("a"), 0);
  EXPECT_EQ(m.Index_var_by_name("c"), 3);
  EXPECT_EQ(m.Name_var_by_index(0), "d");
  EXPECT_EQ(m.Name_var_by_id(0), "a");
  EXPECT_EQ(m.Bdd_var_by_index(1), a);
  EXPECT_EQ(m.Bdd_if_index(d), 0);
  EXPECT_EQ(m.Bdd_if_id(d), 3);
  // The existing node for a AND NOT c keeps its address and signature after the insertion, so
  // nodes do not depend on positions.
  EXPECT_EQ(ab.node(), node);
  EXPECT_EQ(node->signature(), key);
  EXPECT_TRUE(m.Bdd_is_correct(ab));
  // A function over the new top variable puts it on top although its id is the largest.
  bdd f = m.Bdd_and(c, d);
  EXPECT_EQ(f.node()->var_id, 3);
  EXPECT_EQ(m.Bdd_if_index(f), 0);
  EXPECT_EQ(m.Bdd_then(f), c);
  EXPECT_TRUE(m.Bdd_is_correct(f));
  // In the middle.
  bdd e = m.New_var_before(c, "e");
  EXPECT_EQ(m.Index_var_by_name("e"), 3);
  EXPECT_EQ(m.Index_var_by_name("c"), 4);
  EXPECT_EQ(m.Bdd_if_index(m.Bdd_and(c, e)), 3);
}

// Inserting after index 1 (b) gives index 2. After index 3, the last position once e exists, gives
// 4. After a constant, even on an empty manager, inserts at index 0.
TEST_F(VariablesAbc, InsertionAfter) {
  bdd e = m.New_var_after(1L, "e");
  EXPECT_EQ(m.Index_var_by_name("e"), 2);
  EXPECT_EQ(m.Index_var_by_name("c"), 3);
  bdd f = m.New_var_after(3L, "f");
  EXPECT_EQ(m.Index_var_by_name("f"), 4);
  bdd g = m.New_var_after(m.Bdd_one(), "g");
  EXPECT_EQ(m.Index_var_by_name("g"), 0);

  bddpp_manager empty;
  empty.New_var_after(empty.Bdd_zero(), "first");
  EXPECT_EQ(empty.Index_var_by_name("first"), 0);
}

// Index 3 equals variables_number, so both "before 3" and "after 3" are rejected, as is "before
// the one function". Each failure still returns a bdd bound to m with link type 1 and a null node,
// and adds no variable.
TEST_F(VariablesAbc, CreationErrors) {
  testing::internal::CaptureStderr();
  bdd x = m.New_var_before(m.Bdd_one(), "x");
  bdd y = m.New_var_before(3L, "y");
  bdd z = m.New_var_after(3L, "z");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error in new_node_var_before(): abnormal index ...\n"
            "Error in new_node_var_before(): abnormal index ...\n"
            "Error in new_node_var_after(): abnormal id ...\n");
  EXPECT_EQ(x.manager_ref(), &m);
  EXPECT_EQ(x.link_type(), 1);
  EXPECT_EQ(x.node(), nullptr);
  EXPECT_EQ(y.node(), nullptr);
  EXPECT_EQ(z.node(), nullptr);
  EXPECT_EQ(m.variables_number, 3);
}

// Sixteen variables fit the initial capacity; the 17th doubles it to 32 and the 33rd doubles it
// again to 64. v16, inserted at position 3, pushes v3 to position 4. Id 16 belongs to v16, whose
// global id is 18.
TEST(BddVariables, CapacityDoubles) {
  bddpp_manager m;
  for (int i = 0; i < 16; ++i) m.New_var_last("v" + std::to_string(i));
  EXPECT_EQ(m.capacity, 16);
  m.New_var_before(3L, "v16");
  EXPECT_EQ(m.capacity, 32);
  for (int i = 17; i < 33; ++i) m.New_var_last("v" + std::to_string(i));
  EXPECT_EQ(m.capacity, 64);
  EXPECT_EQ(m.Index_var_by_name("v16"), 3);
  EXPECT_EQ(m.Name_var_by_index(4), "v3");
  EXPECT_EQ(m.Name_var_by_id(32), "v32");
  EXPECT_EQ(m.Bdd_var_by_id(16).node()->global_id, 18);
}

// Out-of-range lookups each print one line. A bad id gives the zero function and a bad index a
// default bdd. A bdd from another manager, or an uninitialised one, gives -3. Constants give -1.
TEST_F(VariablesAbc, LookUpsOutOfRange) {
  bddpp_manager other;
  testing::internal::CaptureStderr();
  EXPECT_EQ(m.Bdd_var_by_id(3), m.Bdd_zero());
  EXPECT_EQ(m.Bdd_var_by_index(3), bdd());
  EXPECT_EQ(m.Bdd_var_by_index(-2), bdd());
  EXPECT_EQ(m.Bdd_if_id(other.Bdd_one()), -3);
  EXPECT_EQ(m.Bdd_if_index(bdd()), -3);
  EXPECT_EQ(m.Name_var_by_index(3), "");
  EXPECT_EQ(m.Name_var_by_id(-1), "");
  m.Change_name_by_index(7, "q");
  m.Change_name_by_id(3, "q");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "calling bddpp_manager::Bdd_var_by_id() with id= 3 :out of range!\n"
            "calling bddpp_manager::Bdd_var_by_index() with index= 3 :out of range!\n"
            "calling bddpp_manager::Bdd_var_by_index() with index= -2 :out of range!\n"
            "Error in bddpp_manager::Bdd_if_id(): bad Bdd manager or bdd not initialized!\n"
            "Error in bddpp_manager::Bdd_if_index(): bad Bdd manager or bdd not initialized!\n"
            "calling bddpp_manager::Name_var_by_index() with index= 3 :out of range!\n"
            "calling bddpp_manager::Name_var_by_id() with id= -1 :out of range!\n"
            "calling bddpp_manager::Change_name_by_index() with index= 7 :out of range!\n"
            "calling bddpp_manager::Change_name_by_id() with id= 3 :out of range!\n");
  EXPECT_EQ(m.Bdd_if_index(m.Bdd_one()), -1);
  EXPECT_EQ(m.Bdd_if_id(m.Bdd_zero()), -1);
}

// A function is named after its top variable and ignores negation, so b AND c gives "b". A bdd
// from another manager ends the process with code 1.
TEST_F(VariablesAbc, NamesOfFunctions) {
  EXPECT_EQ(m.Name_var_by_bdd(m.Bdd_one()), "1");
  EXPECT_EQ(m.Name_var_by_bdd(m.Bdd_zero()), "0");
  EXPECT_EQ(m.Name_var_by_bdd(a), "a");
  EXPECT_EQ(m.Name_var_by_bdd(m.Bdd_not(a)), "a");
  EXPECT_EQ(m.Name_var_by_bdd(m.Bdd_and(b, c)), "b");
  bddpp_manager other;
  bdd x = other.New_var_last("x");
  EXPECT_EXIT(m.Name_var_by_bdd(x), ::testing::ExitedWithCode(1),
              "error in bddpp_manager::Name_var_by_bdd\\(\\)\nbdd defined by: .*, is not correct "
              "...\n\\(typebdd = 0\\)");
}

// Rename_var takes the new name first: renaming to an existing name, or renaming a missing one,
// aborts with a warning.
TEST_F(VariablesAbc, Renaming) {
  testing::internal::CaptureStderr();
  m.Rename_var("b", "a");
  m.Rename_var("x", "q");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "in bdd_manager::Rename_var(): WARNING b ALREADY DEFINED !\n"
            "renaming process aborted ...\n"
            "in bdd_manager::Rename_var(): WARNING q NOT FOUND !\n"
            "renaming process aborted ...\n");
  m.Rename_var("x", "a");
  EXPECT_EQ(m.Name_var_by_id(0), "x");
  // The name map keeps the old name.
  EXPECT_EQ(m.Bdd_var_by_name("a"), a);
  EXPECT_EQ(m.Index_var_by_name("x"), -1);

  // After the replacement, only a name that starts with an underscore gets a leading "v": "_u"
  // becomes "v_u", while an empty name stays empty.
  m.Change_name_by_index(1, "_u");
  m.Change_name_by_id(2, "w.z");
  m.Replace_char_in_all_names('.', '_');
  EXPECT_EQ(m.Name_var_by_id(2), "w_z");
  m.Change_name_by_id(0, "");
  m.No_begin_underscore_name();
  EXPECT_EQ(m.Name_var_by_id(1), "v_u");
  EXPECT_EQ(m.Name_var_by_id(2), "w_z");
  EXPECT_EQ(m.Name_var_by_id(0), "");
}

TEST(BddVariables, StringTableMemorySize) {
  std::string names[2] = {"a", "bc"};
  // The size is 30 for the two strings of length 1 and 2, and 0 when the count is zero.
  EXPECT_EQ(String_table_memory_size(names, 2), 30);
  EXPECT_EQ(String_table_memory_size(names, 0), 0);
}
