#!/usr/bin/env bash
# The map tool: the same sources give the same bytes; a bad source fails with its file and
# element, and nothing is written.
# usage: maptool.sh MAPTOOL SAMPLE_SOURCES WORK_DIR
set -uo pipefail
tool=$1 sample=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
fail=0
"$tool" "$sample" "$work/a.json" && "$tool" "$sample" "$work/b.json" || { echo "the sample does not build"; exit 1; }
cmp -s "$work/a.json" "$work/b.json" || { echo "two runs gave different bytes"; fail=1; }

# name @ file @ sed script @ expected message
while IFS='@' read -r name file script expected; do
    [ -z "$name" ] && continue
    rm -rf "$work/src" "$work/out.json" && mkdir -p "$work/src" && cp -r "$sample/Maps" "$sample/Assets" "$work/src/"
    sed -i -e "$script" "$work/src/$file"
    if cmp -s "$sample/$file" "$work/src/$file"; then echo "$name: the fault was not applied"; fail=1; continue; fi
    if out=$("$tool" "$work/src" "$work/out.json" 2>&1); then echo "$name: the tool succeeded"; fail=1; continue; fi
    grep -qF -- "$expected" <<<"$out" || { echo "$name: no '$expected' in: $out"; fail=1; }
    [ -e "$work/out.json" ] && { echo "$name: something was written"; fail=1; }
done <<'CASES'
start inside a wall@Maps/Tutorial.json@s/"PlayerPositions": \[\[-24, -8\]\]/"PlayerPositions": [[-8, 0]]/@Maps/Tutorial.json: spawn.PlayerPositions[0]: point (-8, 0) is not walkable
point beyond the bounds@Maps/Experience.json@s/"PlayerPositions": \[\[0, -12\]\]/"PlayerPositions": [[0, -120]]/@Maps/Experience.json: spawn.PlayerPositions[0]: point outside the map's bounds
entity inside an obstacle@Maps/Tutorial.json@s/"Position": \[-16, -5\]/"Position": [0, 15]/@Maps/Tutorial.json: entities[0].components[0].Position: point (0, 15) is not walkable
bad layer@Maps/Tutorial.json@s/{"layer": 16, "circle": \[0, 15, 2\]}/{"layer": 40, "circle": [0, 15, 2]}/@Maps/Tutorial.json: shapes[6].layer: layers are 0 to 31
unknown member@Maps/Tutorial.json@s/{"layer": 13, "box"/{"layer": 13, "boxx"/@Maps/Tutorial.json: shapes[5]: unknown member "boxx"
two shapes in one@Maps/Tutorial.json@s/{"layer": 16, "circle": \[0, 15, 2\]}/{"layer": 16, "circle": [0, 15, 2], "box": [0, 0, 1, 1]}/@Maps/Tutorial.json: shapes[6]: a shape is exactly one of box, circle, polygon
railway point repeated@Maps/Battleground.json@s/{"position": \[-80, -85\]}/{"position": [-120, -85]}/@Maps/Battleground.json: railway[1]: a point repeats the one before it (length 0)
text in a point@Maps/Battleground.json@s/"Position": \[-50, 10\]/"Position": [-50, "ten"]/@Maps/Battleground.json: spawn.DropItemPoints[0].Position[1]: expected an integer or a point
malformed JSON@Maps/Tutorial.json@s/"name": "Tutorial",/"name": "Tutorial"/@Maps/Tutorial.json: [json.exception.parse_error
unknown component@Assets/Shared.json@s/"Sim.Killmarker"/"Sim.Killmaker"/@Assets/Shared.json: asset 'Resources/DB/Killmarker|EntityPrototype' at /components/1/type: unknown component "Sim.Killmaker"
rotated circle@Maps/Tutorial.json@s/{"layer": 16, "circle": \[0, 15, 2\]}/{"layer": 16, "circle": [0, 15, 2], "rotation": 10}/@Maps/Tutorial.json: shapes[6].rotation: only a box is rotated
unknown spawn member@Maps/Tutorial.json@s/"NPCPositions": \[\[25, 5\]\]/"NPCPoints": [[25, 5]]/@Maps/Tutorial.json: asset 'Resources/DB/Map/Tutorial_SpawnPosition' at /NPCPoints: unknown field "NPCPoints"
huge coordinate@Maps/Tutorial.json@s/{"layer": 16, "circle": \[0, 15, 2\]}/{"layer": 16, "circle": [1e300, 15, 2]}/@Maps/Tutorial.json: shapes[6].circle[0]: beyond +-100000
CASES
[ $fail -eq 0 ] && echo "same bytes twice; every bad source refused with its place"
exit $fail
