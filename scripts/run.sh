#!/usr/bin/env bash
# Sets up what is missing, builds, and runs the client's main job on the sample content.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh default >/dev/null
exec build/default/apps/rakmoor/rakmoor tables build/default/content/sample "$@"
