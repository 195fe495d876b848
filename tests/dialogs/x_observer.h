// A second connection to the X server, which sees what a user sees: what
// the program's own connection still keeps in its output buffer has not
// reached the screen, and reading through that connection would send it.
#ifndef TREKGEN_TESTS_DIALOGS_X_OBSERVER_H
#define TREKGEN_TESTS_DIALOGS_X_OBSERVER_H

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>
#include <vector>

class XObserver {
 public:
  XObserver() : display_(XOpenDisplay(nullptr)) {}
  ~XObserver()
  {
    if (display_)
      XCloseDisplay(display_);
  }
  XObserver(const XObserver&) = delete;
  XObserver& operator=(const XObserver&) = delete;

  bool open() const { return display_ != nullptr; }

  // The window's pixels as the server holds them, RGB row by row; empty
  // when the window cannot be read (not mapped, or gone).
  std::vector<int> image(Window xid, int w, int h)
  {
    std::vector<int> rgb;
    Trap trap(display_);
    XImage* img = XGetImage(display_, xid, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes,
                            ZPixmap);
    if (!img)
      return rgb;
    rgb.reserve(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const unsigned long p = XGetPixel(img, x, y);
        for (unsigned long mask : {img->red_mask, img->green_mask, img->blue_mask})
          rgb.push_back(channel(p, mask));
      }
    XDestroyImage(img);
    return rgb;
  }

  // Whether the window exists and is mapped on a mapped parent.
  bool viewable(Window xid)
  {
    Trap trap(display_);
    XWindowAttributes attributes;
    const Status ok = XGetWindowAttributes(display_, xid, &attributes);
    XSync(display_, False);
    return ok && !trap.failed() && attributes.map_state == IsViewable;
  }

  // Asks again until the window is no longer viewable, within a bound.
  bool gone_within(Window xid, std::chrono::milliseconds bound)
  {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (viewable(xid)) {
      if (std::chrono::steady_clock::now() > deadline)
        return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

 private:
  // Catches the errors of requests about windows that went away, instead of
  // letting Xlib end the process.
  class Trap {
   public:
    explicit Trap(Display* d) : display_(d), previous_(XSetErrorHandler(record)) { failed_ = false; }
    ~Trap()
    {
      XSync(display_, False);
      XSetErrorHandler(previous_);
    }
    bool failed() const { return failed_; }

   private:
    static int record(Display*, XErrorEvent*)
    {
      failed_ = true;
      return 0;
    }
    Display* display_;
    XErrorHandler previous_;
    static inline bool failed_ = false;
  };

  static int channel(unsigned long pixel, unsigned long mask)
  {
    if (!mask)
      return 0;
    int shift = 0;
    while (!((mask >> shift) & 1ul))
      ++shift;
    const unsigned long value = (pixel & mask) >> shift;
    const unsigned long top = mask >> shift;
    return static_cast<int>(value * 255 / top);
  }

  Display* display_;
};

#endif
