/*
 * Tests the calendar helpers, the clock and pause wrappers, the user-time stopwatch, and the
 * platform split of 100-nanosecond file times into calendar fields. Dates become absolute day
 * numbers and back, and the tests check them against each other over a long span. The clock tests
 * compare against the C library's clock and calendar calls.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <tuple>

#include "utilities/g_time.h"
#include "utilities/platform.h"

namespace {

TEST(Calendar, LeapYearsAndDayNumbers) {
  EXPECT_EQ(g_annee_bissextile(1900), 0);
  EXPECT_EQ(g_annee_bissextile(2000), 1);
  EXPECT_EQ(g_annee_bissextile(2023), 0);
  EXPECT_EQ(g_annee_bissextile(2024), 1);
  const int firsts[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  for (int m = 1; m <= 12; ++m) {
    EXPECT_EQ(g_nb_jours_annee_courante(1, m, 2023), firsts[m - 1]) << m;
    EXPECT_EQ(g_nb_jours_annee_courante(1, m, 2024), firsts[m - 1] + (m >= 3 ? 1 : 0)) << m;
  }
  // The day number of 1 January of year 1 is 364. It rises by one a day, so 1 January 1970 is
  // 719526.
  EXPECT_EQ(g_nb_jours(1, 1, 1), 364);
  EXPECT_EQ(g_nb_jours(1, 1, 1970), 719526);
  EXPECT_EQ(g_nb_jours(1, 1, 2000), 730483);
  EXPECT_EQ(g_nb_jours(29, 2, 2000), 730542);
  EXPECT_EQ(g_nb_jours(1, 3, 2000), 730543);
  // A day past the end of its month is not refused but rolls over: 31 February 2001 is 3 March, as
  // 2001 has 28 February days. Day 32 is refused with -1.
  EXPECT_EQ(g_nb_jours(31, 2, 2001), 730910);
  EXPECT_EQ(g_nb_jours(3, 3, 2001), 730910);
  for (auto bad : {std::make_tuple(0, 1, 2000), std::make_tuple(32, 1, 2000),
                   std::make_tuple(1, 13, 2000), std::make_tuple(1, 0, 2000),
                   std::make_tuple(1, 1, 0)})
    EXPECT_EQ(g_nb_jours(std::get<0>(bad), std::get<1>(bad), std::get<2>(bad)), -1);
}

TEST(Calendar, DateFromDayNumberRoundTrips) {
  int d, m, y;
  EXPECT_EQ(g_datecomplete(719526, &d, &m, &y), 1);
  EXPECT_EQ(d * 10000 + m * 100 + y, 1 * 10000 + 1 * 100 + 1970);
  EXPECT_EQ(g_datecomplete(730542, &d, &m, &y), 2);
  EXPECT_EQ(d, 29);
  EXPECT_EQ(y, 2000);
  // Every day from 3 January of year 1 to 30 December 5284.
  const int first = g_nb_jours(3, 1, 1), last = g_nb_jours(30, 12, 5284);
  int expected_d = 3, expected_m = 1, expected_y = 1;
  // Steps a date by hand in the loop and requires each day number to decode to it. The loop stops
  // at the first mismatch, so one error gives one failure rather than thousands.
  for (int n = first; n <= last; ++n) {
    g_datecomplete(n, &d, &m, &y);
    if (d != expected_d || m != expected_m || y != expected_y) {
      ADD_FAILURE() << n << ": " << d << "/" << m << "/" << y;
      break;
    }
    const int len[12] = {31, g_annee_bissextile(y) ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (++expected_d > len[expected_m - 1]) {
      expected_d = 1;
      if (++expected_m > 12) {
        expected_m = 1;
        ++expected_y;
      }
    }
  }
}

TEST(Calendar, AbsurdDatesGiveAValueWithoutOverflow) {
  // Years and days far outside the calendar's domain wrap as 32-bit sums;
  // under the undefined-behaviour sanitizer a signed overflow stops the test.
  g_nb_jours(1, 1, 2147483647);
  int d, m, y;
  g_datecomplete(2147483647, &d, &m, &y);
  g_datecomplete(-2147483647 - 1, &d, &m, &y);
  // Only the month's range is required for the most negative day number; the other results just
  // have to be computed.
  EXPECT_GE(m, 1);
  EXPECT_LE(m, 12);
  g_numero_semaine(2147483647);
  g_nb_jours_annee_courante(2147483647, 12, 2000);
}

TEST(Calendar, WeekNumbersAndNames) {
  // Day number modulo 7 indexes the day names. 1 January 1970 gives 719526 % 7 = 3, the name for
  // index 3.
  EXPECT_EQ(719526 % 7, 3);
  EXPECT_EQ(g_time_jour(3), "Jeudi");
  EXPECT_EQ(g_numero_semaine(g_nb_jours(1, 1, 2021)), 0);
  EXPECT_EQ(g_numero_semaine(g_nb_jours(4, 1, 2021)), 1);
  EXPECT_EQ(g_numero_semaine(g_nb_jours(31, 12, 2024)), 53);
  EXPECT_EQ(g_numero_semaine(g_nb_jours(1, 1, 2024)), 1);
  EXPECT_EQ(g_time_jour(0), "Lundi");
  EXPECT_EQ(g_time_jour(6), "Dimanche");
  // Indexes 0 to 6 name the days, and any other index gives an empty string. Month names are
  // indexed from 0, so 7 names the eighth month.
  EXPECT_EQ(g_time_jour(7), "");
  EXPECT_EQ(g_time_jour(-1), "");
  EXPECT_EQ(g_time_mois(7), "Aout");
  EXPECT_EQ(g_time_mois(1), "Fevrier");
  EXPECT_EQ(g_time_mois(11), "Decembre");
  EXPECT_EQ(g_time_mois(12), "");
}

TEST(Clock, TimeOfDayAndTodayAgreeWithTheSystem) {
  timeval tv{};
  EXPECT_EQ(trekgen::gettimeofday(&tv, nullptr), 0);
  long long now = std::time(nullptr);
  EXPECT_LE(std::llabs(static_cast<long long>(tv.tv_sec) - now), 2);
  EXPECT_GE(tv.tv_usec, 0);
  EXPECT_LT(tv.tv_usec, 1000000);

  // The calendar reads its own clock: bracket that reading between two of
  // ours that fall in the same hour, so that an hour boundary passing in
  // between cannot make the comparison fail.
  int s, mi, h, d, mo, y;
  std::time_t before, after;
  // Retries until both readings fall in the same hour. The calendar's own reading then shares
  // their hour and day.
  do {
    before = std::time(nullptr);
    g_date_aujourdhui(&s, &mi, &h, &d, &mo, &y);
    after = std::time(nullptr);
  } while (before / 3600 != after / 3600);
  // The calendar is compared with the UTC breakdown of a time one hour later.
  std::time_t shifted = before + 3600;  // one hour ahead of UTC
  std::tm tm{};
  gmtime_r(&shifted, &tm);
  EXPECT_EQ(y, tm.tm_year + 1900);
  EXPECT_EQ(mo, tm.tm_mon + 1);
  EXPECT_EQ(d, tm.tm_mday);
  EXPECT_EQ(h, tm.tm_hour);
}

TEST(Clock, PauseLastsAtLeastOneMillisecondMore) {
  using clk = std::chrono::steady_clock;
  auto t0 = clk::now();
  trekgen::usleep(0);
  auto t1 = clk::now();
  trekgen::usleep(1000);
  auto t2 = clk::now();
  // Even a pause of 0 takes at least 1 ms, and 1000 microseconds take at least 2 ms.
  EXPECT_GE(t1 - t0, std::chrono::milliseconds(1));
  EXPECT_GE(t2 - t1, std::chrono::milliseconds(2));
}

TEST(Stopwatch, MeasuresUserTime) {
  g_chrono c;
  EXPECT_EQ(c.CumulGet(), 0);
  EXPECT_EQ(c.resolution(), 1000);
  c.Go();
  // Spin for 60 ms of processor time, whatever the load of the machine.
  volatile double x = 0;
  std::clock_t c0 = std::clock();
  // The wide bounds allow for coarse clocks and slow machines. Time is counted in the stopwatch's
  // resolution of 1000 per second, so 60 ms of spinning should give about 60.
  while (std::clock() - c0 < CLOCKS_PER_SEC * 60 / 1000)
    for (int i = 0; i < 100000; ++i) x = x + 1;  // mostly user time, few clock calls
  long spent = c.Stop();
  EXPECT_GE(spent, 40);
  EXPECT_LT(spent, 5000);
  c.StopAndAdd();
  c.StopAndAdd();
  // Two StopAndAdd calls with no Go between them each add at least `spent`, so the start set by Go
  // stays put.
  EXPECT_GE(c.CumulGet(), 2 * spent);
}

TEST(Platform, FileTimeSplitsIntoCalendarDate) {
  using trekgen::platform::file_time_to_system_time;
  // 86461 seconds of 10,000,000 ticks after 1970 is 1 day, 1 minute and 1 second, and 1,230,000
  // ticks is 123 ms. That gives 2 January 1970, 00:01:01.123.
  auto st = file_time_to_system_time(trekgen::platform::epoch_1601_to_1970 + 10000000LL * 86461 +
                                     1230000);
  EXPECT_EQ(st.year, 1970);
  EXPECT_EQ(st.month, 1);
  EXPECT_EQ(st.day, 2);
  // With Friday as 5 the week counts from Sunday as 0, which makes 1 January 1601 a 1.
  EXPECT_EQ(st.day_of_week, 5);  // a Friday
  EXPECT_EQ(st.hour, 0);
  EXPECT_EQ(st.minute, 1);
  EXPECT_EQ(st.second, 1);
  EXPECT_EQ(st.milliseconds, 123);
  auto origin = file_time_to_system_time(0);
  EXPECT_EQ(origin.year, 1601);
  EXPECT_EQ(origin.day, 1);
  EXPECT_EQ(origin.day_of_week, 1);
  auto leap = file_time_to_system_time(trekgen::platform::epoch_1601_to_1970 +
                                       864000000000LL * (730542 - 719526));
  EXPECT_EQ(leap.year, 2000);
  EXPECT_EQ(leap.month, 2);
  EXPECT_EQ(leap.day, 29);
}

}  // namespace
