// Drawing functions that take their colour as an argument, and a test that
// tells whether a point lies on a segment within a tolerance (for picking
// drawn lines with the mouse). The drawing functions must be called while
// the toolkit draws a widget; each leaves the toolkit's current colour at
// the last colour it set. Circles are given by the top-left corner of their
// bounding square and their diameter.
#ifndef TREKGEN_DIALOGS_DRAWING_H
#define TREKGEN_DIALOGS_DRAWING_H

// Filled ellipse inscribed in the box.
void fl_ovalf(int x, int y, int w, int h, unsigned int colour);
void fl_ovalf(int x, int y, int w, int h, int colour);
// Filled disk inscribed in the square x, y, d, d.
void fl_circf(int x, int y, int d, unsigned int colour);
void fl_circf(int x, int y, int d, int colour);
// Filled rectangle in the colour with a black outline; leaves black current.
// The reference form changes none of its arguments.
void fl_rectbound(int x, int y, int w, int h, int colour);
void fl_rectbound(int& x, int& y, int& w, int& h, unsigned int& colour);
// Line from (x1, y1) to (x2, y2) in the colour.
void fl_line(int x1, int y1, int x2, int y2, unsigned int colour);
void fl_line(int x1, int y1, int x2, int y2, unsigned int& colour);

// 1 when (x, y) lies on the segment from (x1, y1) to (x2, y2): within the
// segment's bounding box (exactly) and nearer to its line than the
// tolerance (strictly); else 0. A segment of two equal points counts as
// vertical.
int point_dans_segment(double x, double y, double x1, double y1, double x2, double y2,
                       double tolerance);

#endif
