// Generic functions over std::list and std::set.
//
// Conventions kept by every caller: positions in a list count from 1, 0 means
// "no such element"; reading past the end yields a default-constructed value;
// all searches are linear walks (membership in a set included, which compares
// with the element's operator==). Arrays from array_convert are owned by the
// caller and released with delete[].
#ifndef TREKGEN_UTILITIES_LIST_SET_H
#define TREKGEN_UTILITIES_LIST_SET_H

#include <cstddef>
#include <iostream>
#include <list>
#include <set>

template <typename T>
std::ostream& operator<<(std::ostream& os, const std::list<T>& l);
template <typename T>
std::ostream& operator<<(std::ostream& os, const std::set<T>& s);

namespace list_set_detail {
// Keeps the value argument out of template deduction, so that a list of
// strings can be searched for a literal and a list of long for an int.
template <typename T>
struct same {
  using type = T;
};
}  // namespace list_set_detail

// Whether some element of the list equals the value.
template <typename T>
bool item_in(const std::list<T>& l, const typename list_set_detail::same<T>::type& value) {
  for (const T& e : l)
    if (e == value) return true;
  return false;
}

// 1 when the set holds an element equal to the value, else 0.
template <typename T>
int item_in(const std::set<T>& s, const typename list_set_detail::same<T>::type& value) {
  for (const T& e : s)
    if (e == value) return 1;
  return 0;
}

// Position (from 1) of the first element equal to the value, 0 when none.
template <typename T>
int item_where(const std::list<T>& l, const typename list_set_detail::same<T>::type& value) {
  int n = 0;
  for (const T& e : l) {
    ++n;
    if (e == value) return n;
  }
  return 0;
}

// Copy of the n-th element (from 1); a default value when there is none.
template <typename T>
T read_number(const std::list<T>& l, int n) {
  if (n < 1) return T();
  int i = 1;
  for (const T& e : l) {
    if (i == n) return e;
    ++i;
  }
  return T();
}

// The n-th element (from 1) becomes a copy of the value when it exists.
template <typename T>
void replace_number(std::list<T>& l, int n, const typename list_set_detail::same<T>::type& value) {
  if (n < 1) return;
  int i = 1;
  for (T& e : l) {
    if (i == n) {
      e = value;
      return;
    }
    ++i;
  }
}

// Copy of the first element; on an empty list a warning and a default value.
template <typename T>
T car(const std::list<T>& l) {
  if (l.empty()) {
    std::cerr << "Warning: abnormal use of car(const list<T> &)" << std::endl;
    return T();
  }
  return l.front();
}

// Copy of the list without its first element.
template <typename T>
std::list<T> cdr(const std::list<T>& l) {
  std::list<T> r(l);
  if (!r.empty()) r.pop_front();
  return r;
}

// Elements of a that are not in b.
template <typename T>
std::set<T> set_priv(const std::set<T>& a, const std::set<T>& b) {
  std::set<T> r;
  for (const T& e : a)
    if (b.find(e) == b.end()) r.insert(r.end(), e);
  return r;
}

// Elements of a that are also in b.
template <typename T>
std::set<T> set_inter(const std::set<T>& a, const std::set<T>& b) {
  std::set<T> r;
  for (const T& e : a)
    if (b.find(e) != b.end()) r.insert(r.end(), e);
  return r;
}

// Elements of a or b.
template <typename T>
std::set<T> set_union(const std::set<T>& a, const std::set<T>& b) {
  std::set<T> r(a);
  r.insert(b.begin(), b.end());
  return r;
}

namespace list_set_detail {

// New array of default-constructed elements, each then assigned from the
// container in its order.
template <typename T, typename Container>
T* fill_array(const Container& c) {
  T* a = new T[c.size()];
  std::size_t i = 0;
  for (const T& e : c) a[i++] = e;
  return a;
}
}  // namespace list_set_detail

// New array of the list's elements; nullptr for an empty list.
template <typename T>
T* array_convert(std::list<T>& l) {
  if (l.empty()) return nullptr;
  return list_set_detail::fill_array<T>(l);
}

// New array of the list's elements; an empty list gives a zero-length array,
// never nullptr (the caller still releases it with delete[]).
template <typename T>
T* array_convert(const std::list<T>& l) {
  const std::list<T> copy(l);
  return list_set_detail::fill_array<T>(copy);
}

// New array of the set's elements in ascending order; nullptr when empty.
template <typename T>
T* array_convert(const std::set<T>& s) {
  if (s.empty()) return nullptr;
  return list_set_detail::fill_array<T>(s);
}

// "(e1, e2, ...)", flushing after each element and after the ")".
template <typename T>
std::ostream& operator<<(std::ostream& os, const std::list<T>& l) {
  os << "(";
  bool first = true;
  for (const T& e : l) {
    if (!first) os << ", ";
    first = false;
    os << e;
    os.flush();
  }
  os << ")";
  os.flush();
  return os;
}

// "{e1,e2,...}" in ascending order, without flushing.
template <typename T>
std::ostream& operator<<(std::ostream& os, const std::set<T>& s) {
  os << "{";
  bool first = true;
  for (const T& e : s) {
    if (!first) os << ",";
    first = false;
    os << e;
  }
  os << "}";
  return os;
}

#endif
