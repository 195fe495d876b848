// Message, alert and yes/no question over the toolkit's standard dialogs.
// The text always goes through "%s" so that a '%' in it is shown as is.
#include "dialogs/formspp.h"
#include "dialogs/dialogs_fallback.h"
#include "utilities/Stringpp.h"

#include <FL/fl_ask.H>

void fl_show_Smessages(const std::string& text)
{
  if (dialogs_fallback(text))
    return;
  char* copy = Stoa(text);
  fl_message("%s", copy);
  delete[] copy;
}

void fl_show_Salert(const std::string& text)
{
  if (dialogs_fallback(text))
    return;
  char* copy = Stoa(text);
  fl_alert("%s", copy);
  delete[] copy;
}

int fl_show_Squestion(const std::string& text, int)
{
  if (dialogs_fallback(text))
    return 0;
  char* copy = Stoa(text);
  int answer = fl_choice("%s", fl_no, fl_yes, nullptr, copy);
  delete[] copy;
  return answer;
}
