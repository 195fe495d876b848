// Shared by the dialog sources: the text fallback used without a display.
#ifndef TREKGEN_DIALOGS_DIALOGS_FALLBACK_H
#define TREKGEN_DIALOGS_DIALOGS_FALLBACK_H

#include <string>

// Without a display: writes the text and a newline on the standard error
// stream and returns true, so the caller returns its neutral result.
// With a display: writes nothing and returns false.
bool dialogs_fallback(const std::string& text);

#endif
