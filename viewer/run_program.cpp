// External programs and private temporary files, on POSIX.
#include "viewer/run_program.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

extern char** environ;

namespace viewer_platform {

bool run_and_wait(const std::string& program, const std::string& argument)
{
  if (program.empty())
    return false;
  // posix_spawnp takes writable char* entries in argv, so the name and the argument are copied
  // into NUL-terminated buffers that stay alive until the spawn returns.
  std::vector<char> name(program.begin(), program.end());
  name.push_back('\0');
  std::vector<char> arg(argument.begin(), argument.end());
  arg.push_back('\0');
  char* argv[] = {name.data(), arg.data(), nullptr};
  pid_t child = 0;
  // The C library reports a program that cannot be executed through the
  // spawn's own result.
  if (posix_spawnp(&child, name.data(), nullptr, nullptr, argv, environ) != 0)
    return false;
  int status = 0;
  // The wait is retried when a signal interrupts it, and any other failure stops it. The child's
  // exit status is never read, so true only means that the program was started.
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR)
      break;
  return true;
}

std::string private_temporary_file(const std::string& suffix)
{
  std::error_code error;
  std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error)
    folder = "/tmp";
  std::string pattern = (folder / "trekgen_view_XXXXXX").string() + suffix;
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkstemps fills in the six X's and leaves the last suffix.size() characters as they are. For
  // example, ".ps" gives 3. The file is created as a new one, never reused.
  const int fd = mkstemps(name.data(), static_cast<int>(suffix.size()));
  if (fd < 0)
    return std::string();
  // Only the name is handed back, so the descriptor is closed here.
  close(fd);
  return std::string(name.data());
}

}  // namespace viewer_platform
