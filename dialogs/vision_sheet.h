// A rectangular drawing area inside a widget: every operation is clipped to
// the sheet's rectangle (when it has a positive width and height), draws in
// the colour it is given and removes the clip again. Besides lines,
// rectangles, circles and texts it draws the symbols of a diagram: dashed
// and broken lines, filled shapes with a black outline, and arrows.
// Operations must be called while the toolkit draws a widget. Circles are
// given by the top-left corner of their bounding square and their diameter.
#ifndef TREKGEN_DIALOGS_VISION_SHEET_H
#define TREKGEN_DIALOGS_VISION_SHEET_H

#include <string>

class OFL_vision_sheet {
 public:
  int x0 = 0;  // left edge
  int y0 = 0;  // top edge
  int x1 = 0;  // right edge (x0 plus the width)
  int y1 = 0;  // bottom edge (y0 plus the height)
  int colour = 56;  // kept with the sheet; the operations take their own colour

  OFL_vision_sheet() = default;
  void define(int x, int y, int w, int h, int colour);
  void resize(int x, int y, int w, int h);

  void ofl_line(int x1, int y1, int x2, int y2, int colour);
  void ofl_dash_line(int x1, int y1, int x2, int y2, int colour);
  // Zigzag from P1 to P2 through the points of broken_line_points.
  void ofl_break_line(int x1, int y1, int x2, int y2, int colour);
  void ofl_rect(int x, int y, int w, int h, unsigned int colour);
  void ofl_rectf(int x, int y, int w, int h, unsigned int colour);
  void ofl_circ(int x, int y, int d, unsigned int colour);
  void ofl_circf(int x, int y, int d, unsigned int colour);
  // Filled shapes with a black outline; they leave black current.
  void ofl_rectbound(int x, int y, int w, int h, unsigned int colour);
  void ofl_circbound(int x, int y, int d, unsigned int colour);
  // The filled sector of arrow_sector; leaves black current.
  void ofl_arrowbound(int x1, int y1, int x2, int y2, unsigned int colour);
  void ofl_drw_text(unsigned int align, int x, int y, int w, int h, unsigned int colour, int size,
                    int font, char* text);
  void ofl_drw_String(unsigned int align, int x, int y, int w, int h, unsigned int colour,
                      int size, int font, const std::string& text);
  // The line with a head of two strokes at (x2, y2), each `length` pixels
  // long and `angle` radians off the line (arrow_line_points).
  void ofl_drw_arrow_line(int x1, int y1, int x2, int y2, int length, double angle, int colour);

 private:
  bool clipped() const { return x1 > x0 && y1 > y0; }
  void begin(unsigned int colour);
  void end();
};

// The two corners of the zigzag from (x1, y1) to (x2, y2): (e, f) a quarter
// of the way, moved sideways by half the length, (a, b) three quarters of
// the way, moved to the other side; integer arithmetic truncated toward 0.
struct OFL_broken_line {
  int e, f, a, b;
};
OFL_broken_line broken_line_points(int x1, int y1, int x2, int y2);

// The ends (a, b) and (e, f) of the two head strokes of an arrow line.
struct OFL_arrow_head {
  int a, b, e, f;
};
OFL_arrow_head arrow_line_points(int x1, int y1, int x2, int y2, int length, double angle);

// The filled sector of an arrow: a wedge of 40 degrees whose apex is the tip
// (x2, y2) and which points back to (x1, y1). It is cut from the disk
// inscribed in the square of top-left corner (x, y) and side `side` (twice
// the arrow's length, so the disk is centred on the tip), from angle `from`
// to `to` in degrees.
struct OFL_arrow_sector {
  int side;
  double from, to;
  int x, y;
};
OFL_arrow_sector arrow_sector(int x1, int y1, int x2, int y2);

#endif
