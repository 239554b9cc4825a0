#!/usr/bin/env bash
# Sets up what is missing, builds, and runs the client's main job on the sample content: checks
# the built content pack, loads its tables, plays a headless battle royale of 18 bots (rakmoor
# match, docs/match-runner.md), then runs the client (rakmoor client: the offline trial match, in
# a window where a display exists, else headless for 600 frames; arguments go to it, e.g.
# --screenshot out.png or --server HOST:PORT).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh default >/dev/null
content=build/default/content/sample
build/default/apps/tablebuild/tablebuild --check "$content"
build/default/apps/rakmoor/rakmoor tables "$content"
build/default/apps/rakmoor/rakmoor match --rules 1 --players 18 --bots 18 --seed 7 --content "$content"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/default/apps/rakmoor/rakmoor client --content "$content" "$@"
fi
exec build/default/apps/rakmoor/rakmoor client --headless --frames 600 --content "$content" "$@"
