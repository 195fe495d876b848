// The merges of a complete step on packed known values, reachable one by
// one so that each can be run on the same inputs: the step itself picks one
// of them once per process, by what the processor offers, and on a machine
// with the wide instructions it would otherwise run the plain loop only on
// the last few positions.
//
// Both compute, at every position p of `count`: the array's value in[p]
// where it is not 2, else the base's settled[p]; at an open left member
// (open_left[p] all ones) the known value instead, read from `packed`
// (four positions a byte, position p in bits 2 (p mod 4) and up). They
// return false when the array gives a left member (is_left[p] 1) a value,
// or a known value read at an open left member is not 0 or 1; `out` then
// holds nothing the caller may use. `packed` holds (count + 3) / 4 bytes,
// and nothing is read past them.
#ifndef TREKGEN_AUTOMATON_STEP_MERGE_H
#define TREKGEN_AUTOMATON_STEP_MERGE_H

#include <cstddef>

using step_merge = bool (*)(std::size_t count, const int* in, const int* settled,
                            const int* is_left, const int* open_left,
                            const unsigned char* packed, int* out);

// One position at a time; every machine runs it.
bool step_merge_plain(std::size_t count, const int* in, const int* settled, const int* is_left,
                      const int* open_left, const unsigned char* packed, int* out);

// Eight positions at a time, the last ones by the plain loop; null where
// the build or the processor has no such instructions.
step_merge step_merge_wide();

#endif
