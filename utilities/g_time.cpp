/*
 * Wraps the platform clocks as gettimeofday and usleep, times the process user time with g_chrono,
 * and does calendar arithmetic on day numbers. g_nb_jours turns a date into a day number.
 * g_datecomplete turns one back by estimating the year and correcting it by one, and
 * g_numero_semaine and g_date_aujourdhui both go through it.
 */
#include "utilities/g_time.h"

#include <cstdint>
#include <climits>

#include "utilities/platform.h"

namespace trekgen {

int gettimeofday(timeval* tv, struct timezone*) {
  int64_t t = platform::system_time_as_file_time();
  if (tv) {
    // The count is in 100-nanosecond units, so t / 10 is microseconds; the 1601 offset is a whole
    // number of seconds and leaves this remainder unchanged.
    tv->tv_usec = static_cast<suseconds_t>((t / 10) % 1000000);
    tv->tv_sec = static_cast<time_t>((t - platform::epoch_1601_to_1970) / 10000000);
  }
  return 0;
}

void usleep(int microseconds) {
  // Rounds up by a whole millisecond: 1000 gives 2 ms and 0 gives 1 ms; at or below -1000 there is
  // no pause.
  long ms = microseconds / 1000 + 1;
  platform::sleep_ms(ms > 0 ? static_cast<unsigned long>(ms) : 0ul);
}

}  // namespace trekgen

namespace {

// Day arithmetic is done in 64 bits and brought back to 32 bits as a 32-bit
// machine would wrap it, so that absurd dates give a value, never undefined
// behaviour.
int wrap32(long long v) {
  uint32_t u = static_cast<uint32_t>(v);
  return u <= 0x7fffffffu ? static_cast<int>(u) : static_cast<int>(u - 0x80000000u) + INT32_MIN;
}

// The user time read as a calendar date and recombined from its day of the
// month down to the millisecond: exact below 31 days of user time.
long user_time_ms() {
  trekgen::platform::SystemTime st =
      trekgen::platform::file_time_to_system_time(trekgen::platform::process_user_time());
  // The calendar day starts at 1, so a user time of 0, read as 1 January 1601 at midnight, gives 0
  // ms.
  return ((((st.day - 1) * 24L + st.hour) * 60 + st.minute) * 60 + st.second) * 1000 +
         st.milliseconds;
}

}  // namespace

void g_chrono::Go() {
  process = trekgen::platform::process_id();
  start = user_time_ms();
}

long g_chrono::Stop() { return user_time_ms() - start; }

void g_chrono::StopAndAdd() { cumul += user_time_ms() - start; }

long g_chrono::Get() { return trekgen::platform::clock_ms() - start; }

long g_chrono::CumulGet() { return cumul; }

long g_chrono::resolution() { return 1000; }

std::string internal_g_time_jour[7] = {"Lundi",    "Mardi",  "Mercredi", "Jeudi",
                                       "Vendredi", "Samedi", "Dimanche"};
std::string internal_g_time_mois[12] = {"Janvier", "Fevrier", "Mars",      "Avril",
                                        "Mai",     "Juin",    "Juillet",   "Aout",
                                        "Septembre", "Octobre", "Novembre", "Decembre"};

int g_annee_bissextile(int year) {
  return (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) ? 1 : 0;
}

int g_nb_jours_annee_courante(int day, int month, int year) {
  long long m = month, base;
  // Counts 31 and 30 days alternately, with February taken as 30; from March the next line
  // corrects it. For m = 3: 62 - 1 = 61, less 2 in a common year gives 59 = 31 + 28.
  if (m <= 7) base = 31 * (m - 1) - (m - 1) / 2;
  else base = 31 * (m - 8) - (m - 8) / 2 + 214;
  if (m >= 3) base = base + g_annee_bissextile(year) - 2;
  return wrap32(base + day - 1);
}

int g_nb_jours(int day, int month, int year) {
  if (month < 1 || month > 12 || year < 1 || day < 1 || day > 31) return -1;
  long long y = year;
  // y / 4 - y / 100 + y / 400 counts the leap years up to and including year, so year's own leap
  // day is taken off again. For 1 January 1970: 719050 + 492 - 19 + 4 - 0 + 0 - 1 = 719526.
  return wrap32(365 * y + y / 4 - y / 100 + y / 400 - g_annee_bissextile(year) +
                g_nb_jours_annee_courante(day, month, year) - 1);
}

int g_datecomplete(int day_number, int* day, int* month, int* year) {
  // The estimate can fall one year short. For 719526 it gives 1969, so off is 365 and d is 366,
  // and the common-year branch moves to day 1 of 1970.
  int y = static_cast<int>(day_number / 365.242191);
  long long off = static_cast<long long>(day_number) - g_nb_jours(1, 1, y);
  int d = wrap32(off + 1);
  if (g_annee_bissextile(y)) {
    if (d > 366) {
      d = wrap32(off - 365);
      ++y;
    }
  } else if (d > 365) {
    d = wrap32(off - 364);
    ++y;
  }
  const int lengths[12] = {31, g_annee_bissextile(y) ? 29 : 28, 31, 30, 31, 30,
                           31, 31, 30, 31, 30, 31};
  int m = 1;
  while (m < 12 && d > lengths[m - 1]) {
    d -= lengths[m - 1];
    ++m;
  }
  if (day) *day = d;
  if (month) *month = m;
  if (year) *year = y;
  return m;
}

int g_numero_semaine(int day_number) {
  int d, m, y;
  g_datecomplete(day_number, &d, &m, &y);
  int b = g_nb_jours(1, 1, y);
  int c = b % 7;
  // c is the weekday of 1 January, 0 for Monday. Weeks begin on Mondays, and the first one counts
  // only when 1 January falls from Monday to Thursday. For 1970 (c = 3), 5 January gives (4 + 3) /
  // 7 + 1 = 2.
  return wrap32((static_cast<long long>(day_number) - b + c) / 7 + (c <= 3 ? 1 : 0));
}

void g_date_aujourdhui(int* second, int* minute, int* hour, int* day, int* month, int* year) {
  timeval tv{};
  trekgen::gettimeofday(&tv, nullptr);
  // Taking off 23 hours and adding the day back through 719527 instead of 719526 moves the clock
  // one hour ahead of UTC.
  long long s0 = static_cast<long long>(tv.tv_sec) - 82800;
  g_datecomplete(static_cast<int>(s0 / 86400 + 719527), day, month, year);
  long long r = s0 % 86400;
  if (second) *second = static_cast<int>(r % 60);
  if (minute) *minute = static_cast<int>((r / 60) % 60);
  if (hour) *hour = static_cast<int>(r / 3600);
}

std::string g_time_jour(int i) {
  return static_cast<unsigned>(i) > 6u ? std::string() : internal_g_time_jour[i];
}

std::string g_time_mois(int i) {
  return static_cast<unsigned>(i) > 11u ? std::string() : internal_g_time_mois[i];
}
