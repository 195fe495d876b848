// What the benchmarks share: a clock reading, the peak resident memory of the
// process and, for those over circuits, reading a BLIF file as the tool does.
#ifndef TREKGEN_BENCH_BENCH_SUPPORT_H
#define TREKGEN_BENCH_BENCH_SUPPORT_H

#include <sys/resource.h>

#include <chrono>

namespace bench {

using clock_type = std::chrono::steady_clock;

inline double seconds_since(clock_type::time_point start)
{
  return std::chrono::duration<double>(clock_type::now() - start).count();
}

// Peak resident memory of the process so far, in KB.
inline long peak_kb()
{
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace bench

#endif
