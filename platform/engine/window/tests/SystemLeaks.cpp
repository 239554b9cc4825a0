// Under AddressSanitizer the window tests run without leak detection: the system libraries that
// SDL loads (X11, Mesa's software rasteriser, D-Bus, ALSA, ICU, fontconfig) keep allocations for
// the life of the process and SDL unloads several of them again on SDL_Quit, so their stacks
// cannot be read or suppressed by library (a full unwind of every allocation is too slow).
// Bad accesses are still caught; the engine's own tests keep leak detection.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
