// The viewer line markup on screen: line types, header layouts, display
// lines and paging.
#include "viewer/afficheur.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string prefix = "@f@S14 ";

std::vector<std::string> rows(int n, const std::string& text = "r")
{
  return std::vector<std::string>(static_cast<std::size_t>(n), text);
}

std::vector<int> widths_of(const OFD_afficheur_filtre_affichage& f)
{
  return std::vector<int>(f.widths, f.widths + 15);
}

std::vector<int> flags_of(const OFD_afficheur_filtre_affichage& f)
{
  return std::vector<int>(f.flags, f.flags + 15);
}

std::vector<int> padded(std::vector<int> v)
{
  v.resize(15, 0);
  return v;
}

}  // namespace

TEST(ViewerMarkup, LineTypesAreDecidedByTheFirstTwoCharacters)
{
  OFD_afficheur_filtre_affichage f(nullptr, 0);
  const std::pair<const char*, int> cases[] = {
      {"#T", 3}, {"#Tanything", 3}, {"#C 10 ", 1}, {"#P", 2}, {"#t", 0}, {"#c 10 ", 0},
      {"#", 0},  {"", 0},           {"T#", 0},     {"a#b", 0}, {"##", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(f.typeligne(c.first), c.second) << c.first;
}

TEST(ViewerMarkup, HeaderGivesWidthsAndFlags)
{
  struct Case {
    const char* header;
    std::vector<int> widths;
    std::vector<int> flags;
  };
  const Case cases[] = {
      {"#C 10 T20 5 ", {10, 20, 5}, {0, 1}},
      {"#C 10 T20 5", {10, 20}, {0, 1}},  // a number not ended by a space is dropped
      {"#P T3 0 4 T", {3, 4}, {1, 0, 1}},  // a pending 0 fills no column; a final T flags the next
      {"#C1x2 3 ", {12, 3}, {}},           // other characters are skipped
      // More than 15 widths: the rest is ignored, and so is a flag past the 15th.
      {"#C 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 T16 17 ", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {}},
      // Widths are capped: no int overflow, no field padded with gigabytes.
      {"#C 99999999999 500000000 3 ", {1000, 1000, 3}, {}},
  };
  for (const Case& c : cases) {
    OFD_afficheur_filtre_affichage f(nullptr, 0);
    EXPECT_EQ(f.visu_ligne(c.header), "") << c.header;
    EXPECT_EQ(widths_of(f), padded(c.widths)) << c.header;
    EXPECT_EQ(flags_of(f), padded(c.flags)) << c.header;
  }
}

TEST(ViewerMarkup, LayoutStartsEmptyAndAHeaderReplacesItWhole)
{
  OFD_afficheur_filtre_affichage f(nullptr, 0);
  EXPECT_EQ(widths_of(f), padded({}));
  EXPECT_EQ(f.visu_ligne("abc#def"), prefix);
  f.visu_ligne("#C T10 20 30 ");
  f.visu_ligne("#P 4 ");
  EXPECT_EQ(widths_of(f), padded({4}));
  EXPECT_EQ(flags_of(f), padded({}));
}

TEST(ViewerMarkup, DisplayLines)
{
  struct Case {
    const char* header;
    const char* line;
    std::string shown;
  };
  const Case cases[] = {
      {"#C 10 20 5 ", "#T", prefix + std::string(35, '-')},
      {"#C 10 20 5 ", "#Tignored", prefix + std::string(35, '-')},
      {"#C 4 3 ", "#", prefix + "    "},
      {"#C 4 3 ", "", prefix},
      {"#C 4 3 ", "ab#c", prefix + "ab  c"},
      {"#C 4 3 ", "abcdef#ghijk", prefix + "abcdghi"},  // cut, even when not last; last not padded
      {"#C 4 3 ", "a#b#c#d", prefix + "a   b  "},   // fields past the columns show nothing
      {"#C 4 3 ", "a#b#", prefix + "a   b  "},
      {"#C 4 3 ", "#x", prefix + "    x"},
      {"#C 4 3 ", "@b#@@", prefix + "@b  @@"},
      {"#C 2 ", "#Ab", prefix + "  "},  // '#' then a letter that is no type: a row
  };
  for (const Case& c : cases) {
    OFD_afficheur_filtre_affichage f(nullptr, 0);
    f.visu_ligne(c.header);
    EXPECT_EQ(f.visu_ligne(c.line), c.shown) << c.header << " | " << c.line;
  }
}

TEST(ViewerMarkup, RowsWithMoreThanFifteenFieldsStayWithinTheLayout)
{
  OFD_afficheur_filtre_affichage f(nullptr, 0);
  f.visu_ligne("#C 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 ");
  std::string row;
  for (int i = 0; i < 40; ++i)
    row += "xy#";
  EXPECT_EQ(f.visu_ligne(row), prefix + std::string(15, 'x'));
}

TEST(ViewerMarkup, PagesHoldSeventySevenCountedLines)
{
  struct Case {
    std::vector<std::string> lines;
    int last_page;
  };
  std::vector<std::string> with_header_after = rows(77);
  with_header_after.push_back("#C 3 ");
  std::vector<std::string> headers_not_counted = {"#C 3 "};
  for (int i = 0; i < 76; ++i)
    headers_not_counted.push_back(i % 2 ? "#T" : "row");
  headers_not_counted.push_back("#P 2 ");
  headers_not_counted.push_back("last");
  const Case cases[] = {
      {{}, 0},
      {rows(1), 0},
      {rows(77), 0},
      {rows(78), 1},
      {with_header_after, 1},
      {headers_not_counted, 0},
      {rows(77 * 3), 2},
      {rows(77 * 3 + 1), 3},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = c.lines;
    OFD_afficheur_filtre_affichage f(lines.data(), static_cast<int>(lines.size()));
    EXPECT_EQ(f.nb_pages(), c.last_page) << lines.size();
  }
  OFD_afficheur_filtre_affichage none(nullptr, -4);
  EXPECT_EQ(none.nb_pages(), 0);
}

TEST(ViewerMarkup, PageTextShowsHeadersAsEmptyLines)
{
  std::vector<std::string> lines = {"#C 3 2 ", "ab#cd", "#T", "#P 1 ", "xyz"};
  OFD_afficheur_filtre_affichage f(lines.data(), static_cast<int>(lines.size()));
  EXPECT_EQ(f.visu_page(0), "\n" + prefix + "ab cd\n" + prefix + "-----\n\n" + prefix + "x\n");
  EXPECT_EQ(f.page_text, f.visu_page(0));
  EXPECT_EQ(f.visu_page(3), "");
  EXPECT_EQ(f.visu_page(-1), "");
  EXPECT_EQ(f.page_text, "");
}

TEST(ViewerMarkup, PagesStartAfterTheSeventySeventhCountedLine)
{
  std::vector<std::string> lines = {"#C 4 "};
  for (int i = 0; i < 77; ++i)
    lines.push_back("p0");
  lines.push_back("#C 2 ");  // first line of page 1
  lines.push_back("p1row");
  for (int i = 0; i < 76; ++i)
    lines.push_back("#T");
  lines.push_back("p2");
  OFD_afficheur_filtre_affichage f(lines.data(), static_cast<int>(lines.size()));
  ASSERT_EQ(f.nb_pages(), 2);
  const std::string page1 = f.visu_page(1);
  EXPECT_EQ(page1.substr(0, 1 + prefix.size() + 3), "\n" + prefix + "p1\n");
  EXPECT_EQ(page1.size(), 1 + (prefix.size() + 3) + 76 * (prefix.size() + 3));
  EXPECT_EQ(f.visu_page(2), prefix + "p2\n");
}

// A page without a header of its own above its first rows shows them with
// the layout left by the page shown before, whichever that was.
TEST(ViewerMarkup, TopRowsUseTheLayoutOfThePageShownBefore)
{
  std::vector<std::string> lines = {"#C 2 "};
  for (int i = 0; i < 77; ++i)
    lines.push_back("abcdef");
  lines.push_back("abcdef");  // page 1, no header above it
  lines.push_back("#C 5 ");
  lines.push_back("abcdef");
  OFD_afficheur_filtre_affichage f(lines.data(), static_cast<int>(lines.size()));
  EXPECT_EQ(f.visu_page(0).substr(0, 1 + prefix.size() + 3), "\n" + prefix + "ab\n");
  EXPECT_EQ(f.visu_page(1), prefix + "ab\n\n" + prefix + "abcde\n");
  EXPECT_EQ(f.visu_page(1), prefix + "abcde\n\n" + prefix + "abcde\n");
}
