/*
 * Wraps the POSIX calls trekgen makes before it reads a circuit. Closed standard descriptors are
 * filled with /dev/null. Output files are opened non-blocking and then set back to blocking. Open
 * files are compared by device and inode, and stack sizes are worked out from the address-space
 * and stack limits.
 */
#include "tool/trekgen_system.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>

void trekgen_open_standard_descriptors()
{
  for (int fd = 0; fd <= 2; ++fd) {
    // Only a descriptor that fcntl reports as EBADF counts as closed; any other failure leaves it
    // as it is.
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
      continue;
    // The lowest free number is the one just found closed.
    const int opened = open("/dev/null", fd == 2 ? O_WRONLY : O_RDONLY);
    if (opened >= 0 && opened != fd)
      close(opened);
  }
}

int trekgen_open_for_writing(const std::string& name)
{
  // O_NONBLOCK makes opening a FIFO that has no reader fail at once instead of waiting.
  const int fd =
      open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0)
    return -1;
  const int flags = fcntl(fd, F_GETFL);
  // Blocking is restored so later writes wait as usual; if that fails, the descriptor is closed
  // and -1 returned.
  if (flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
    close(fd);
    return -1;
  }
  return fd;
}

std::string trekgen_descriptor_path(int fd, const std::string& name)
{
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  struct stat by_proc, by_fd;
  // The /proc name is used only when it reaches the same device and inode as the descriptor.
  if (stat(proc.c_str(), &by_proc) == 0 && fstat(fd, &by_fd) == 0 &&
      by_proc.st_dev == by_fd.st_dev && by_proc.st_ino == by_fd.st_ino)
    return proc;
  return name;
}

bool trekgen_same_open_file(int a, int b)
{
  struct stat sa, sb;
  return a >= 0 && b >= 0 && fstat(a, &sa) == 0 && fstat(b, &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::size_t trekgen_worker_stack_bytes(std::uint64_t limit, std::uint64_t used,
                                       std::size_t wanted)
{
  if (limit == 0)
    return wanted;
  if (used >= limit)
    return 0;
  // Example: limit 1000, used 400 and wanted 500 give min(500, 600 / 2) = 300.
  return static_cast<std::size_t>(std::min<std::uint64_t>(wanted, (limit - used) / 2));
}

std::uint64_t trekgen_address_space_limit()
{
  rlimit l{};
  if (getrlimit(RLIMIT_AS, &l) != 0 || l.rlim_cur == RLIM_INFINITY)
    return 0;
  return l.rlim_cur;
}

std::uint64_t trekgen_address_space_used()
{
  // The first number of statm: the pages of the whole address space.
  std::ifstream statm("/proc/self/statm");
  std::uint64_t pages = 0;
  if (!(statm >> pages))
    return 0;
  return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

std::size_t trekgen_main_stack_bytes(std::size_t wanted)
{
  rlimit l{};
  if (getrlimit(RLIMIT_STACK, &l) != 0)
    return 0;
  // If raising the soft limit fails, the unraised limit is used.
  if (l.rlim_cur != l.rlim_max) {
    rlimit raised = l;
    raised.rlim_cur = l.rlim_max;
    if (setrlimit(RLIMIT_STACK, &raised) == 0)
      l = raised;
  }
  if (l.rlim_cur == RLIM_INFINITY)
    return wanted;
  return static_cast<std::size_t>(std::min<std::uint64_t>(wanted, l.rlim_cur));
}
