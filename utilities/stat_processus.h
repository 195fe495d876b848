// Memory probe: the virtual size of the running process, in kilobytes, as
// the external `ps` command reports it. The report goes through the file
// "stat_processus_used_mem.don" in the working folder, deleted afterwards;
// two probes running at once in one folder would disturb each other.
#ifndef TREKGEN_UTILITIES_STAT_PROCESSUS_H
#define TREKGEN_UTILITIES_STAT_PROCESSUS_H

// The 16th blank-separated word of the `ps` report on this process, read as
// a number; 0 when there is no report.
int used_mem();

// used_mem() minus the value of the previous call of diff_used_mem (0 before
// the first).
int diff_used_mem();

#endif
