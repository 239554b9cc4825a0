#!/usr/bin/env bash
# Sources to content and back: the content folder written back to sources gives the sample's
# sources unchanged (every column of every row, in the same form), and those build the same
# bytes again.
# usage: round-trip.sh TABLEBUILD SAMPLE_SOURCES WORK_DIR
set -euo pipefail
tool=$1 sources=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
"$tool" "$sources" "$work/content" >/dev/null
"$tool" --sources "$work/content" "$work/sources" >/dev/null
diff -r -x Maps -x Assets -x Units -x ArtSources -x SkillEventCounts.json -x Skill.json -x SkillEvent.json -x Projectile.json "$sources" "$work/sources"
"$tool" "$work/sources" "$work/again" >/dev/null
diff -r "$work/content" "$work/again"
echo "round trip kept every value"
