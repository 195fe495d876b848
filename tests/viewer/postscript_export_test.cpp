// The PostScript writer: its text, and what ghostscript makes of it.
#include "tests/consumer_tools.h"
#include "tests/viewer/print_fixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the PostScript writer on the lines and returns all it wrote; lines must stay alive because
// only their data pointer is passed.
std::string postscript(std::vector<std::string>& lines)
{
  OFD_afficheur_filtre_impression f(lines.data(), static_cast<int>(lines.size()));
  std::ostringstream out;
  f.imprime_postscript(out);
  return out.str();
}

// The header's page count and paper size are fixed text, whatever the document holds.
const std::string header =
    "%!PS-Adobe-2.0\n%%Creator: pagewright\n%%Title: tmp.ps\n%%Pages: 1\n%%PageOrder: Ascend\n"
    "%%BoundingBox: 0 0 612 792\n%%DocumentPaperSizes: a4\n%%EndComments\n"
    "a4\n/Times-Roman findfont\n7 scalefont\nsetfont\n";

int count_of(const std::string& text, const std::string& piece)
{
  int n = 0;
  // The search restarts one byte after each match, so overlapping matches are counted too.
  for (std::string::size_type at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++n;
  return n;
}

}  // namespace

TEST(ViewerPostScript, OnePageDocument)
{
  std::vector<std::string> lines = {"#C T5 5 ", "ab#Xcd", "#T", "q\\(r)#  ", "#P 3 ", "top"};
  // Here body lines start at 790 and step down 10: the rule sits at 780 and the next row at 770.
  // The rule spans 40 to 40 + 5 * 10 = 90. The input q\(r) loses its parentheses and has its
  // backslash doubled, the one-space field writes nothing, and "top" after the page header goes up
  // to 800.
  EXPECT_EQ(postscript(lines), header +
                                   "45 790 moveto (ab) show\n"
                                   "70 790 moveto (cd) show\n"
                                   "newpath 40 780 moveto 90 780 lineto stroke \n"
                                   "45 770 moveto (q\\\\r) show\n"
                                   "45 800 moveto (top) show\n"
                                   "showpage\n");
}

TEST(ViewerPostScript, SeventyEightLinesStillSayOnePageInTheHeader)
{
  std::vector<std::string> lines = {"#C T4 "};
  for (int i = 0; i < 78; ++i)
    lines.push_back("r");
  const std::string ps = postscript(lines);
  EXPECT_EQ(ps.substr(0, header.size()), header);
  // Two pages are written even though the header still says one.
  EXPECT_EQ(count_of(ps, "showpage\n"), 2);
  // At the page break the flagged column's rule is closed from 30 to 800, then the page marker and
  // the font setup are repeated before the first line of the new page.
  EXPECT_NE(ps.find("newpath 40 30 moveto 40 800 lineto stroke \nshowpage\n%%page : 1 1\na4\n"
                    "/Times-Roman findfont\n7 scalefont\nsetfont\n45 790 moveto (r) show\n"),
            std::string::npos);
  EXPECT_EQ(count_of(ps, "%%page : "), 1);
}

TEST(ViewerPostScript, GhostscriptReadsEveryPage)
{
  REQUIRE_CONSUMER("gs");
  consumer::Scratch dir;
  std::vector<std::string> lines = print_fixture::three_pages();
  dir.write("doc.ps", postscript(lines));
  // The txtwrite device writes one file per page, so a missing page4.txt shows that exactly three
  // pages were produced.
  const consumer::Result text =
      dir.run("gs -dSAFER -dBATCH -dNOPAUSE -q -sDEVICE=txtwrite -sOutputFile=page%d.txt doc.ps");
  ASSERT_EQ(text.status, 0) << text.output;
  const std::vector<std::vector<std::string>> expected = {
      {"Name", "Value", "Note", "C:\\dir\\", "after", "fx", "gy", "kept", "spaced", "row69"},
      {"page2top", "second", "newblock", "wide column"},
      {"page3", "third", "final", "row"},
  };
  for (std::size_t p = 0; p < expected.size(); ++p) {
    const std::string page = dir.read("page" + std::to_string(p + 1) + ".txt");
    for (const std::string& word : expected[p])
      EXPECT_NE(page.find(word), std::string::npos) << "page " << p + 1 << ": " << word << "\n" << page;
  }
  EXPECT_FALSE(dir.exists("page4.txt"));
  EXPECT_EQ(dir.read("page1.txt").find("page2top"), std::string::npos);

  const consumer::Result images =
      dir.run("gs -dSAFER -dBATCH -dNOPAUSE -q -sDEVICE=png16m -r20 -sOutputFile=page%d.png doc.ps");
  ASSERT_EQ(images.status, 0) << images.output;
  for (int p = 1; p <= 3; ++p)
    EXPECT_TRUE(dir.exists("page" + std::to_string(p) + ".png")) << p;
  EXPECT_FALSE(dir.exists("page4.png"));
}
