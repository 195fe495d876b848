// Built into the tool of test builds only: memory that runs out where a
// test wants. With TREKGEN_TEST_MEMORY_BYTES set, the memory that operator
// new holds at once may not grow by more than that many bytes past what it
// held when the run started: past it, new throws std::bad_alloc, as it
// does when the system refuses.
#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

std::size_t budget()
{
  static const std::size_t bytes = [] {
    const char* text = std::getenv("TREKGEN_TEST_MEMORY_BYTES");
    return text ? static_cast<std::size_t>(std::strtoull(text, nullptr, 10)) : 0;
  }();
  return bytes;
}

std::atomic<std::size_t> held{0};
std::atomic<std::size_t> limit{0};

void* take(std::size_t size)
{
  const std::size_t most = limit.load();
  if (most && held.load() + size > most)
    throw std::bad_alloc();
  void* p = std::malloc(size ? size : 1);
  if (!p)
    throw std::bad_alloc();
  held += malloc_usable_size(p);
  return p;
}

void give(void* p) noexcept
{
  if (!p)
    return;
  held -= malloc_usable_size(p);
  std::free(p);
}

}  // namespace

void trekgen_test_run_starts()
{
  if (budget())
    limit = held.load() + budget();
}

void* operator new(std::size_t size) { return take(size); }
void* operator new[](std::size_t size) { return take(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
  try {
    return take(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
  try {
    return take(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { give(p); }
void operator delete[](void* p) noexcept { give(p); }
void operator delete(void* p, std::size_t) noexcept { give(p); }
void operator delete[](void* p, std::size_t) noexcept { give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { give(p); }
