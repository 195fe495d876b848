// Standard strings handed to toolkit widgets: input fields, forms texts,
// browser lines, labels, and texts drawn in a box.
//
// The widget arguments are not checked: a function that works on an input
// field or a browser must be given a widget of that class.
#ifndef TREKGEN_DIALOGS_WIDGET_TEXTS_H
#define TREKGEN_DIALOGS_WIDGET_TEXTS_H

#include <FL/Enumerations.H>

#include <string>

class Fl_Widget;
class Fl_Browser;

// Sets the value of an input field (an Fl_Input_), which keeps its own copy.
void fl_set_Sinput(Fl_Widget* input, const std::string& text);

// A new forms text widget in the open group, showing the label aligned left.
// The widget keeps its own copy of the label.
Fl_Widget* fl_add_Stext(Fl_Boxtype box, int x, int y, int w, int h, const std::string& label);

// Appends a line to a browser (an Fl_Browser).
void fl_add_browser_Sline(Fl_Widget* browser, const std::string& line);

// Replaces the text of line n (from 1) of a browser.
void fl_replace_browser_Sline(Fl_Widget* browser, int n, const std::string& line);

// Appends the line unless a line of the browser has exactly the same bytes;
// 1 when it was appended, 0 when an equal line exists.
int fl_add_browser_Sline_if_new(Fl_Browser* browser, const std::string& line);

// Sets the widget's label to its own copy of the label, cut to its first max
// characters when 0 <= max < the label's length.
void fl_set_object_Slabel(Fl_Widget* w, const std::string& label, int max);

// Draws the text in the box with the alignment, font, size and colour; to be
// called while the toolkit draws a widget.
void fl_drw_String(unsigned int align, int x, int y, int w, int h, unsigned int colour, int size,
                   int font, const std::string& text);

#endif
