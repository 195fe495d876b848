// Variables of a manager: construction and destruction, creation at the end
// or before/after a position, look-ups by creation number, position, name
// and function, and renaming.
#include "bdd/bddpp.h"

#include "bdd/bdd_cache.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

// Starts with room for 16 variables; Init_empty_kernel also makes the unique table, the constant
// node and the computed table, and sets the next global id to 2.
bddpp_manager::bddpp_manager() { Init_empty_kernel(16); }

// Frees every node first, then the five per-variable arrays that Init_empty_kernel or
// Grow_variable_arrays allocated.
bddpp_manager::~bddpp_manager() {
  Free_all_nodes();
  delete[] names;
  delete[] variable_nodes;
  delete[] positions;
  delete[] creation_numbers;
  delete[] associations;
}

// Doubles every per-variable array, for example from 16 to 32 places. Names are swapped over
// instead of copied. The new node, position and creation-number places past the old capacity start
// at zero or null.
void bddpp_manager::Grow_variable_arrays() {
  const long cap = capacity * 2;
  std::string* n = new std::string[cap];
  bdd_node** v = new bdd_node*[cap]();
  long* p = new long[cap]();
  long* c = new long[cap]();
  bdd_association* a = new bdd_association[cap];
  for (long i = 0; i < capacity; ++i) {
    n[i].swap(names[i]);
    v[i] = variable_nodes[i];
    p[i] = positions[i];
    c[i] = creation_numbers[i];
    a[i] = associations[i];
  }
  delete[] names;
  delete[] variable_nodes;
  delete[] positions;
  delete[] creation_numbers;
  delete[] associations;
  names = n;
  variable_nodes = v;
  positions = p;
  creation_numbers = c;
  associations = a;
  capacity = cap;
}

namespace {

// Wraps a node as a normal (+1) handle. When an error path hands over a null node, the handle has
// no node.
bdd Handle(bddpp_manager* m, bdd_node* x) { return bdd(m, 1, x); }

void Out_of_range(const char* what, const char* arg, long value) {
  std::cerr << "calling bddpp_manager::" << what << "() with " << arg << "= " << value
            << " :out of range!" << std::endl;
}

}  // namespace

// Common start of every creation: room for one more variable (made even for
// a known name), then the known variable, or the name and variable node of
// creation number n = variables number, which then grows by one; the caller
// places the new variable in the order.
bdd_node* bddpp_manager::Add_variable(const std::string& name) {
  if (variables_number == capacity) Grow_variable_arrays();
  auto known = name_map.find(name);
  // A known name returns its existing variable node and leaves variables_number unchanged; the
  // callers compare the count before and after to detect this.
  if (known != name_map.end()) return variable_nodes[known->second];
  const long n = variables_number;
  names[n] = name;
  name_map[name] = n;
  // The node is made with creation number n before the count grows, so its var id is the old
  // count.
  bdd_node* x = Make_variable_node(n);
  variables_number = n + 1;
  return x;
}

// The new variable goes to the bottom of the order: its position and its creation number are both
// n. With three variables, the fourth gets id 3 at position 3.
bdd_node* bddpp_manager::New_node_var_last(const std::string& name) {
  const long n = variables_number;
  bdd_node* x = Add_variable(name);
  if (n == variables_number) return x;  // a known name
  positions[n] = n;
  creation_numbers[n] = n;
  return x;
}

bdd bddpp_manager::New_var_last(const std::string& name) {
  return Handle(this, New_node_var_last(name));
}

// The range is checked before Add_variable, so a bad position adds no variable. Every variable at
// position p or below moves down one place. Example: order by id [2,0,1] and p = 1; the new id 3
// makes it [2,3,0,1], and ids 0 and 1 get positions 2 and 3.
bdd_node* bddpp_manager::New_node_var_before(long p, const std::string& name) {
  if (p < 0 || p >= variables_number) {
    std::cerr << "Error in new_node_var_before(): abnormal index ..." << std::endl;
    return nullptr;
  }
  const long n = variables_number;
  bdd_node* x = Add_variable(name);
  if (n == variables_number) return x;  // a known name
  for (long c = 0; c < n; ++c)
    if (positions[c] >= p) ++positions[c];
  positions[n] = p;
  for (long i = n; i > p; --i) creation_numbers[i] = creation_numbers[i - 1];
  creation_numbers[p] = n;
  return x;
}

bdd bddpp_manager::New_var_before(long p, const std::string& name) {
  return Handle(this, New_node_var_before(p, name));
}

// Uses the position of f's top variable. The constant gives -1 and a bad handle gives -3, so both
// take the error path.
bdd bddpp_manager::New_var_before(bdd f, const std::string& name) {
  return Handle(this, New_node_var_before(Bdd_if_index(f), name));
}

// The last position appends. Any lower position, including -1, inserts before p + 1. So
// New_var_after on the constant puts the new variable at the top, or last when the manager has
// none.
bdd_node* bddpp_manager::New_node_var_after(long p, const std::string& name) {
  if (p + 1 == variables_number) return New_node_var_last(name);
  if (p < variables_number) return New_node_var_before(p + 1, name);
  std::cerr << "Error in new_node_var_after(): abnormal id ..." << std::endl;
  return nullptr;
}

bdd bddpp_manager::New_var_after(long p, const std::string& name) {
  return Handle(this, New_node_var_after(p, name));
}

bdd bddpp_manager::New_var_after(bdd f, const std::string& name) {
  return Handle(this, New_node_var_after(Bdd_if_index(f), name));
}

bdd bddpp_manager::Bdd_var_by_id(long id) {
  if (id < 0 || id >= variables_number) {
    Out_of_range("Bdd_var_by_id", "id", id);
    return Bdd_zero();
  }
  return bdd(this, 1, variable_nodes[id]);
}

// Position -1 is the constant's position and gives constant 1. Any other out-of-range position
// gives the null handle, while Bdd_var_by_id gives constant 0.
bdd bddpp_manager::Bdd_var_by_index(long p) {
  if (p == -1) return Bdd_one();
  if (p < 0 || p >= variables_number) {
    Out_of_range("Bdd_var_by_index", "index", p);
    return bdd();
  }
  return bdd(this, 1, variable_nodes[creation_numbers[p]]);
}

// An unknown name gives constant 0 and prints no message.
bdd bddpp_manager::Bdd_var_by_name(const std::string& name) {
  auto known = name_map.find(name);
  if (known == name_map.end()) return Bdd_zero();
  return Bdd_var_by_id(known->second);
}

// Returns the creation number, -1 for the constant node, and -3 for a handle of another manager or
// one without a node.
long bddpp_manager::Bdd_if_id(const bdd& f) {
  if (f.manager_ref() != this || !f.node()) {
    std::cerr << "Error in bddpp_manager::Bdd_if_id(): bad Bdd manager or bdd not initialized!"
              << std::endl;
    return -3;
  }
  if (f.node()->var_id == -1) return -1;
  return f.node()->var_id;
}

long bddpp_manager::Id_var_by_bdd(const bdd& f) { return Bdd_if_id(f); }

long bddpp_manager::Bdd_if_index(const bdd& f) {
  if (f.manager_ref() != this || !f.node()) {
    std::cerr
        << "Error in bddpp_manager::Bdd_if_index(): bad Bdd manager or bdd not initialized!"
        << std::endl;
    return -3;
  }
  return Node_position(f.node());
}

long bddpp_manager::Index_var_by_bdd(const bdd& f) { return Bdd_if_index(f); }

// An unknown name gives -1, the same value Bdd_if_index gives for the constant.
long bddpp_manager::Index_var_by_name(const std::string& name) {
  auto known = name_map.find(name);
  return known == name_map.end() ? -1 : positions[known->second];
}

long bddpp_manager::Id_var_by_name(const std::string& name) {
  auto known = name_map.find(name);
  return known == name_map.end() ? -1 : known->second;
}

// Variables give their name and the constant gives "1" or "0" by link type. Anything else prints
// the handle and ends the process.
std::string bddpp_manager::Name_var_by_bdd(const bdd& f) {
  const long c = Bdd_if_id(f);
  if (c >= 0 && c < variables_number) return names[c];
  if (f.node() && f.node() == constant_node) return f.link_type() == 1 ? "1" : "0";
  std::cerr << "error in bddpp_manager::Name_var_by_bdd()" << std::endl
            << "bdd defined by: " << f << ", is not correct ..." << std::endl
            << "(typebdd = " << (f.node() ? f.node()->var_id : -3) << ")" << std::endl;
  std::exit(1);
}

// Goes through the position-to-creation-number array. An out-of-range position gives an empty
// name.
std::string bddpp_manager::Name_var_by_index(long p) {
  if (p < 0 || p >= variables_number) {
    Out_of_range("Name_var_by_index", "index", p);
    return "";
  }
  return names[creation_numbers[p]];
}

std::string bddpp_manager::Name_var_by_id(long id) {
  if (id < 0 || id >= variables_number) {
    Out_of_range("Name_var_by_id", "id", id);
    return "";
  }
  return names[id];
}

// The new name is checked against every name first, so a rename never makes two variables share a
// name. Only the first variable named old_name is renamed.
void bddpp_manager::Rename_var(const std::string& new_name, const std::string& old_name) {
  for (long c = 0; c < variables_number; ++c) {
    if (names[c] == new_name) {
      std::cerr << "in bdd_manager::Rename_var(): WARNING " << new_name << " ALREADY DEFINED !"
                << std::endl
                << "renaming process aborted ..." << std::endl;
      return;
    }
  }
  for (long c = 0; c < variables_number; ++c) {
    if (names[c] == old_name) {
      names[c] = new_name;
      return;
    }
  }
  std::cerr << "in bdd_manager::Rename_var(): WARNING " << old_name << " NOT FOUND !"
            << std::endl
            << "renaming process aborted ..." << std::endl;
}

void bddpp_manager::Change_name_by_index(long p, const std::string& name) {
  if (p < 0 || p >= variables_number) {
    Out_of_range("Change_name_by_index", "index", p);
    return;
  }
  names[creation_numbers[p]] = name;
}

void bddpp_manager::Change_name_by_id(long id, const std::string& name) {
  if (id < 0 || id >= variables_number) {
    Out_of_range("Change_name_by_id", "id", id);
    return;
  }
  names[id] = name;
}

// Replaces each c by d in every variable's name.
void bddpp_manager::Replace_char_in_all_names(char c, char d) {
  for (long i = 0; i < variables_number; ++i)
    if (!names[i].empty()) std::replace(names[i].begin(), names[i].end(), c, d);
}

// Prefixes "v", so "_a" becomes "v_a".
void bddpp_manager::No_begin_underscore_name() {
  for (long i = 0; i < variables_number; ++i)
    if (!names[i].empty() && names[i][0] == '_') names[i] = "v" + names[i];
}

// Sums the reserved capacities of the n strings, not their lengths.
long String_table_memory_size(std::string* table, int n) {
  long total = 0;
  for (int i = 0; i < n; ++i) total += static_cast<long>(table[i].capacity());
  return total;
}
