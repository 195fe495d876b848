// The plain-text export: rows unchanged, headers and rules as dashes.
#include "viewer/afficheur.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

TEST(ViewerTextExport, RowsUnchangedHeadersAndRulesAsDashes)
{
  const std::string dashes(55, '-');
  // In the expected output "#C 3 T4 ", "#T" and "#P 9 " turn into dashes, while the lone "#", the
  // empty line and "#t lower" pass through unchanged.
  std::vector<std::string> lines = {"#C 3 T4 ", "a#b#c", "#T", "#", "", "#P 9 ", "x\\y(z)", "#t lower"};
  OFD_afficheur_filtre_texte f(lines.data(), static_cast<int>(lines.size()));
  std::ostringstream out;
  f.imprime(out);
  EXPECT_EQ(out.str(), dashes + "\n" + "a#b#c\n" + dashes + "\n#\n\n" + dashes + "\nx\\y(z)\n#t lower\n");
  EXPECT_EQ(f.typeligne("#T"), 3);
}

TEST(ViewerTextExport, NoPageBreaks)
{
  std::vector<std::string> lines(500, "row#of#text");
  OFD_afficheur_filtre_texte f(lines.data(), static_cast<int>(lines.size()));
  std::ostringstream out;
  f.imprime(out);
  std::string expected;
  for (int i = 0; i < 500; ++i)
    expected += "row#of#text\n";
  EXPECT_EQ(out.str(), expected);

  // A null array with a count of zero writes nothing at all.
  OFD_afficheur_filtre_texte empty(nullptr, 0);
  std::ostringstream nothing;
  empty.imprime(nothing);
  EXPECT_EQ(nothing.str(), "");
}
