// The queue of waiting conditions against a plain queue: the same
// functions come out in the same order, whether they waited in memory or
// in the file, under any interleaving of arrivals and departures.
#include "automaton/waiting_conditions.h"

#include "tests/consumer_tools.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <random>
#include <string>

namespace {

struct WaitingConditions : ::testing::Test {
  bddpp_manager m;
  std::mt19937 random{5};

  void SetUp() override
  {
    for (int i = 0; i < 12; ++i)
      m.New_var_last("x" + std::to_string(i));
  }

  // A random cube of up to 12 literals; now and then a constant.
  bdd cube()
  {
    switch (random() % 16) {
      case 0:
        return m.Bdd_one();
      case 1:
        return m.Bdd_zero();
      default:
        break;
    }
    bdd c = m.Bdd_one();
    for (long p = 0; p < 12; ++p) {
      const unsigned pick = random() % 3;
      if (pick == 2)
        continue;
      const bdd v = m.Bdd_var_by_index(p);
      c = m.Bdd_and(c, pick ? v : m.Bdd_not(v));
    }
    return c;
  }

  // Pushes and pops at random (more pushes first, then more pops), each
  // popped condition against the plain queue's.
  void agree(waiting_conditions& queue, int moves, bool with_other_functions)
  {
    std::deque<bdd> plain;
    for (int k = 0; k < moves; ++k) {
      const bool growing = k < moves / 2;
      if (random() % 10 < (growing ? 7u : 3u)) {
        bdd c = cube();
        if (with_other_functions && random() % 50 == 0)
          c = m.Bdd_or(m.Bdd_var_by_index(0), m.Bdd_var_by_index(1));  // no cube
        queue.push(c);
        plain.push_back(c);
      } else if (!plain.empty()) {
        bdd got;
        ASSERT_TRUE(queue.pop(got));
        EXPECT_EQ(got, plain.front());
        plain.pop_front();
      }
      ASSERT_EQ(queue.size(), plain.size());
    }
    while (!plain.empty()) {
      bdd got;
      ASSERT_TRUE(queue.pop(got));
      EXPECT_EQ(got, plain.front());
      plain.pop_front();
    }
    EXPECT_TRUE(queue.empty());
    bdd none;
    EXPECT_FALSE(queue.pop(none));
  }
};

TEST_F(WaitingConditions, ComeOutInTheirOrderThroughTheFile)
{
  waiting_conditions queue(&m, 8, 3);
  agree(queue, 4000, false);
  EXPECT_GT(queue.spilled(), 100u);
  // Emptied, it fills and spills again.
  const std::size_t before = queue.spilled();
  agree(queue, 2000, false);
  EXPECT_GT(queue.spilled(), before);
}

TEST_F(WaitingConditions, FunctionsThatAreNoCubesStayInMemory)
{
  waiting_conditions queue(&m, 8, 3);
  agree(queue, 4000, true);
}

TEST_F(WaitingConditions, ConditionsComeBackAfterACollection)
{
  waiting_conditions queue(&m, 4, 2);
  std::deque<std::string> texts;
  for (int k = 0; k < 200; ++k) {
    const bdd c = cube();
    queue.push(c);
    texts.push_back(m.Print_sop_to_String(" + ", ".", "!", "", c, 1));
  }
  // The nodes of the conditions in the file are no longer held.
  m.Bdd_gc();
  while (!texts.empty()) {
    bdd got;
    ASSERT_TRUE(queue.pop(got));
    EXPECT_EQ(m.Print_sop_to_String(" + ", ".", "!", "", got, 1), texts.front());
    texts.pop_front();
  }
}

// Holds the file-size limit of the process at `bytes`, with SIGXFSZ
// ignored so that a write past it fails with EFBIG, as it would on a full
// disk with ENOSPC; both are put back when it goes.
class file_size_limit {
 public:
  explicit file_size_limit(rlim_t bytes)
  {
    getrlimit(RLIMIT_FSIZE, &saved_);
    signal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit l = saved_;
    l.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &l);
  }
  ~file_size_limit()
  {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, signal_);
  }

 private:
  rlimit saved_{};
  void (*signal_)(int) = SIG_DFL;
};

// A file that fills at any byte, the first block's or a later one's, in
// the first round or in the round after the queue emptied: every condition
// still comes out, in its order, and none of another round.
TEST_F(WaitingConditions, AFileThatFillsLosesNoCondition)
{
  for (rlim_t limit = 0; limit < 12000; limit += 97) {
    SCOPED_TRACE("file size limit " + std::to_string(limit));
    const file_size_limit fills(limit);
    waiting_conditions queue(&m, 8, 3);
    agree(queue, 1500, false);
    agree(queue, 1500, false);
    if (HasFatalFailure())
      return;
  }
}

// Whatever wrong comes back from the file (a short read, the end of the
// file, zeros, an altered word, an error), no condition is handed out in
// place of another: the queue reports the failure and ends empty.
TEST_F(WaitingConditions, AFileThatReadsBackWrongIsNeverBelieved)
{
  using reader = std::function<long(int, void*, std::size_t, long)>;
  const auto system_read = [](int fd, void* b, std::size_t n, long at) -> long {
    return static_cast<long>(pread(fd, b, n, at));
  };
  bool ended = false;  // the file ends after a short read
  const struct {
    const char* what;
    reader read;
  } cases[] = {
      {"short then the end",
       [&](int fd, void* b, std::size_t n, long at) -> long {
         ended = true;
         return system_read(fd, b, n / 2, at);
       }},
      {"zeros",
       [](int, void* b, std::size_t n, long) -> long {
         std::memset(b, 0, n);
         return static_cast<long>(n);
       }},
      {"an altered word",
       [=](int fd, void* b, std::size_t n, long at) -> long {
         const long got = system_read(fd, b, n, at);
         if (got >= 8)
           static_cast<std::int32_t*>(b)[1] ^= 2;
         return got;
       }},
      {"an error",
       [](int, void*, std::size_t, long) -> long {
         errno = EIO;
         return -1;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ended = false;
    waiting_conditions queue(&m, 8, 3);
    // Every third block read comes back wrong.
    int reads = 0;
    queue.use_file_calls(
        {[](int fd, const void* b, std::size_t n, long at) -> long {
           return static_cast<long>(pwrite(fd, b, n, at));
         },
         [&](int fd, void* b, std::size_t n, long at) -> long {
           if (ended)
             return 0;
           return ++reads % 3 == 0 ? c.read(fd, b, n, at) : system_read(fd, b, n, at);
         }});
    std::deque<bdd> plain;
    for (int k = 0; k < 200; ++k) {
      plain.push_back(cube());
      queue.push(plain.back());
    }
    ASSERT_GT(queue.spilled(), 0u);
    bdd got;
    while (queue.pop(got)) {
      ASSERT_FALSE(plain.empty());
      ASSERT_EQ(got, plain.front());
      plain.pop_front();
    }
    EXPECT_FALSE(plain.empty());
    EXPECT_TRUE(queue.empty());
  }
}

// The file is made in the folder TMPDIR names, and leaves no name there;
// a TMPDIR where no file can be made keeps everything in memory.
TEST_F(WaitingConditions, TheFileGoesWhereTmpdirSays)
{
  const char* before = std::getenv("TMPDIR");
  const std::string saved = before ? before : "";
  consumer::Scratch folder;
  ASSERT_FALSE(folder.dir().empty());
  for (const std::string& tmpdir : {folder.dir(), folder.path("missing")}) {
    SCOPED_TRACE(tmpdir);
    setenv("TMPDIR", tmpdir.c_str(), 1);
    waiting_conditions queue(&m, 8, 3);
    agree(queue, 2000, false);
    if (tmpdir == folder.dir()) {
      EXPECT_GT(queue.spilled(), 0u);
      EXPECT_EQ(queue.file_name().rfind(tmpdir + "/", 0), 0u) << queue.file_name();
      EXPECT_TRUE(std::filesystem::is_empty(tmpdir));
    } else {
      EXPECT_EQ(queue.spilled(), 0u);
    }
  }
  if (before)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
}

}  // namespace
