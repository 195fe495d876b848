// Searches, tokens, records, substitutions, trimming and the edit distance.
#include "utilities/Stringpp.h"
#include "utilities/Stringpp_scan.h"

#include <algorithm>
#include <iostream>
#include <vector>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Word characters of the whole-word search: ASCII letters, digits, "_" and
// the ISO-8859-1 accented letters that French names use.
bool is_word_char(char c) {
  switch (static_cast<unsigned char>(c)) {
    case 0x8C: case 0xE0: case 0xE2: case 0xE7: case 0xE8: case 0xE9: case 0xEA: case 0xF4:
      return true;
    default:
      return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || is_digit(c) || c == '_';
  }
}

// The text before the separator at p, the rest after it; no separator (npos):
// the whole text and an empty rest. The record is taken before the rest is
// written, so that a caller may pass one string as both text and rest.
std::string split_at(const std::string& text, std::size_t p, std::string& rest) {
  if (p == std::string::npos) {
    std::string record(text);
    rest.clear();
    return record;
  }
  std::string record = text.substr(0, p);
  rest = text.substr(p + 1);
  return record;
}

int position(std::size_t p) { return p == std::string::npos ? -1 : static_cast<int>(p); }

}  // namespace

// ---------------------------------------------------------------- search

bool contains(std::string text, std::string pattern) {
  return text.find(pattern) != std::string::npos;
}

int find(std::string text, std::string pattern) { return position(text.find(pattern)); }

int char_occurences(const std::string& text, char c) {
  return static_cast<int>(std::count(text.begin(), text.end(), c));
}

int find_token(const std::string& text, const std::string& token) {
  std::string copy(text);
  for (char& c : copy)
    if (!is_word_char(c)) c = ' ';
  // The blank put in front shifts the copy by one, and the match starts at
  // the blank before the token: the two cancel out.
  return position((" " + copy + " ").find(" " + token + " "));
}

bool contains_token(const std::string& text, const std::string& token) {
  return find_token(text, token) != -1;
}

// ---------------------------------------------------------- tokens, records

void scan_Stringtoken(const std::string& text, std::size_t from, char separator,
                      std::size_t& begin, std::size_t& end) {
  const std::size_t n = text.size();
  begin = end = n;
  if (from >= n) return;
  std::size_t i = text.find_first_not_of(separator, from);
  if (i == std::string::npos) {
    // Separators only: the token is one separator, the last of the text.
    begin = n - 1;
    return;
  }
  char c = text[i];
  std::size_t j = i + 1;
  if (c == '-') {
    while (j < n && (is_digit(text[j]) || text[j] == '.') && text[j] != separator) ++j;
  } else if (est_lc(c)) {
    while (j < n && est_lc(text[j]) && text[j] != separator) ++j;
  }
  begin = i;
  end = j;
}

std::string next_Stringtoken(std::string text, char separator, std::string* rest) {
  std::size_t begin, end;
  scan_Stringtoken(text, 0, separator, begin, end);
  if (rest) *rest = text.substr(end);
  return text.substr(begin, end - begin);
}

std::string next_record(const std::string& text, char separator, std::string& rest) {
  return split_at(text, text.find(separator), rest);
}

std::string next_record(const std::string& text, const char* separators, std::string& rest,
                        char& found) {
  std::size_t nsep = separators ? std::char_traits<char>::length(separators) : 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    for (std::size_t k = 0; k < nsep; ++k) {
      if (text[i] == separators[k]) {
        found = separators[k];
        return split_at(text, i, rest);
      }
    }
  }
  found = ' ';
  return split_at(text, std::string::npos, rest);
}

std::string last_record(const std::string& text, char separator, std::string& rest) {
  return split_at(text, text.rfind(separator), rest);
}

// ---------------------------------------------------------- substitutions

std::string substitute_char(const std::string& text, char c, const std::string& replacement) {
  std::string r;
  r.reserve(text.size());
  for (char x : text) {
    if (x == c) r += replacement;
    else r += x;
  }
  return r;
}

std::string substitute_char(const std::string& text, char c, char d) {
  std::string r(text);
  std::replace(r.begin(), r.end(), c, d);
  return r;
}

std::string substitute_string(const std::string& text, const std::string& pattern,
                              const std::string& replacement) {
  if (pattern.empty()) return text;
  std::string r;
  r.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, pattern.size(), pattern) == 0) {
      r += replacement;
      i += pattern.size();
    } else {
      r += text[i];
      ++i;
    }
  }
  return r;
}

std::string substitute_token(const std::string& text, const std::string& token,
                             const std::string& replacement) {
  if (token.empty()) return text;
  std::string r;
  std::size_t start = 0;
  for (;;) {
    std::size_t p = text.find(token, start);
    if (p == std::string::npos) {
      r.append(text, start, std::string::npos);
      return r;
    }
    r.append(text, start, p - start);
    std::size_t end = p + token.size();
    bool whole = (p == 0 || !est_lc(text[p - 1])) && (end >= text.size() || !est_lc(text[end]));
    r += whole ? replacement : token;
    start = end;
  }
}

std::string bdelete(const std::string& text) {
  if (text.size() < 3) return std::string();
  return text.substr(1, text.size() - 2);
}

std::string cancel_begin_end_spaces(const std::string& text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

std::string clever_substitute_space(const std::string& text, char c) {
  return substitute_char(cancel_begin_end_spaces(text), ' ', c);
}

int levenshtein(const std::string& a, const std::string& b) {
  const std::size_t limit = 998;
  if (a.size() > limit || b.size() > limit) {
    std::cerr << "chaines trop grandes!" << std::endl;
    return -1;
  }
  // Two rows of the usual table are enough.
  std::vector<int> prev(b.size() + 1), cur(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) prev[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    cur[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= b.size(); ++j) {
      int cost = a[i - 1] == b[j - 1] ? 0 : 1;
      cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + cost});
    }
    std::swap(prev, cur);
  }
  return prev[b.size()];
}
