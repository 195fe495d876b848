// Default options of the sanitizers for every test executable. They are
// compiled in rather than passed through the test environment, so that a test
// binary run by hand checks exactly what ctest checks.
extern "C" const char* __asan_default_options()
{
  return "detect_leaks=1:abort_on_error=0";
}

// The toolkit's X11 and font libraries keep caches that the leak checker
// reports at exit; they are not ours.
extern "C" const char* __lsan_default_options()
{
  return "suppressions=" TREKGEN_SOURCE_DIR "/tests/lsan.supp";
}

extern "C" const char* __ubsan_default_options()
{
  return "print_stacktrace=1:halt_on_error=1";
}
