// Under AddressSanitizer the art tool runs without leak detection: SDL's start-up loads system
// libraries (D-Bus among them) that keep allocations for the life of the process, and their
// stacks cannot be suppressed by library. Bad accesses are still caught.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
