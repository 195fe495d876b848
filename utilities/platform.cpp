/*
 * Converts the POSIX realtime clock and the process resource usage into 100-nanosecond counts,
 * shifting the realtime count to 1601. It splits such a count into calendar fields through
 * 400-year eras, and wraps sleeping, the working folder, the process id and command lines.
 */
#include "utilities/platform.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace trekgen {
namespace platform {

int64_t system_time_as_file_time() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 10000000 + ts.tv_nsec / 100 + epoch_1601_to_1970;
}

int64_t process_user_time() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return static_cast<int64_t>(ru.ru_utime.tv_sec) * 10000000 +
         static_cast<int64_t>(ru.ru_utime.tv_usec) * 10;
}

SystemTime file_time_to_system_time(int64_t t) {
  const int64_t per_day = 864000000000LL;
  // A count before 1601 is read as 1 January 1601 at midnight.
  if (t < 0) t = 0;
  int64_t days = t / per_day;
  int64_t rest = t % per_day;
  SystemTime st;
  st.milliseconds = static_cast<int>((rest / 10000) % 1000);
  int64_t secs = rest / 10000000;
  st.second = static_cast<int>(secs % 60);
  st.minute = static_cast<int>((secs / 60) % 60);
  st.hour = static_cast<int>(secs / 3600);
  // 1 January 1601 was a Monday.
  st.day_of_week = static_cast<int>((days + 1) % 7);
  // Civil date from a day count since 1 March of year 0 (400-year eras).
  // days - 134774 counts from 1970; + 719468 moves the origin to 0000-03-01.
  int64_t z = days - 134774 + 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = yoe + era * 400;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  st.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  st.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // mp counts months from March, so mp 10 and 11 are January and February of the following year.
  st.year = static_cast<int>(st.month <= 2 ? y + 1 : y);
  return st;
}

void sleep_ms(unsigned long ms) {
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(ms / 1000);
  ts.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
  // An interrupted pause resumes with the remaining time that nanosleep wrote back into ts; any
  // other failure ends it.
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

// Divides the clock ticks down to milliseconds; with the POSIX CLOCKS_PER_SEC of 1000000, that is
// clock() / 1000.
long clock_ms() { return static_cast<long>(std::clock() / (CLOCKS_PER_SEC / 1000)); }

std::string current_directory() {
  // The folder may be longer than any fixed buffer: grow until it fits.
  std::vector<char> buf(1025);
  for (;;) {
    if (getcwd(buf.data(), buf.size()) != nullptr) return std::string(buf.data());
    // Any failure other than a too-small buffer gives the empty text; each retry doubles the size,
    // from 1025 to 2050 and onward.
    if (errno != ERANGE) return std::string();
    buf.resize(buf.size() * 2);
  }
}

int process_id() { return static_cast<int>(getpid()); }

int run_command(const std::string& command) { return std::system(command.c_str()); }

}  // namespace platform
}  // namespace trekgen
