// Sums of products as text: the path-listing strings, other target syntaxes,
// the fixed Esterel and VHDL writers and the debugging form.
#include "bdd/bddpp.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Four variables at positions 0..3. Listing writes sums with the keywords the parser also reads.
struct SopAbcd : ::testing::Test {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd b = m.New_var_last("b");
  bdd c = m.New_var_last("c");
  bdd d = m.New_var_last("d");
  bdd Not(const bdd& f) { return m.Bdd_not(f); }
  bdd And(const bdd& f, const bdd& g) { return m.Bdd_and(f, g); }
  // The strings of the test-path listing.
  std::string Listing(const bdd& f, int strategy) {
    return m.Print_sop_to_String(" or ", " and ", "not ", "", f, strategy);
  }
};

}  // namespace

TEST_F(SopAbcd, PathListingTexts) {
  bdd f = m.Bdd_or(And(a, Not(b)), c);
  // Strategy 1 gives two products, strategy 0 lists three disjoint paths, and strategy 2 puts c
  // first.
  EXPECT_EQ(Listing(f, 1), "a and not b or c");
  EXPECT_EQ(Listing(f, 0), "a and b and c or a and not b or not a and c");
  EXPECT_EQ(Listing(f, 2), "c or a and not b");
  // Constants and a single product print the same under every strategy, including the unlisted
  // values 3 and 9.
  for (int s : {0, 1, 2, 3, 9}) {
    SCOPED_TRACE(s);
    EXPECT_EQ(Listing(m.Bdd_zero(), s), "0");
    EXPECT_EQ(Listing(m.Bdd_one(), s), "1");
    EXPECT_EQ(Listing(And(Not(a), Not(c)), s), "not a and not c");
  }
  // The stream forms write the same text and no line end.
  std::ostringstream out;
  // Neither call writes a separator, so the two texts run together.
  m.Print_sop(" or ", " and ", "not ", "", out, f, 1);
  m.Print_product(" and ", "not ", "", out, And(d, Not(a)));
  EXPECT_EQ(out.str(), "a and not b or cnot a and d");
}

TEST_F(SopAbcd, OtherSyntaxes) {
  // The third and fourth strings wrap a negated name, here in "\\overline{" and "}".
  EXPECT_EQ(m.Print_sop_to_String(" + ", ".", "\\overline{", "}", And(Not(a), b), 1),
            "\\overline{a}.b");
  // The pref_suff forms wrap each variable name, so "m_" lands between the negation and the name.
  EXPECT_EQ(m.Print_product_to_String_pref_suff(" && ", "! ", "", And(a, Not(b)), "m_", ""),
            "m_a && ! m_b");
  EXPECT_EQ(m.Print_sop_to_String_pref_suff(" | ", "&", "~(", ")", m.Bdd_or(Not(a), d), "<", ">",
                                            1),
            "<d> | ~(<a>)");
  std::ostringstream out;
  // Zero writes "0" and the product of one writes "1".
  m.Print_sop_pref_suff(" | ", "&", "!", "", out, m.Bdd_zero(), "<", ">", 1);
  m.Print_product_pref_suff("&", "!", "", out, m.Bdd_one(), "<", ">");
  EXPECT_EQ(out.str(), "01");
  EXPECT_EQ(m.Print_product_to_String(" and ", "not ", "", m.Bdd_zero()), "0");
}

TEST_F(SopAbcd, LiteralsFollowTheOrderOfPositions) {
  // z is placed before position 0, so its literal is written first even though it is named last in
  // the And.
  bdd z = m.New_var_before(0, "z");  // created last, placed on top
  EXPECT_EQ(m.Print_product_to_String(" and ", "not ", "", And(c, And(Not(z), a))),
            "not z and a and c");
}

TEST_F(SopAbcd, FixedWriters) {
  bdd f = m.Bdd_or(And(a, Not(b)), c);
  // The VHDL writer brackets products only when there are several, and writes constants as quoted
  // bits.
  EXPECT_EQ(m.Print_sop_to_VHDL_String(f, 1), "(a and not b) or (c)");
  EXPECT_EQ(m.Print_sop_to_VHDL_String(And(a, Not(b)), 1), "a and not b");
  EXPECT_EQ(m.Print_sop_to_VHDL_String(m.Bdd_zero(), 1), "'0'");
  EXPECT_EQ(m.Print_sop_to_VHDL_String(m.Bdd_one(), 1), "'1'");
  EXPECT_EQ(m.Print_sop_to_ESTEREL_String(m.Bdd_zero(), 1), "not tick");
  EXPECT_EQ(m.Print_sop_to_ESTEREL_String(m.Bdd_one(), 1), "tick");
  EXPECT_EQ(m.Print_sop_to_ESTEREL_String(f, 1), "a and not b or c");
}

TEST_F(SopAbcd, DebugForm) {
  std::ostringstream out;
  // The debugging form uses " . ", "!" and " + ", and lists the three disjoint paths.
  Print_debug_bdd(out, m.Bdd_or(And(a, Not(b)), c));
  EXPECT_EQ(out.str(), "a . b . c + a . !b + !a . c");
  Print_debug_bdd(out, bdd());  // no manager to name the variables: nothing
  EXPECT_EQ(out.str(), "a . b . c + a . !b + !a . c");
}

TEST_F(SopAbcd, ProductOfANonCubeWritesOnePath) {
  // A function with more than one path still prints as one product, the path "not a and b", with a
  // warning on stderr.
  testing::internal::CaptureStderr();
  const std::string text = m.Print_product_to_String(" and ", "not ", "", m.Bdd_or(a, b));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(text, "not a and b");
  EXPECT_NE(err.find("not used with a cube"), std::string::npos);
}
