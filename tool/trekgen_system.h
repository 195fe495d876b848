// What trekgen asks of the system before it reads a circuit: standard
// descriptors that are open, files opened without waiting on a FIFO, the
// identity of open files, and a stack that fits the address-space limit.
#ifndef TREKGEN_TOOL_TREKGEN_SYSTEM_H
#define TREKGEN_TOOL_TREKGEN_SYSTEM_H

#include <cstddef>
#include <cstdint>
#include <string>

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, so
// that no file of the run takes their numbers. A closed standard output
// gets it for reading only: writing there still fails, as it did.
void trekgen_open_standard_descriptors();

// Opens the file for writing, created or emptied, without waiting for a
// reader when it is a FIFO (one without a reader is not opened); the
// descriptor then blocks as usual. -1 when it cannot be opened.
int trekgen_open_for_writing(const std::string& name);

// A name that opens the very file the descriptor holds open (through
// /proc where it is there), else `name`.
std::string trekgen_descriptor_path(int fd, const std::string& name);

// True when both descriptors are open on one file.
bool trekgen_same_open_file(int a, int b);

// The stack the run's thread is given: half of what the address-space
// limit leaves beyond `used`, at most `wanted`; `wanted` without a limit
// (limit 0), 0 when nothing is left.
std::size_t trekgen_worker_stack_bytes(std::uint64_t limit, std::uint64_t used,
                                       std::size_t wanted);

// The address-space limit of the process in bytes (0 without one), and
// the address space it already holds.
std::uint64_t trekgen_address_space_limit();
std::uint64_t trekgen_address_space_used();

// The stack the calling (main) thread may grow to, its soft limit raised
// to the hard one first; `wanted` when it is unlimited.
std::size_t trekgen_main_stack_bytes(std::size_t wanted);

#endif
