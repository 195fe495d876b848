// Stopwatch over the process user time, calendar arithmetic on day numbers
// and the French names of days and months.
//
// Day number: days of the proleptic Gregorian calendar such that 1 January
// 1970 is 719526 (1 January of year 1 is 364); a day number modulo 7 is the
// day of the week, 0 for Monday.
#ifndef TREKGEN_UTILITIES_G_TIME_H
#define TREKGEN_UTILITIES_G_TIME_H

#include <sys/time.h>

#include <string>

namespace trekgen {

// Seconds and microseconds since 1 January 1970 UTC; the zone is ignored.
// Always returns 0. Kept out of the global namespace, where the C library
// has its own function of that name.
int gettimeofday(timeval* tv, struct timezone* tz);

// Pauses the calling thread for microseconds / 1000 + 1 milliseconds.
void usleep(int microseconds);

}  // namespace trekgen

class g_chrono {
 public:
  g_chrono() = default;
  void Go();          // records the current user time as the start
  long Stop();        // user time since Go, in milliseconds
  void StopAndAdd();  // adds the user time since Go to the cumulated time
  long Get();         // processor-time clock in milliseconds minus the start
  long CumulGet();
  long resolution();  // 1000 units per second

 private:
  int process = 0;  // the process whose times are read, set by Go
  long start = 0;
  long cumul = 0;
};

int g_annee_bissextile(int year);
int g_nb_jours_annee_courante(int day, int month, int year);
int g_nb_jours(int day, int month, int year);
int g_datecomplete(int day_number, int* day, int* month, int* year);
int g_numero_semaine(int day_number);
// Time and date in a fixed zone one hour ahead of UTC, without summer time.
void g_date_aujourdhui(int* second, int* minute, int* hour, int* day, int* month, int* year);

extern std::string internal_g_time_jour[7];
extern std::string internal_g_time_mois[12];
std::string g_time_jour(int i);  // 0 = "Lundi"; "" out of range
std::string g_time_mois(int i);  // 0 = "Janvier"; "" out of range

#endif
