#!/usr/bin/env bash
# Sets up what is missing, builds everything, and runs every check: source rules, fuzzers
# (briefly), benchmarks (once each, as a smoke test), the tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, the game-server connection's tests under ThreadSanitizer, and last
# the tests of the optimised build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

step() { printf '\n== %s\n' "$*"; }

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
