#!/usr/bin/env bash
# Sets up what is missing, builds, and runs the client's main job on the sample content: checks
# the built content pack, loads its tables, plays a headless battle royale of 18 bots (rakmoor
# match, docs/match-runner.md), and, where a display exists, opens the demo window (arguments go
# to that window run, e.g. --frames 300).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh default >/dev/null
content=build/default/content/sample
build/default/apps/tablebuild/tablebuild --check "$content"
build/default/apps/rakmoor/rakmoor tables "$content"
build/default/apps/rakmoor/rakmoor match --rules 1 --players 18 --bots 18 --seed 7 --content "$content"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/default/apps/rakmoor/rakmoor run --window --scene EngineDemo "$@"
fi
echo "run: no display; the window demo is skipped (rakmoor run --window --scene EngineDemo)"
