#!/usr/bin/env bash
# The art tool: the same sources give the same bytes; bad art sources are refused with their file
# and element and leave the content folder untouched; the validator finds a missing sprite.
# usage: arttool.sh ARTTOOL TABLEBUILD MAPTOOL SAMPLE_SOURCES WORK_DIR
set -uo pipefail
art=$1 tool=$2 maptool=$3 sample=$4 work=$5
rm -rf "$work" && mkdir -p "$work"
fail=0
build() {  # sources dir -> content dir
    rm -rf "$2"
    "$tool" "$1" "$2" >/dev/null && "$maptool" "$1" "$2/DBJson.json" >/dev/null && "$art" "$1" "$2" >/dev/null
}
build "$sample" "$work/a" || { echo "the sample does not build"; exit 1; }
build "$sample" "$work/b" || { echo "the sample does not build a second time"; exit 1; }
diff -r "$work/a" "$work/b" >/dev/null || { echo "two runs differ:"; diff -rq "$work/a" "$work/b" | head; fail=1; }
pngs=$(find "$work/a" -name '*.png' | wc -l)
[ "$pngs" -ge 200 ] || { echo "only $pngs pictures"; fail=1; }
for f in Character/Pilot/Dryad/Dryad_InGame.png Character/Robot/J3FF/J3FF_Outgame.png Art/Maps/Battleground_Floor.png \
         Sprites/Loading/Tutorial.png Sprites/MiniMap/Experience.png Prefabs/Item/Crate_Wood.png Prefabs/Item/Shield4.png \
         Graphics/Atlas/UI/Atlas_Ingame.spriteatlas Art/UIAtlas/atlas_common.png Art/Sprites.json; do
    [ -f "$work/a/$f" ] || { echo "missing $f"; fail=1; }
done
# 8 px a unit over the bounds: Battleground is 280 x 200.
size=$(od -An -tu1 -j16 -N8 "$work/a/Art/Maps/Battleground_Floor.png" | tr -s ' ')
[ "$size" = " 0 0 8 192 0 0 6 64" ] || { echo "Battleground floor header: $size (want 2240 x 1600)"; fail=1; }

# name @ file @ sed script @ expected message
while IFS='@' read -r name file script expected; do
    [ -z "$name" ] && continue
    rm -rf "$work/src" && cp -r "$sample" "$work/src"
    sed -i -e "$script" "$work/src/$file"
    if cmp -s "$sample/$file" "$work/src/$file"; then echo "$name: the fault was not applied"; fail=1; continue; fi
    rm -rf "$work/out"
    "$tool" "$work/src" "$work/out" >/dev/null || { echo "$name: the tables do not build"; fail=1; continue; }
    before=$(cd "$work/out" && find . -type f | sort | xargs md5sum)
    if "$art" "$work/src" "$work/out" >"$work/art.out" 2>"$work/art.err"; then echo "$name: accepted"; fail=1; continue; fi
    grep -qF -- "$expected" "$work/art.err" || { echo "$name: no '$expected' in: $(cat "$work/art.err")"; fail=1; }
    after=$(cd "$work/out" && find . -type f | sort | xargs md5sum)
    [ "$before" = "$after" ] || { echo "$name: the content folder changed"; fail=1; }
done <<'CASES'
unknown shape@ArtSources/Sprites.json@s/"path": "Prefabs\/AirDrop\/AirDrop.png", "shape": "square"/"path": "Prefabs\/AirDrop\/AirDrop.png", "shape": "blob"/@ArtSources/Sprites.json: files[0].shape: expected one of
colour not in the palette@ArtSources/Sprites.json@s/"shape": "square", "color": "crate"/"shape": "square", "color": "mauve"/@ArtSources/Sprites.json: files[0].color: 'mauve' is no colour of the palette
bad palette colour@ArtSources/Palette.json@s/"ground": "#6e8b4a"/"ground": "#6e8b4"/@ArtSources/Palette.json: colors.ground: expected "#rrggbb" or "#rrggbbaa"
sprite named twice@ArtSources/Sprites.json@s/{"name": "NPC_900"/{"name": "NPC_901"/@Atlas_Ingame.spriteatlas[1].name: 'NPC_901' is given twice
path leaving the folder@ArtSources/Sprites.json@s/"path": "Art\/Fx\/Dot.png"/"path": "..\/Dot.png"/@ArtSources/Sprites.json: files[19].path: '../Dot.png' is not a relative .png path
unknown member@ArtSources/Art.json@s/"font":/"fonts": "x", "font":/@ArtSources/Art.json: (document).fonts: unknown member
font not in the pack@ArtSources/Art.json@s/DejaVuSans-Bold.ttf/NoSuchFont.ttf/@ArtSources/Art.json: font: 'Fonts/NoSuchFont.ttf' is not in the pack
missing style@ArtSources/Art.json@s/"killMarker":/"killMarkers":/@ArtSources/Art.json: styles.killMarker: missing
scene without a map source@Table/Map.json@s/"SceneName": "Experience"/"SceneName": "Nowhere"/@Map, row 3, column LoadingImage: the scene 'Nowhere' has no map source Maps/Nowhere.json
bad map shape@Maps/Tutorial.json@s/{"layer": 16, "circle": \[0, 15, 2\]}/{"layer": 16, "circle": [0, 15]}/@Maps/Tutorial.json: shapes[6].circle: expected 3 numbers
not JSON@ArtSources/Palette.json@1s/^{/{{/@ArtSources/Palette.json: not JSON
CASES

# The validator finds a missing sprite: name @ command in the built folder @ expected message
while IFS='@' read -r name cmd expected; do
    [ -z "$name" ] && continue
    rm -rf "$work/broken" && cp -r "$work/a" "$work/broken"
    (cd "$work/broken" && eval "$cmd")
    if out=$("$tool" --check "$work/broken"); then echo "$name: the check passed"; fail=1; continue; fi
    grep -qF -- "$expected" <<<"$out" || { echo "$name: no '$expected' in: $out"; fail=1; }
done <<'CASES'
token missing@rm Character/Pilot/Frank/Frank_Ingame.png@Skin, row 1020001, column PrefabName_Ingame: picture Character/Pilot/Frank/Frank_Ingame.png is missing
unit icon missing@sed -i '/^sprite icon_Frank /d' Graphics/Atlas/UI/Atlas_Icon_UnitSkin.spriteatlas@Pilot, row 102, column Icon: sprite icon_Frank is not in Graphics/Atlas/UI/Atlas_Icon_UnitSkin.spriteatlas
fixed sprite missing@sed -i '/^sprite Skill_cancel /d' Graphics/Atlas/UI/Atlas_Ingame.spriteatlas@atlases.Graphics/Atlas/UI/Atlas_Ingame.spriteatlas[14]: sprite Skill_cancel is not in Graphics/Atlas/UI/Atlas_Ingame.spriteatlas
fixed file missing@rm Prefabs/Game/Marker/TeamRing.png@files[9]: picture Prefabs/Game/Marker/TeamRing.png is missing
floor missing@rm Art/Maps/Tutorial_Floor.png@Map, row 2, column SceneName: picture Art/Maps/Tutorial_Floor.png is missing
atlas sheet missing@rm Graphics/Atlas/UI/Atlas_SkillIcon.png@atlas Graphics/Atlas/UI/Atlas_SkillIcon.spriteatlas: its sheet 'Atlas_SkillIcon.png' is missing
no art at all@rm Art/Sprites.json@Art/Sprites.json: missing (the art tool writes it with the pictures)
CASES
[ $fail -eq 0 ] && echo "the art tool gives the same bytes twice, refuses bad sources and the check finds missing sprites"
exit $fail
