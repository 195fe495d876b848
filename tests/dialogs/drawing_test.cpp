// Drawing primitives and the drawing sheet: their geometry as pure
// functions, and their pixels drawn into an offscreen image.
#include <gtest/gtest.h>

#include "dialogs/drawing.h"
#include "dialogs/formspp.h"
#include "dialogs/vision_sheet.h"
#include "dialogs/widget_texts.h"
#include "tests/test_environment.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

TEST(PointOnSegment, BoundingBoxExactToleranceStrict)
{
  struct Case {
    double x, y, x1, y1, x2, y2, tolerance;
    int expected;
  };
  const Case cases[] = {
      {5, 0.5, 0, 0, 10, 0, 1, 1},      // horizontal
      {11, 0, 0, 0, 10, 0, 1, 0},
      {5, 1, 0, 0, 10, 0, 1, 0},        // exactly the tolerance
      {0.5, 5, 0, 0, 0, 10, 1, 1},      // vertical
      {0.5, 11, 0, 0, 0, 10, 1, 0},
      {5, 6, 0, 0, 10, 10, 1, 1},       // slanted: about 0.707 away
      {11, 11.2, 0, 0, 10, 10, 1, 0},   // near the extension, outside the box
      {5, 0.5, 0, 0, 10, 0.001, 1, 0},  // y outside the box from 0 to 0.001
      {3, 3, 3, 3, 3, 3, 1, 1},         // two equal points: vertical
      {3.5, 3, 3, 3, 3, 3, 1, 1},
      {3, 3.5, 3, 3, 3, 3, 1, 0},
      {10, 0, 10, 0, 0, 10, 0.5, 1},    // an end point of a slanted segment
  };
  for (const Case& c : cases)
    EXPECT_EQ(point_dans_segment(c.x, c.y, c.x1, c.y1, c.x2, c.y2, c.tolerance), c.expected)
        << c.x << "," << c.y << " on " << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
}

TEST(SheetGeometry, BrokenLineAndArrowPoints)
{
  const OFL_broken_line zig = broken_line_points(0, 0, 8, 0);
  EXPECT_EQ((std::vector<int>{zig.e, zig.f, zig.a, zig.b}), (std::vector<int>{2, 4, 6, -4}));
  const OFL_broken_line down = broken_line_points(1, 1, 1, 9);  // truncated toward zero
  EXPECT_EQ((std::vector<int>{down.e, down.f, down.a, down.b}), (std::vector<int>{-3, 3, 5, 7}));

  struct Case {
    int x1, y1, x2, y2, length;
    double angle;
    std::vector<int> abef;
  };
  const Case cases[] = {
      {0, 0, 10, 0, 5, 0.5, {6, -2, 6, 2}},      // to the right
      {10, 0, 0, 0, 5, 0.5, {4, -2, 4, 2}},      // to the left
      {0, 0, 0, 10, 5, 0.5, {-2, 6, 2, 6}},      // down
      {0, 10, 0, 0, 5, 0.5, {-2, 4, 2, 4}},      // up
      {0, 0, 10, 10, 10, 0.5, {1, 8, 8, 1}},     // slanted, x growing
      {10, 10, 0, 0, 10, 0.5, {9, 2, 2, 9}},     // slanted, x falling
  };
  for (const Case& c : cases) {
    const OFL_arrow_head h = arrow_line_points(c.x1, c.y1, c.x2, c.y2, c.length, c.angle);
    EXPECT_EQ((std::vector<int>{h.a, h.b, h.e, h.f}), c.abef) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
  const OFL_arrow_sector s = arrow_sector(0, 0, 3, 4);
  EXPECT_EQ(s.side, 10);
  EXPECT_EQ((std::vector<int>{s.x, s.y}), (std::vector<int>{-2, -1}));  // the disk centred on the tip
  EXPECT_FLOAT_EQ(static_cast<float>(s.from), 160.0f - 53.130102f);
  EXPECT_FLOAT_EQ(static_cast<float>(s.to), 200.0f - 53.130102f);
}

TEST(SheetGeometry, DefineAndResize)
{
  OFL_vision_sheet sheet;
  EXPECT_EQ((std::vector<int>{sheet.x0, sheet.y0, sheet.x1, sheet.y1, sheet.colour}),
            (std::vector<int>{0, 0, 0, 0, 56}));
  sheet.define(10, 20, 100, 50, 3);
  EXPECT_EQ((std::vector<int>{sheet.x0, sheet.y0, sheet.x1, sheet.y1, sheet.colour}),
            (std::vector<int>{10, 20, 110, 70, 3}));
  sheet.resize(1, 2, 3, 4);
  EXPECT_EQ((std::vector<int>{sheet.x0, sheet.y0, sheet.x1, sheet.y1, sheet.colour}),
            (std::vector<int>{1, 2, 4, 6, 3}));
}

namespace {

// Draws into a white offscreen image of 200 by 200 pixels and reads it back.
class Offscreen : public ::testing::Test {
 protected:
  void SetUp() override
  {
    fl_dialogs_force_headless(false);
    if (fl_dialogs_headless())
      return test_environment::missing("display", "no display");
    window_ = std::make_unique<Fl_Window>(size, size);
    window_->end();
    window_->show();
    Fl::check();
  }
  void TearDown() override { window_.reset(); }

  // Draws, then keeps the pixels and the colour left current.
  void draw(const std::function<void()>& drawing)
  {
    window_->make_current();
    Fl_Offscreen image = fl_create_offscreen(size, size);
    fl_begin_offscreen(image);
    fl_color(FL_WHITE);
    fl_rectf(0, 0, size, size);
    drawing();
    colour_after_ = fl_color();
    uchar* rgb = fl_read_image(nullptr, 0, 0, size, size);
    pixels_.assign(rgb, rgb + size * size * 3);
    delete[] rgb;
    fl_end_offscreen();
    fl_delete_offscreen(image);
  }

  bool white(int x, int y) const { return rgb(x, y) == std::vector<int>{255, 255, 255}; }
  std::vector<int> rgb(int x, int y) const
  {
    const std::size_t at = static_cast<std::size_t>((y * size + x) * 3);
    return {pixels_[at], pixels_[at + 1], pixels_[at + 2]};
  }
  std::vector<int> rgb_of(Fl_Color c) const
  {
    uchar r, g, b;
    Fl::get_color(c, r, g, b);
    return {r, g, b};
  }

  static constexpr int size = 200;
  std::unique_ptr<Fl_Window> window_;
  std::vector<uchar> pixels_;
  Fl_Color colour_after_ = 0;
};

}  // namespace

TEST_F(Offscreen, SheetClipsToItsRectangle)
{
  OFL_vision_sheet sheet;
  sheet.define(10, 20, 100, 50, 3);
  draw([&] { sheet.ofl_line(0, 0, 199, 199, 56); });
  EXPECT_TRUE(white(5, 5));
  EXPECT_FALSE(white(40, 40));
  EXPECT_FALSE(white(60, 60));
  EXPECT_TRUE(white(100, 100));

  OFL_vision_sheet unclipped;
  draw([&] { unclipped.ofl_line(0, 0, 199, 199, 56); });
  EXPECT_FALSE(white(5, 5));
  EXPECT_FALSE(white(100, 100));
}

TEST_F(Offscreen, FilledShapesAndTheColourTheyLeave)
{
  draw([] { fl_circf(10, 20, 8, 216u); });
  EXPECT_EQ(rgb(14, 24), rgb_of(216));
  EXPECT_TRUE(white(10, 20));
  EXPECT_EQ(colour_after_, 216u);

  draw([] { fl_rectbound(20, 20, 40, 30, 95); });
  EXPECT_EQ(rgb(40, 35), rgb_of(95));
  EXPECT_EQ(rgb(20, 35), rgb_of(56));
  EXPECT_EQ(colour_after_, 56u);

  int x = 20, y = 20, w = 40, h = 30;
  unsigned int c = 95;
  draw([&] { fl_rectbound(x, y, w, h, c); });
  EXPECT_EQ((std::vector<int>{x, y, w, h, static_cast<int>(c)}), (std::vector<int>{20, 20, 40, 30, 95}));
  EXPECT_EQ(rgb(40, 35), rgb_of(95));

  draw([] { fl_ovalf(50, 50, 40, 20, 88); });
  EXPECT_EQ(rgb(70, 60), rgb_of(88));
  EXPECT_TRUE(white(51, 51));

  draw([&] { fl_line(0, 100, 199, 100, 216u); });
  EXPECT_EQ(rgb(50, 100), rgb_of(216));
  // The reference form: with a variable both forms fit, so it is named.
  void (*by_reference)(int, int, int, int, unsigned int&) = fl_line;
  unsigned int yellow = 95;
  draw([&] { by_reference(0, 100, 199, 100, yellow); });
  EXPECT_EQ(rgb(50, 100), rgb_of(95));
  EXPECT_EQ(colour_after_, 95u);

  OFL_vision_sheet sheet;
  for (auto shape : std::vector<std::function<void()>>{
           [&] { sheet.ofl_rectbound(20, 20, 40, 30, 95); },
           [&] { sheet.ofl_circbound(20, 20, 40, 95); },
           [&] { sheet.ofl_arrowbound(20, 100, 40, 100, 95); },
       }) {
    draw(shape);
    EXPECT_EQ(colour_after_, 56u);
  }
  draw([&] { sheet.ofl_circbound(20, 20, 40, 95); });
  EXPECT_EQ(rgb(40, 40), rgb_of(95));
  draw([&] { sheet.ofl_break_line(20, 100, 180, 100, 56); });
  EXPECT_FALSE(white(100, 100));  // the middle stroke crosses the straight line's middle
  EXPECT_FALSE(white(60, 180));   // (E, F) = (60, 180)
}

// The wedge marks the tip: its apex is there and it widens back toward the
// tail, 20 degrees to each side of the arrow.
TEST_F(Offscreen, ArrowWedgeHasItsApexAtTheTip)
{
  OFL_vision_sheet sheet;
  draw([&] { sheet.ofl_arrowbound(40, 100, 140, 100, 95); });  // pointing right
  const std::vector<int> yellow = rgb_of(95);
  EXPECT_EQ(rgb(138, 100), yellow);
  for (int x = 142; x < size; ++x)
    EXPECT_TRUE(white(x, 100)) << x;
  EXPECT_TRUE(white(130, 106));  // 10 from the tip the wedge is about 7 wide
  EXPECT_EQ(rgb(60, 100), yellow);
  EXPECT_EQ(rgb(60, 125), yellow);  // 80 from the tip it is about 58 wide
  EXPECT_TRUE(white(60, 135));
  EXPECT_TRUE(white(30, 100));      // nothing past the tail

  draw([&] { sheet.ofl_arrowbound(40, 40, 120, 120, 95); });  // down and right
  EXPECT_EQ(rgb(118, 118), yellow);
  EXPECT_EQ(rgb(60, 60), yellow);
  EXPECT_TRUE(white(124, 124));
  EXPECT_TRUE(white(100, 60));
}

TEST_F(Offscreen, StringAndTextDrawTheSame)
{
  OFL_vision_sheet sheet;
  char text[] = "Sheet 1";
  draw([&] { sheet.ofl_drw_text(FL_ALIGN_CENTER, 0, 0, 200, 100, 56, 14, FL_HELVETICA, text); });
  const std::vector<uchar> from_text = pixels_;
  draw([&] { sheet.ofl_drw_String(FL_ALIGN_CENTER, 0, 0, 200, 100, 56, 14, FL_HELVETICA, "Sheet 1"); });
  EXPECT_EQ(pixels_, from_text);
  draw([&] { fl_drw_String(FL_ALIGN_CENTER, 0, 0, 200, 100, 56, 14, FL_HELVETICA, "Sheet 1"); });
  EXPECT_EQ(pixels_, from_text);
  EXPECT_NE(std::count(from_text.begin(), from_text.end(), 0), 0);
}
