// The X server that a run provides for the window tests. The tests take it
// one at a time, so it often has no client at all between two of them. A
// server that resets at that moment drops the connection of a test that
// opens its display during the reset, and that test then finds no display.
#include "tests/test_environment.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <thread>

TEST(TestXServer, KeepsItsStateWhenItsLastClientLeaves)
{
  // Only a run that provides the display vouches for how its server runs.
  if (!test_environment::required("display"))
    GTEST_SKIP() << "the run does not say it provides the display";
  const char* const name = "TREKGEN_TEST_SERVER_MARK";
  Display* first = XOpenDisplay(nullptr);
  if (!first)
    return test_environment::missing("display", "no display");
  const long stamp = getpid();
  XChangeProperty(first, DefaultRootWindow(first), XInternAtom(first, name, False), XA_INTEGER, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&stamp), 1);
  XCloseDisplay(first);  // this process was the server's only client
  // Lets the server see the connection go before the next one comes.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));

  Display* second = XOpenDisplay(nullptr);
  ASSERT_NE(second, nullptr) << "the X server refused a connection once its last client had left";
  const Atom mark = XInternAtom(second, name, True);
  long kept = 0;
  if (mark != None) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(second, DefaultRootWindow(second), mark, 0, 1, True, XA_INTEGER, &type, &format,
                           &items, &left, &data) == Success &&
        data) {
      if (type == XA_INTEGER && format == 32 && items == 1)
        kept = *reinterpret_cast<long*>(data);
      XFree(data);
    }
  }
  XCloseDisplay(second);
  EXPECT_EQ(kept, stamp) << "the X server reset when its last client left (start it with -noreset)";
}
