// The few operating-system services the utilities need: clocks, the pause,
// the working folder, the process id and running a command line. The time of
// day is counted in 100-nanosecond intervals since 1 January 1601 UTC, the
// process user time in 100-nanosecond intervals.
#ifndef TREKGEN_UTILITIES_PLATFORM_H
#define TREKGEN_UTILITIES_PLATFORM_H

#include <cstdint>
#include <string>

namespace trekgen {
namespace platform {

// 100-nanosecond intervals between 1 January 1601 and 1 January 1970 (UTC).
constexpr int64_t epoch_1601_to_1970 = 116444736000000000LL;

// Current time of day in 100-nanosecond intervals since 1601 (UTC).
int64_t system_time_as_file_time();

// User time used by this process so far, in 100-nanosecond intervals.
int64_t process_user_time();

// A 100-nanosecond count since 1601 split into its calendar date and time.
struct SystemTime {
  int year = 1601;
  int month = 1;        // 1 to 12
  int day_of_week = 1;  // 0 = Sunday
  int day = 1;          // 1 to 31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int milliseconds = 0;
};
SystemTime file_time_to_system_time(int64_t t);

// Pauses the calling thread for the given number of milliseconds.
void sleep_ms(unsigned long ms);

// Processor time used by the process, in milliseconds.
long clock_ms();

// The working folder; the empty text when the system cannot give it.
std::string current_directory();

int process_id();

// Runs a command line through the command interpreter; its exit status.
int run_command(const std::string& command);

}  // namespace platform
}  // namespace trekgen

#endif
