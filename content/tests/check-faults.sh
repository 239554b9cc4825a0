#!/usr/bin/env bash
# The content validator on broken packs: the sample with one fault each must fail
# `tablebuild --check` with the fault's message; the sample itself passes with "ok".
# usage: check-faults.sh TABLEBUILD MAPTOOL SAMPLE_SOURCES WORK_DIR ARTTOOL
set -uo pipefail
tool=$1 maptool=$2 sample=$3 work=$4 arttool=$5
rm -rf "$work" && mkdir -p "$work"
fail=0
build() {  # sources dir -> content dir; a pack the art tool refuses (a scene without a map) has
           # no art, which the check reports beside the fault itself
    rm -rf "$2"
    "$tool" "$1" "$2" >/dev/null && "$maptool" "$1" "$2/DBJson.json" && { "$arttool" "$1" "$2" >/dev/null 2>&1 || true; }
}
cp -r "$sample" "$work/good"
build "$work/good" "$work/good-out" && "$arttool" "$work/good" "$work/good-out" >/dev/null || { echo "the sample does not build"; exit 1; }
out=$("$tool" --check "$work/good-out") || { echo "the sample fails the check: $out"; fail=1; }
[ "$out" = "ok" ] || { echo "the sample's check printed: $out"; fail=1; }

# name @ file @ sed script @ expected message
while IFS='@' read -r name file script expected; do
    [ -z "$name" ] && continue
    rm -rf "$work/src" && cp -r "$sample" "$work/src"
    sed -i -e "$script" "$work/src/$file"
    if cmp -s "$sample/$file" "$work/src/$file"; then echo "$name: the fault was not applied"; fail=1; continue; fi
    if ! build "$work/src" "$work/out" 2>"$work/build.err"; then echo "$name: the pack does not build: $(cat "$work/build.err")"; fail=1; continue; fi
    if out=$("$tool" --check "$work/out"); then echo "$name: the check passed"; fail=1; continue; fi
    grep -qF -- "$expected" <<<"$out" || { echo "$name: no '$expected' in: $out"; fail=1; }
done <<'CASES'
passive without grade 0 or 1@Units/Pilot101_Medusa.json@s/"skill": 10100, "grades": \[0\]/"skill": 10100, "grades": [2]/@Pilot, row 101, column RakmoorPassive: skill 10100 has neither a grade-0 nor a grade-1 row
short Event@Units/Pilot101_Medusa.json@s/"skill": 10100, "grades": \[0\], "events": 2/"skill": 10100, "grades": [0], "events": 3/@Skill, row 101000, column Event: 2 entries, the skill's scripts read 3
empty Event@Table/Skill.json@1s/^\[$/[{"SkillGradeID": 50000, "SkillID": 5000, "Event": []},/@Skill, row 50000, column Event: empty (write 0 for no event)
event naming no row@Table/Skill.json@1s/^\[$/[{"SkillGradeID": 99012, "SkillID": 9901, "Grade": 2, "Event": [990121]},/@Skill, row 99012, column Event: 990121 names no SkillEvent row
buff action without a Buff row@Table/Buff.json@/"Id": 10101,/d@SkillEvent, row 1010101, column TypeID: action 10101 applies a buff without a Buff row
crate type equal to an item type@Table/ItemCrate.json@s/"ObjectType": 100/"ObjectType": 2/@ItemCrate, row 1, column ObjectType: 2 is also an item type
round battle with 6 Hellfire rows@Table/Hellfire.json@/"ID": 10, "RadiusStart": 30.0, "RadiusEnd": 30.0, "Time": 5.0/d;/"ID": 10, "RadiusStart": 30.0, "RadiusEnd": 30.0, "Time": 6.0/d@RuleSet, row 10, column HellfireID: a round battle needs at least 8 Hellfire rows, 10 has 6
missing Config key@Table/Config.json@/"ID": "HealPack_RecoveryRate"/d@Config, row HealPack_RecoveryRate: missing
railway without a start point@Table/Config.json@s/"ID": "Train_Speed", "Name": "Train_Speed", "Value": [0-9.]*/"ID": "Train_Speed", "Name": "Train_Speed", "Value": 200.0/@none of the first 2 points has NextDistance above 1.25 x Train_Speed^2 / 6
mismatched DangerZoneId@Maps/Battleground.json@s/{"Id": 1, "Position": \[-60, 40\], "DangerZoneId": 1}/{"Id": 1, "Position": [-60, 40], "DangerZoneId": 7}/@AirDropBoxPoints[0], DangerZoneId: 7 names no point of DangerZonePositions
missing prototype@Assets/Shared.json@/Items\/RobotPower2|/d@ItemDropEvent, row 1, column ItemType: prototype Resources/DB/Items/RobotPower2|EntityPrototype is missing
placeholder naming no NPC row@Table/NPC.json@/"Id": 901,/d@Sim.NPCPlaceHolder.NPCID: 901 names no NPC row
scene without a map@Table/Map.json@s/"SceneName": "Experience"/"SceneName": "Nowhere"/@Map, row 3, column SceneName: asset Resources/DB/Map/Nowhere is missing
ready buff changing with the level@Units/Pilot101_Medusa.json@s/"type": 10100, "value": 1010002, "growth": 0/"type": 10100, "value": 1010002, "growth": 1/@SkillEvent, row 1010001, column ValueLevel2: the ready buff MedusaPassiveReady names event 1010002 at level 1 and another here
ready buff naming no event@Units/Pilot101_Medusa.json@s/"type": 10100, "value": 1010002/"type": 10100, "value": 1010009/@SkillEvent, row 1010001, column ValueLevel1: the ready buff MedusaPassiveReady names no SkillEvent row
witch curse dealing damage@Units/Pilot114_Witch.json@s/"type": 104, "value": -0.1/"type": 1, "value": 10/@SkillEvent, row 1140002, column TypeID: action 1 deals damage in the row of WitchPassiveReady, which its own damage would apply again
crate type below 100@Table/ItemCrate.json@s/"ObjectType": 100/"ObjectType": 50/@ItemCrate, row 1, column ObjectType: crate types are 100 and up, not 50
wall over a fixed point@Maps/Experience.json@s/"shapes": \[/"shapes": [{"layer": 12, "box": [26, 24, 1, 1]},/@asset Resources/DB/Map/Experience: a dummy 9001 at (26, 24) is not on the navigation mesh
wall across the patrol of NPC 9004@Maps/Experience.json@s/"shapes": \[/"shapes": [{"layer": 16, "box": [-30, -10, 1, 1]},/@asset Resources/DB/Map/Experience, entities[0] (NPC 9004's patrol, 9 in +x): (-31, -10) is not on the navigation mesh
map entity naming no entity@Maps/Tutorial.json@s/{"type": "Sim.TutorialWayBlocker", "ActiveStep": 1}/{"type": "Sim.TutorialWayBlocker", "ActiveStep": 1, "LinkedBulletSponge": 7}/@asset Resources/DB/Map/Tutorial: materialising: [MaterializationContext.ResolveEntity] map entity index 7 names no entity of the batch
drop count of no type@Table/DropCount.json@s/"Type": 100,/"Type": 101,/@DropCount, row 1, column Type: 101 is neither an item type nor a crate type
start walled in@Maps/Battleground.json@s/"shapes": \[/"shapes": [{"layer": 11, "box": [60, 3, 3, 0.5]}, {"layer": 11, "box": [60, -3, 3, 0.5]}, {"layer": 11, "box": [57, 0, 0.5, 3]}, {"layer": 11, "box": [63, 0, 0.5, 3]},/@asset Resources/DB/Map/Battleground_SpawnPosition, PlayerPositions[1]: no path from PlayerPositions[0]
missing settings@Assets/Shared.json@/"kind": "SimulationConfig"/d@asset Resources/DB/SimulationConfig: missing (the simulation settings)
J3FF field without a duration@Units/Robot211_J3FF.json@s/{"type": 103, "value": 0.25, "growth": 0, "duration": 4.0}/{"type": 103, "value": 0.25, "growth": 0, "duration": 0}/@SkillEvent, row 2110201, column BuffDuration: the J3FF field (skill row 211020) needs a positive duration on its first action
positive slow@Units/Pilot101_Medusa.json@s/{"type": 104, "value": -0.3, "growth": 0, "duration": 0.7}/{"type": 104, "value": 0.3, "growth": 0, "duration": 0.7}/@SkillEvent, row 1010201, column ValueLevel1: the slow MoveSpeedDown (104) is positive
slow turning positive with the level@Units/Pilot101_Medusa.json@s/{"type": 104, "value": -0.3, "growth": 0, "duration": 0.7}/{"type": 104, "value": -0.03, "growth": 0.01, "duration": 0.7}/@SkillEvent, row 1010201, column ValueLevel5: the slow MoveSpeedDown (104) is positive
Dragonian reduction above 1.0@Units/Pilot120_Dragonian.json@s/"value": 0.25, "growth": 0.01/"value": 0.25, "growth": 0.1/@SkillEvent, row 1200002, column ValueLevel10: the DragonianPassive reduction is above 1.0
CASES
[ $fail -eq 0 ] && echo "every broken pack was refused with its message"
exit $fail
