// Drawing functions with a colour argument, and the point-on-segment test.
#include "dialogs/drawing.h"

#include <FL/Enumerations.H>
#include <FL/fl_draw.H>

#include <cmath>

namespace {

// Colour index 56, the toolkit's black, used for outlines.
constexpr Fl_Color black = 56;

// Closed interval test that holds whichever order the ends come in, so a segment may be given in
// either direction.
bool between(double v, double a, double b)
{
  return (a <= v && v <= b) || (b <= v && v <= a);
}

}  // namespace

void fl_ovalf(int x, int y, int w, int h, unsigned int colour)
{
  fl_color(static_cast<Fl_Color>(colour));
  fl_pie(x, y, w, h, 0, 360);
}

// A negative colour is converted to unsigned and wraps before it reaches the toolkit.
void fl_ovalf(int x, int y, int w, int h, int colour)
{
  fl_ovalf(x, y, w, h, static_cast<unsigned int>(colour));
}

void fl_circf(int x, int y, int d, unsigned int colour)
{
  fl_color(static_cast<Fl_Color>(colour));
  fl_pie(x, y, d, d, 0, 360);
}

void fl_circf(int x, int y, int d, int colour)
{
  fl_circf(x, y, d, static_cast<unsigned int>(colour));
}

void fl_rectbound(int x, int y, int w, int h, int colour)
{
  fl_color(static_cast<Fl_Color>(colour));
  fl_rectf(x, y, w, h);
  fl_color(black);
  fl_rect(x, y, w, h);
}

// The arguments are only read and passed on by value; the colour goes back to int.
void fl_rectbound(int& x, int& y, int& w, int& h, unsigned int& colour)
{
  fl_rectbound(x, y, w, h, static_cast<int>(colour));
}

void fl_line(int x1, int y1, int x2, int y2, unsigned int colour)
{
  fl_color(static_cast<Fl_Color>(colour));
  fl_line(x1, y1, x2, y2);
}

void fl_line(int x1, int y1, int x2, int y2, unsigned int& colour)
{
  const unsigned int value = colour;
  fl_line(x1, y1, x2, y2, value);
}

int point_dans_segment(double x, double y, double x1, double y1, double x2, double y2,
                       double tolerance)
{
  const double epsilon = 1e-10;
  // Vertical, or both ends equal: only the y range and the horizontal gap count. Segment
  // (5,0)-(5,10), point (6,4), tolerance 2 gives 1.
  if (std::fabs(x1 - x2) <= epsilon)
    return between(y, y1, y2) && std::fabs(x - x1) < tolerance ? 1 : 0;
  if (std::fabs(y1 - y2) <= epsilon)
    return between(x, x1, x2) && std::fabs(y - y1) < tolerance ? 1 : 0;
  // The bounding box is checked first, so a point near the line's extension beyond either end is
  // refused.
  if (!between(x, x1, x2) || !between(y, y1, y2))
    return 0;
  const double length = std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
  if (length <= epsilon)
    return 0;
  // Cross product over the length. For (0,0)-(4,4) and point (2,3): |2·(−4) − 3·(−4)| = 4, and 4 /
  // 5.657 ≈ 0.71, so a tolerance of 1 gives 1.
  const double distance = std::fabs((x - x1) * (y1 - y2) - (y - y1) * (x1 - x2)) / length;
  return distance < tolerance ? 1 : 0;
}
