#!/usr/bin/env bash
# Sets up what is missing, builds what it runs, and runs the client's main job on the sample
# content: checks the built content pack, loads its tables, plays a headless battle royale of 18
# bots (rakmoor match, docs/match-runner.md), then runs the client (rakmoor client: the offline
# trial match, in a window where a display exists, else headless for 600 frames; arguments go to
# it, e.g. --screenshot out.png or --server HOST:PORT).
#
# Only the `optimised` preset's apps and sample content are built (no unit test; scripts/test.sh
# reuses that build). The build's progress is shown on one line; a failed build prints its last
# lines and a one-line cause. The full build log is kept in build/optimised/run-build.log.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

preset=optimised
build=build/$preset
log=$build/run-build.log
targets=(rakmoor tablebuild content_sample)
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-40G}"
mkdir -p "$build"

# One line saying why the build stopped, from its log.
cause() {
  if grep -q -E 'Killed signal terminated program|virtual memory exhausted|Cannot allocate memory|out of memory' "$log"; then
    echo "a compiler was killed, most likely for lack of memory: run again with fewer jobs (RK_JOBS=1 scripts/run.sh)"
  elif grep -q -E '^CMake Error' "$log"; then
    echo "configuring the build failed: $(grep -m1 -E '^CMake Error' "$log")"
  elif grep -q -E ': (fatal )?error: ' "$log"; then
    echo "a compile error: $(grep -m1 -E ': (fatal )?error: ' "$log")"
  elif grep -q -E 'undefined reference|ld returned' "$log"; then
    echo "linking failed: $(grep -m1 -E 'undefined reference|ld returned' "$log")"
  elif grep -q -E '^FAILED: ' "$log"; then
    echo "a build step failed: $(grep -m1 -E '^FAILED: ' "$log")"
  else
    echo "the build stopped; see $log"
  fi
}

fail_build() {
  [ -t 1 ] && printf '\n'
  echo "run.sh: the build failed. Its last lines:" >&2
  tail -n 25 "$log" >&2
  echo "run.sh: $(cause)" >&2
  exit 1
}

# Parallel jobs: one per core, but no more than one per 3 GB of available memory (the heaviest
# translation units need close to 3 GB), unless RK_JOBS says otherwise.
jobs="${RK_JOBS:-}"
if [ -z "$jobs" ]; then
  jobs="$(nproc)"
  if [ -r /proc/meminfo ]; then
    avail_kb="$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo)"
    by_memory=$(( avail_kb / 3145728 ))
    [ "$by_memory" -lt 1 ] && by_memory=1
    [ "$by_memory" -lt "$jobs" ] && jobs="$by_memory"
  fi
fi

: > "$log"
if [ ! -f "$build/build.ninja" ]; then
  echo "run.sh: configuring the $preset build"
  cmake --preset "$preset" >>"$log" 2>&1 || fail_build
fi
echo "run.sh: building ${targets[*]} ($preset, $jobs jobs)"
# Ninja's status lines ("[12/345] Building ...") become one line that is rewritten in place.
set +e
# Without a terminal (a log), a status line for every tenth of the steps.
if [ -t 1 ]; then tty=1; else tty=0; fi
cmake --build "$build" --target "${targets[@]}" -j "$jobs" 2>&1 | tee -a "$log" | {
  shown=-1
  while IFS= read -r line; do
    case "$line" in
      \[*/*\]*)
        if [ "$tty" -eq 1 ]; then
          printf '\r\033[K%s' "${line:0:100}"
        else
          step="${line#[}"; step="${step%%]*}"; done_n="${step%/*}"; total="${step#*/}"
          if [ "$total" -gt 0 ] 2>/dev/null; then
            tenth=$(( done_n * 10 / total ))
            if [ "$tenth" -ne "$shown" ]; then shown=$tenth; echo "$line"; fi
          fi
        fi ;;
    esac
  done
}
status=${PIPESTATUS[0]}
set -e
[ "$status" -eq 0 ] || fail_build
if [ -t 1 ]; then printf '\r\033[K'; fi
echo "run.sh: build done"

content=$build/content/sample
$build/apps/tablebuild/tablebuild --check "$content"
$build/apps/rakmoor/rakmoor tables "$content"
$build/apps/rakmoor/rakmoor match --rules 1 --players 18 --bots 18 --seed 7 --content "$content"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec $build/apps/rakmoor/rakmoor client --content "$content" "$@"
fi
exec $build/apps/rakmoor/rakmoor client --headless --frames 600 --content "$content" "$@"
