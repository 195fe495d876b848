/*
 * Tests the Stringpp text filters for LaTeX and RTF output and the path helpers. The path helpers
 * split a path into name and folder, drop an extension, build a relative folder path and read the
 * current folder. relative_directory_path writes a trace to stderr; most checks capture and
 * discard it, and two compare it exactly.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "utilities/Stringpp.h"

namespace {

TEST(Filters, LatexEscapesOnlyTheUnderscore) {
  // Other LaTeX special characters, backslash included, pass through untouched.
  EXPECT_EQ(latex_String_filter("a_b_c"), "a\\_b\\_c");
  EXPECT_EQ(latex_String_filter("50% & #$ {\\}"), "50% & #$ {\\}");
}

TEST(Filters, RtfEscapes) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Some multi-byte sequences, and "#" and "$", become \'hh escapes, while others become a plain
  // ASCII character, as in the fifth row. Braces and backslashes are kept as they are.
  const Case cases[] = {
      {"l'\xC3\xA9t\xC3\xA9", "l\\'91\\'e9t\\'e9"},
      {"\xC2\xABx\xC2\xBB", "\\'abx\\'bb"},
      {"#1 $2", "\\'231 \\'242"},
      {"{\\b}", "{\\b}"},
      {"a\xE2\x80\x99s \xE2\x80\x93 2\xC3\x97" "3", "a\\'27s - 2x3"},
      {"\xC3\x89\xC3\x88\xC3\x8A\xC3\x8B\xC3\x87", "\\'c9\\'c8\\'ca\\'cb\\'c7"},
      {"\xC3\xA8\xC3\xAA\xC3\xAB\xC3\xA7\xC3\xA0", "\\'e8\\'ea\\'eb\\'e7\\'e0"},
      {"\xC3\xB6\xC3\xB4\xC3\xAE\xC3\xAF", "\\'f6\\'f4\\'ee\\'ef"},
      {"\xC3\xBB", "\xC3\xBB"},  // letters outside the table stay in UTF-8
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(rtf_String_filter(c.text), c.expected);
  }
}

TEST(Paths, NamesFoldersAndExtensions) {
  struct Case {
    std::string (*f)(const std::string&);
    const char* text;
    const char* expected;
  };
  // Names are split only at "/", never at a backslash; a trailing slash gives an empty name. A
  // path without a folder gives "." and a root file gives "/". A leading dot counts as an
  // extension dot, so ".profile" becomes empty and "dir/.profile" keeps "dir/".
  const Case cases[] = {
      {extract_filename_name, "a/b/c.txt", "c.txt"},
      {extract_filename_name, "c.txt", "c.txt"},
      {extract_filename_name, "a/", ""},
      {extract_filename_name, "a\\b", "a\\b"},
      {extract_filename_path, "a/b/c.txt", "a/b"},
      {extract_filename_path, "c.txt", "."},
      {extract_filename_path, "/c.txt", "/"},
      {extract_filename_path, "a/", "a"},
      {supress_filename_extension, "file", "file"},
      {supress_filename_extension, "dir.d/file", "dir.d/file"},
      {supress_filename_extension, ".", ""},
      {supress_filename_extension, "..", "."},
      {supress_filename_extension, "file.", "file"},
      {supress_filename_extension, "dir/file.txt", "dir/file"},
      {supress_filename_extension, "archive.tar.gz", "archive.tar"},
      {supress_filename_extension, ".profile", ""},
      {supress_filename_extension, "dir/.profile", "dir/"},
      {supress_filename_extension, "a..b", "a..b"},
      {supress_filename_extension, "a.\\b", "a.\\b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.f(c.text), c.expected);
  }
}

TEST(Paths, RelativeDirectory) {
  struct Case {
    const char* path;
    const char* base;
    const char* expected;
  };
  // A relative path is returned unchanged, and a trailing slash on either side makes no
  // difference. Going from "/a/b/c" to "/a" climbs two levels.
  const Case cases[] = {
      {"/a/b/c", "/a/b", "c"},     {"/a", "/a/b/c", "../.."},   {"/a/x/y", "/a/b", "../x/y"},
      {"x/y", "/a/b", "x/y"},      {"/a/b", "/a/b", "."},       {"/a/b", "/a/b/c/", "../.."},
      {"/a/b/", "/a/b", "."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " from " + c.base);
    testing::internal::CaptureStderr();
    EXPECT_EQ(relative_directory_path(c.path, c.base), c.expected);
    testing::internal::GetCapturedStderr();
  }
  testing::internal::CaptureStderr();
  relative_directory_path("/a/b", "/a/b");
  // Equal paths print only the start and result lines. When a common prefix is removed and
  // something is left, an "intermediaire" line shows the remaining pair.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "demarrage /a/b|/a/b\n--> .\n");
  testing::internal::CaptureStderr();
  relative_directory_path("/a/x/y", "/a/b");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "demarrage /a/x/y|/a/b\nintermediaire: x/y|b\n--> ../x/y\n");
}

// Runs in a folder whose path is longer than 1024 characters.
TEST(Paths, CurrentDirectoryOfAnyLength) {
  std::string before = my_current_directory();
  ASSERT_FALSE(before.empty());
  char tmpl[] = "/tmp/trekgen_cwd_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  std::string deep = tmpl;
  const std::string part(100, 'd');
  ASSERT_EQ(chdir(tmpl), 0);
  // Fifteen levels of 100-character names plus the temporary prefix give more than 1500
  // characters.
  for (int i = 0; i < 15; ++i) {
    ASSERT_EQ(mkdir(part.c_str(), 0700), 0);
    ASSERT_EQ(chdir(part.c_str()), 0);
    deep += "/" + part;
  }
  std::string got = my_current_directory();
  testing::internal::CaptureStderr();
  // An empty base makes the path relative to the current folder, so the answer climbs all 15
  // levels.
  std::string rel = relative_directory_path(tmpl, "");
  testing::internal::GetCapturedStderr();
  // Cleanup happens before the expectations, so a failed check does not leave the deep folders
  // behind.
  for (int i = 0; i < 15; ++i) {
    ASSERT_EQ(chdir(".."), 0);
    rmdir(part.c_str());
  }
  ASSERT_EQ(chdir(before.c_str()), 0);
  rmdir(tmpl);
  EXPECT_GT(got.size(), 1500u);
  EXPECT_EQ(got, deep);
  std::string ups = "..";
  for (int i = 1; i < 15; ++i) ups += "/..";
  EXPECT_EQ(rel, ups);
}

}  // namespace
