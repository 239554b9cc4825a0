#!/usr/bin/env bash
# Sets up what is missing, builds everything, and runs every check. Each test is compiled once:
#   - the optimised build (g++) makes the libraries, the apps, the sample content and the
#     benchmarks, and runs the apps' end-to-end tests, which need optimised speed;
#   - the sanitizer build (clang++ without optimisation, AddressSanitizer and
#     UndefinedBehaviorSanitizer, the fuzzers' coverage on the libraries they link) compiles and
#     runs every unit test and briefly runs every fuzzer;
#   - the ThreadSanitizer build (g++) runs the tests of the threaded network code;
#   - a build with the developer tools on (RK_DEVELOPER_TOOLS) makes and runs the tests of the
#     folders that hold them (every other build leaves the tools out);
#   - a battle royale of bots gives the same final checksums from the g++ and the clang++ builds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

step() { printf '\n== %s (at %d s)\n' "$*" "$SECONDS"; }

# The window tests and the window benchmark need a display. Here they are never skipped: a
# missing display is a failure (RK_REQUIRE_DISPLAY=1), and a run without a display of its own gets
# a virtual one (Xvfb, started here). Run alone without a display, they skip with a message.
export RK_REQUIRE_DISPLAY=1
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null 2>&1; then
  for n in $(seq 99 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
  done
  Xvfb ":$n" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  trap 'kill "$XVFB_PID" 2>/dev/null || true' EXIT
  export DISPLAY=":$n"
  for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
fi

step "source rules"
scripts/check-sources.sh

step "build (optimised, g++)"
scripts/build.sh optimised

step "build (sanitizers and fuzzers, clang++)"
scripts/build.sh asan

if [ -d build/asan/fuzz ]; then
  step "fuzzers (${RK_FUZZ_SECONDS:-30} s each, side by side)"
  scripts/run-fuzzers.sh build/asan/fuzz "${RK_FUZZ_SECONDS:-30}"
fi

step "tests under sanitizers"
ctest --preset asan --timeout 600

step "threaded network tests under ThreadSanitizer"
scripts/build.sh tsan
ctest --preset tsan --timeout 600

step "developer tools (RK_DEVELOPER_TOOLS=ON: the folders that hold them, built and tested)"
# Configured each time, so that a kept build folder takes the preset's current test folders.
cmake --preset devtools >/dev/null
devtools_tests=(client/Game/UI/IngameCanvas client/Test client/Scene/EffectTest client/Lobby/Popup/Cheat
                client/Lobby/Popup/CheatCommand client/Lobby/Popup/DebugHelper client/Lobby/Popup/ServerSelect)
devtools_targets=()
for folder in "${devtools_tests[@]}"; do devtools_targets+=("rk_${folder//\//_}_tests"); done
cmake --build build/devtools --target "${devtools_targets[@]}"
for folder in "${devtools_tests[@]}"; do
  "build/devtools/$folder/rk_${folder//\//_}_tests"
done

step "benchmarks (smoke run)"
scripts/run-benchmarks.sh build/optimised/bench --benchmark_min_time=0.01

step "end-to-end tests of the apps (optimised)"
# The window runs play scripted taps against a clock of frames, so a slow frame does not move a
# tap; each window draws in software, so they run four at a time, the headless ones eight.
ctest --preset optimised --timeout 600 -LE window
# The comparison of the g++ and the clang++ builds (four single-threaded matches, the clang one
# unoptimised under the sanitizers: about four minutes) runs beside the window checks, which
# leave half the cores free, instead of after them.
step "the same match from the g++ and the clang++ builds (beside the window checks)"
compare_log="$(mktemp)"
scripts/compare-builds.sh build/optimised/apps/rakmoor/rakmoor build/asan/apps/rakmoor/rakmoor \
  build/optimised/content/sample >"$compare_log" 2>&1 &
compare_pid=$!
window_status=0
ctest --preset optimised --timeout 600 -L window -j 4 || window_status=$?
compare_status=0
wait "$compare_pid" || compare_status=$?
step "the same match from the g++ and the clang++ builds: result"
cat "$compare_log"
rm -f "$compare_log"
if [ "$window_status" -ne 0 ]; then
  echo "window checks failed"
  exit "$window_status"
fi
if [ "$compare_status" -ne 0 ]; then
  echo "the g++ and the clang++ builds differ"
  exit "$compare_status"
fi
step "done"
