// The toolkit's font libraries keep caches that the leak checker reports at
// exit. The suppression file is named here as well as in the test
// environment, so that the check also holds where that environment is not
// passed on (a ctest property list keeps only its first variable).
extern "C" const char* __lsan_default_options()
{
  return "suppressions=" TREKGEN_SOURCE_DIR "/tests/lsan.supp";
}
