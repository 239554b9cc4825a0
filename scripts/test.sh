#!/usr/bin/env bash
# Sets up what is missing, builds everything, and runs every check: source rules, fuzzers
# (briefly), benchmarks (once each, as a smoke test), the tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, the game-server connection's tests under ThreadSanitizer, and last
# the tests of the optimised build.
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

step "build (optimised)"
scripts/build.sh default

if ls fuzz/*.cpp >/dev/null 2>&1; then
  step "fuzzers (${RK_FUZZ_SECONDS:-30} s each)"
  scripts/build.sh fuzz
  scripts/run-fuzzers.sh build/fuzz "${RK_FUZZ_SECONDS:-30}"
fi

if [ -d build/default/bench ]; then
  step "benchmarks (smoke run)"
  scripts/run-benchmarks.sh build/default/bench --benchmark_min_time=0.01
fi

step "tests under sanitizers"
scripts/build.sh asan
ctest --preset asan --timeout 600

step "connection tests under ThreadSanitizer"
scripts/build.sh tsan
ctest --preset tsan --timeout 600

step "tests"
ctest --preset default --timeout 600
step "done"
