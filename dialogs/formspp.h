// Modal dialogs that take standard strings: message, alert, yes/no question,
// text, integer and real inputs, and a window for long texts that can be
// saved to a file.
//
// Every call blocks until the user closes its window. Texts are shown
// literally: a '%' is never taken as a format directive.
//
// Where no display can be opened (a terminal without X, a batch job) the
// toolkit would end the process before anything is shown. There every
// dialog writes its text and a newline on the standard error stream and
// returns as if the user had closed it: the question answers No (0), the
// text input "", the numeric inputs the value passed in, and the long-text
// window returns at once.
#ifndef TREKGEN_DIALOGS_FORMSPP_H
#define TREKGEN_DIALOGS_FORMSPP_H

#include <string>

void fl_show_Smessages(const std::string& text);
void fl_show_Salert(const std::string& text);
// 0 for No, 1 for Yes; the int is not used.
int fl_show_Squestion(const std::string& text, int);
// The confirmed text, or "" when the window is cancelled.
std::string fl_show_Sinput(const std::string& prompt, const std::string& initial);
// The number the confirmed text begins with; the value passed in when the
// window is cancelled or the text does not begin with a number.
int fl_show_int(const char* prompt, int value);
double fl_show_double(const char* prompt, double value);
double fl_show_double(const std::string& prompt, double value);
// Lists the text one line per list line, in a window 6 * width + 10 pixels
// wide, until "Quit" is pressed or the window is closed; "save" writes the
// text unchanged into a file the user chooses.
void fl_show_Sbigmessages(const std::string& text, int width);

// True when the dialogs fall back to the standard error stream. The display
// is probed once, at the first dialog.
bool fl_dialogs_headless();
// Forces the text fallback even where a display exists (tests use it);
// false returns to what the probe finds.
void fl_dialogs_force_headless(bool on);

#endif
