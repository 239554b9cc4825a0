#!/usr/bin/env bash
# Configures and builds one preset (default: "default"). Usage: scripts/build.sh [preset]
# Parallel jobs: one per core, but no more than one per 2 GB of available memory, since
# the heaviest translation units (the account model's, over the message catalogue) need up to 1.8 GB.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
# Four builds of the whole tree outgrow ccache's default 5 GB: keep them all.
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-40G}"
if [ ! -f "build/$preset/build.ninja" ]; then
  cmake --preset "$preset" >/dev/null
fi
jobs="$(nproc)"
if [ -r /proc/meminfo ]; then
  avail_kb="$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo)"
  by_memory=$(( avail_kb / 2097152 ))
  [ "$by_memory" -lt 1 ] && by_memory=1
  [ "$by_memory" -lt "$jobs" ] && jobs="$by_memory"
fi
cmake --build --preset "$preset" -j "$jobs"
