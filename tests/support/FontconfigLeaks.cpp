// fontconfig keeps the configuration it loads for the life of the process;
// LeakSanitizer reads these suppressions from the executable itself.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
