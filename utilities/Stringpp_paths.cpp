// Text filters for LaTeX and RTF, and file-path functions.
#include "utilities/Stringpp.h"

#include <iostream>

#include "utilities/platform.h"

// Only underscores are escaped.
std::string latex_String_filter(const std::string& text) {
  return substitute_string(text, "_", "\\_");
}

std::string rtf_String_filter(const std::string& text) {
  // Applied in this order: the apostrophe goes first so that the escapes
  // made afterwards are not escaped again.
  static const char* const table[][2] = {
      {"'", "\\'91"},
      {"\xE2\x80\x99", "\\'27"},
      {"\xC2\xAB", "\\'ab"},
      {"\xC2\xBB", "\\'bb"},
      {"\xE2\x80\x93", "-"},
      {"\xC3\x89", "\\'c9"},
      {"\xC3\x88", "\\'c8"},
      {"\xC3\x8A", "\\'ca"},
      {"\xC3\x8B", "\\'cb"},
      {"\xC3\x87", "\\'c7"},
      {"\xC3\xA9", "\\'e9"},
      {"\xC3\xA8", "\\'e8"},
      {"\xC3\xAA", "\\'ea"},
      {"\xC3\xAB", "\\'eb"},
      {"\xC3\xA7", "\\'e7"},
      {"\xC3\xA0", "\\'e0"},
      {"\xC3\xB6", "\\'f6"},
      {"\xC3\xB4", "\\'f4"},
      {"\xC3\xAE", "\\'ee"},
      {"\xC3\xAF", "\\'ef"},
      {"\xC3\x97", "x"},
      {"#", "\\'23"},
      {"$", "\\'24"},
  };
  std::string r(text);
  // Each row replaces all its matches in the whole text before the next row runs on the result, so
  // the text is scanned once per row.
  for (const auto& step : table) r = substitute_string(r, step[0], step[1]);
  return r;
}

// The part after the last "/", or the whole path when there is none; a trailing "/" gives the
// empty text.
std::string extract_filename_name(const std::string& path) {
  std::size_t p = path.rfind('/');
  return p == std::string::npos ? path : path.substr(p + 1);
}

// "a/b/c" gives "a/b", "name" gives "." and "/x" gives "/".
std::string extract_filename_path(const std::string& path) {
  std::size_t p = path.rfind('/');
  if (p == std::string::npos) return ".";
  if (p == 0) return "/";
  return path.substr(0, p);
}

std::string supress_filename_extension(const std::string& path) {
  std::size_t slash = path.rfind('/');
  std::size_t dot = path.rfind('.');
  // A dot before the last "/" belongs to a folder name: "d.x/f" is returned unchanged.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  if (dot + 1 == path.size()) return path.substr(0, dot);
  if (path[dot + 1] == '\\') return path;
  // Paths with a backslash after the dot, or with two dots in a row, keep their text; otherwise
  // "x.tar.gz" gives "x.tar".
  if (dot > 0 && path[dot - 1] == '.') return path;
  return path.substr(0, dot);
}

std::string my_current_directory() {
  // Backslashes become "/" so that the path functions, which split on "/", also work on the text
  // the platform returns.
  return substitute_char(trekgen::platform::current_directory(), '\\', '/');
}

std::string relative_directory_path(const std::string& path, const std::string& base_in) {
  // An empty base means the current directory.
  std::string base = base_in.empty() ? my_current_directory() : base_in;
  std::cerr << "demarrage " << path << "|" << base << std::endl;
  std::string result = ".";
  if (path != base) {
    std::string p = path, b = base;
    bool same_folder = false;
    // Leading components are removed from both texts while they are equal; next_record yields the
    // whole rest when no "/" is left.
    for (;;) {
      if (p.empty() && b.empty()) {
        same_folder = true;  // the texts differ only by a final "/"
        break;
      }
      std::string p_rest, b_rest;
      std::string rp = next_record(p, '/', p_rest);
      std::string rb = next_record(b, '/', b_rest);
      // At the first difference, p and b start at the differing components.
      if (rp != rb) break;
      p = p_rest;
      b = b_rest;
    }
    if (!same_folder) {
      std::cerr << "intermediaire: " << p << "|" << b << std::endl;
      std::string up;
      // One ".." per component left in the base: "d/e" gives "../..".
      if (!b.empty()) {
        up = "..";
        for (char c : b)
          if (c == '/') up += "/..";
      }
      // When nothing matched and the path is relative, it is returned as it is. Otherwise, for
      // path "/a/b/c", base "/a/d" gives "../b/c" and base "/a" gives "b/c"; path "/a" with base
      // "/a/b/c" gives "../..".
      if (p == path && (path.empty() || path[0] != '/')) result = path;
      else if (!p.empty()) result = b.empty() ? p : up + "/" + p;
      else result = up;
    }
  }
  std::cerr << "--> " << result << std::endl;
  return result;
}
