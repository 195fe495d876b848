// The drawing sheet: clipped drawing operations and diagram symbols.
#include "dialogs/vision_sheet.h"
#include "utilities/Stringpp.h"

#include <FL/Enumerations.H>
#include <FL/fl_draw.H>

#include <cmath>

namespace {

// Colour index 56, the toolkit's black, used for the outlines of the bounded shapes.
constexpr Fl_Color black = 56;

}  // namespace

// Stores the rectangle through resize; the colour is kept but no drawing operation reads it.
void OFL_vision_sheet::define(int x, int y, int w, int h, int c)
{
  resize(x, y, w, h);
  colour = c;
}

// Keeps corners, not sizes: a width or height of 0 or less makes clipped() false, and drawing then
// goes unclipped.
void OFL_vision_sheet::resize(int x, int y, int w, int h)
{
  x0 = x;
  y0 = y;
  x1 = x + w;
  y1 = y + h;
}

// The clip is the sheet's own rectangle: the fields, never the operation's
// arguments of the same names.
void OFL_vision_sheet::begin(unsigned int c)
{
  if (clipped())
    fl_push_clip(x0, y0, this->x1 - x0, this->y1 - y0);
  fl_color(static_cast<Fl_Color>(c));
}

void OFL_vision_sheet::end()
{
  // The test is the same as in begin, and no operation changes the rectangle between begin and
  // end, so each push is popped exactly once.
  if (clipped())
    fl_pop_clip();
}

void OFL_vision_sheet::ofl_line(int xa, int ya, int xb, int yb, int c)
{
  begin(static_cast<unsigned int>(c));
  fl_line(xa, ya, xb, yb);
  end();
}

void OFL_vision_sheet::ofl_dash_line(int xa, int ya, int xb, int yb, int c)
{
  begin(static_cast<unsigned int>(c));
  // Style 1 is the toolkit's dash. Style 0, solid, is restored before end so that later drawing is
  // not dashed.
  fl_line_style(1, 0, nullptr);
  fl_line(xa, ya, xb, yb);
  fl_line_style(0, 0, nullptr);
  end();
}

// For (0,0)-(8,0): e = 8/4 = 2, f = 16/4 = 4, a = 24/4 = 6, b = −16/4 = −4. The zigzag runs (0,0),
// (2,4), (6,−4), (8,0).
OFL_broken_line broken_line_points(int x1, int y1, int x2, int y2)
{
  OFL_broken_line p;
  p.e = (x2 + 2 * (y1 - y2) + 3 * x1) / 4;
  p.f = (y2 + 2 * (x2 - x1) + 3 * y1) / 4;
  p.a = (x1 + 2 * (y2 - y1) + 3 * x2) / 4;
  p.b = (y1 + 2 * (x1 - x2) + 3 * y2) / 4;
  return p;
}

void OFL_vision_sheet::ofl_break_line(int xa, int ya, int xb, int yb, int c)
{
  const OFL_broken_line p = broken_line_points(xa, ya, xb, yb);
  begin(static_cast<unsigned int>(c));
  fl_line(xa, ya, p.e, p.f);
  fl_line(p.e, p.f, p.a, p.b);
  fl_line(p.a, p.b, xb, yb);
  end();
}

void OFL_vision_sheet::ofl_rect(int x, int y, int w, int h, unsigned int c)
{
  begin(c);
  fl_rect(x, y, w, h);
  end();
}

void OFL_vision_sheet::ofl_rectf(int x, int y, int w, int h, unsigned int c)
{
  begin(c);
  fl_rectf(x, y, w, h);
  end();
}

void OFL_vision_sheet::ofl_circ(int x, int y, int d, unsigned int c)
{
  begin(c);
  fl_arc(x, y, d, d, 0, 360);
  end();
}

void OFL_vision_sheet::ofl_circf(int x, int y, int d, unsigned int c)
{
  begin(c);
  fl_pie(x, y, d, d, 0, 360);
  end();
}

// The fill and the black outline share one clip push, so the outline is cut at the same edge as
// the fill.
void OFL_vision_sheet::ofl_rectbound(int x, int y, int w, int h, unsigned int c)
{
  begin(c);
  fl_rectf(x, y, w, h);
  fl_color(black);
  fl_rect(x, y, w, h);
  end();
}

void OFL_vision_sheet::ofl_circbound(int x, int y, int d, unsigned int c)
{
  begin(c);
  fl_pie(x, y, d, d, 0, 360);
  fl_color(black);
  fl_arc(x, y, d, d, 0, 360);
  end();
}

// For (0,0)-(10,0): side 20, corner (0,−10), degrees 0, sector 160..200, which points left toward
// the tail.
OFL_arrow_sector arrow_sector(int x1, int y1, int x2, int y2)
{
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  const double length = std::sqrt(dx * dx + dy * dy);
  OFL_arrow_sector s;
  s.side = static_cast<int>(2 * length);
  // The disk is centred on the tip, so the wedge's apex marks it and the
  // wedge reaches back along the arrow to its tail.
  s.x = x2 - s.side / 2;
  s.y = y2 - s.side / 2;
  // The angle is subtracted because screen y grows downward while the toolkit's angles turn
  // counter-clockwise. For (0,0)-(0,10) the sector is 70..110, which points up toward the tail.
  const float degrees = static_cast<float>(std::atan2(dy, dx) * 180.0 / std::acos(-1.0));
  s.from = 160 - degrees;
  s.to = 200 - degrees;
  return s;
}

void OFL_vision_sheet::ofl_arrowbound(int xa, int ya, int xb, int yb, unsigned int c)
{
  const OFL_arrow_sector s = arrow_sector(xa, ya, xb, yb);
  begin(c);
  fl_pie(s.x, s.y, s.side, s.side, s.from, s.to);
  fl_color(black);
  end();
}

void OFL_vision_sheet::ofl_drw_text(unsigned int align, int x, int y, int w, int h,
                                    unsigned int c, int size, int font, char* text)
{
  begin(c);
  fl_font(static_cast<Fl_Font>(font), static_cast<Fl_Fontsize>(size));
  fl_color(static_cast<Fl_Color>(c));
  // The final 1 lets '@' sequences in the text draw as symbols.
  fl_draw(text, x, y, w, h, static_cast<Fl_Align>(align), nullptr, 1);
  end();
}

void OFL_vision_sheet::ofl_drw_String(unsigned int align, int x, int y, int w, int h,
                                      unsigned int c, int size, int font,
                                      const std::string& text)
{
  // The copy exists because ofl_drw_text takes a non-const char*; it is freed once drawing is
  // done.
  char* copy = Stoa(text);
  ofl_drw_text(align, x, y, w, h, c, size, font, copy);
  delete[] copy;
}

// The factor k truncates toward 0. For (0,0)-(10,0), length 5 and angle 0.5: a = e = 10 − 4 = 6, b
// = −2, f = 2.
OFL_arrow_head arrow_line_points(int x1, int y1, int x2, int y2, int length, double angle)
{
  const double m = length;
  auto k = [m](double v) { return static_cast<int>(m * v); };
  OFL_arrow_head h{};
  // A vertical line has no slope; the head goes above the tip when the line runs down and below it
  // when the line runs up.
  if (x1 == x2) {
    h.a = x2 - k(std::sin(angle));
    h.e = x2 + k(std::sin(angle));
    h.b = h.f = y1 < y2 ? y2 - k(std::cos(angle)) : y2 + k(std::cos(angle));
  } else if (x1 < x2 && y1 == y2) {
    h.a = h.e = x2 - k(std::cos(angle));
    h.b = y2 - k(std::sin(angle));
    h.f = y2 + k(std::sin(angle));
  } else if (x1 < x2) {
    const double t = std::atan(static_cast<double>(y2 - y1) / (x2 - x1));
    h.a = x2 - k(std::cos(t - angle));
    h.b = y2 - k(std::sin(t - angle));
    h.e = x2 - k(std::cos(t + angle));
    h.f = y2 - k(std::sin(t + angle));
  } else if (y1 == y2) {
    h.a = h.e = x2 + k(std::cos(angle));
    h.b = y2 - k(std::sin(angle));
    h.f = y2 + k(std::sin(angle));
  } else {
    // Here x2 < x1, so atan's angle points from the tail away from the tip; adding the offsets
    // instead of subtracting them turns the strokes back along the line.
    const double t = std::atan(static_cast<double>(y2 - y1) / (x2 - x1));
    h.a = x2 + k(std::cos(t - angle));
    h.b = y2 + k(std::sin(t - angle));
    h.e = x2 + k(std::cos(t + angle));
    h.f = y2 + k(std::sin(t + angle));
  }
  return h;
}

void OFL_vision_sheet::ofl_drw_arrow_line(int xa, int ya, int xb, int yb, int length,
                                          double angle, int c)
{
  const OFL_arrow_head h = arrow_line_points(xa, ya, xb, yb, length, angle);
  begin(static_cast<unsigned int>(c));
  fl_line(h.a, h.b, xb, yb);
  fl_line(h.e, h.f, xb, yb);
  // The shaft is drawn last, over the head strokes.
  fl_line(xa, ya, xb, yb);
  end();
}
