#!/usr/bin/env bash
# A bad source fails the content tool with the file, the row and the column, and nothing is
# written; so does a content folder whose table file does not load.
# usage: tool-errors.sh TABLEBUILD WORK_DIR
set -uo pipefail
tool=$1 work=$2
rm -rf "$work" && mkdir -p "$work/src/Table"
fail=0
expect_error() {  # name, expected message part; runs on $work/src
    local out
    rm -rf "$work/out"
    if out=$("$tool" "$work/src" "$work/out" 2>&1); then echo "$1: the tool succeeded"; fail=1; return; fi
    if ! grep -qF -- "$2" <<<"$out"; then echo "$1: no '$2' in: $out"; fail=1; fi
    if [ -e "$work/out" ]; then echo "$1: something was written"; fail=1; fi
}
printf 'Shop\r\nRegex\r\nVoice\n' >"$work/src/Table/TableList.txt"
echo '[{"ShopID": 1}]' >"$work/src/Table/Shop.json"
echo '[{"ID": 1, "Unicode": "[\\u0041-\\u005A]"}]' >"$work/src/Table/Regex.json"
if ! "$tool" "$work/src" "$work/good" >/dev/null; then echo "good sources failed"; fail=1; fi
# A listed table without a source is written empty: a row count of 0.
[ "$(od -An -tx1 "$work/good/Table/Voice.bytes" | tr -d ' \n')" = "00000000" ] || { echo "Voice not written empty"; fail=1; }
cmp -s "$work/src/Table/TableList.txt" "$work/good/Table/TableList.txt" || { echo "the list was not copied as it is"; fail=1; }

echo '[{"ShopID": 1}, {"ShopID": 2, "Price": "ten"}]' >"$work/src/Table/Shop.json"
expect_error "wrong type" "Table/Shop.json: row 1: column Price: expected an integer"
echo '[{"ShopID": 1, "Prize": 3}]' >"$work/src/Table/Shop.json"
expect_error "unknown column" 'Table/Shop.json: row 0: unknown column "Prize"'
echo '[{"ShopID": 1, "StartDate": "2024-13-01"}]' >"$work/src/Table/Shop.json"
expect_error "bad date" "Table/Shop.json: row 0: column StartDate:"
echo '[{"ShopID": 1, "CurrencyType": "Bitcoin"}]' >"$work/src/Table/Shop.json"
expect_error "unknown member" 'row 0: column CurrencyType: "Bitcoin" names no member'
echo '[{"ShopID": 1},' >"$work/src/Table/Shop.json"
expect_error "bad JSON" "Table/Shop.json: "
echo '[{"ShopID": 1}]' >"$work/src/Table/Shop.json"
echo '[{"ID": 1, "Unicode": "[\\u005A-\\u0041]"}]' >"$work/src/Table/Regex.json"
expect_error "a row the table refuses" "Table/Regex.json: row 0: column Unicode:"
echo '[]' >"$work/src/Table/Regex.json"
echo '[]' >"$work/src/Table/Shopp.json"
expect_error "no such table" "Table/Shopp.json: names no table"
rm "$work/src/Table/Shopp.json"

# Unit recipes: rows they make merge with hand-written ones; an id made twice or a bad recipe
# is refused with its file and element.
mkdir -p "$work/src/Units"
echo '{"unit": 1, "skills": [{"skill": 5, "grades": [1], "ev": [{"index": 1, "actions": [{"type": 1, "value": 0.1, "growth": 0.05}]}]}]}' >"$work/src/Units/A.json"
"$tool" "$work/src" "$work/recipe" >/dev/null || { echo "a good recipe failed"; fail=1; }
dump=$("$tool" --dump SkillEvent "$work/recipe/Table/SkillEvent.bytes")
grep -qF '"EventID": 501, "TypeID": [1], "EffectType": ["None"], "ValueLevel1": [0.1], "ValueLevel2": [0.15]' <<<"$dump" || { echo "recipe event not made: $dump"; fail=1; }
grep -qF '"ValueLevel20": [1.05]' <<<"$dump" || { echo "level 20 not value + 19 x growth: $dump"; fail=1; }
grep -qF '"SkillGradeID": 51, "SkillID": 5' <<<"$("$tool" --dump Skill "$work/recipe/Table/Skill.bytes")" || { echo "recipe skill not made"; fail=1; }
[ -e "$work/recipe/Units" ] && { echo "the recipe was copied into the content"; fail=1; }
echo '[{"SkillGradeID": 51, "SkillID": 5, "Grade": 1, "Event": [0]}]' >"$work/src/Table/Skill.json"
expect_error "id made twice" "Units/A.json: Skill row 51 is made twice (also by Table/Skill.json row 0)"
rm "$work/src/Table/Skill.json"
echo '{"unit": 1, "skills": [{"skill": 5, "grades": [1], "ev": [{"index": 1, "actions": [{"kind": 1}]}]}]}' >"$work/src/Units/A.json"
expect_error "bad recipe" 'Units/A.json: skills[0].ev[0].actions[0]: unknown member "kind"'
echo '{"unit": 1, "skills": [{"skill": 99999999, "grades": [1]}]}' >"$work/src/Units/A.json"
expect_error "skill id too large" 'Units/A.json: skills[0].skill: a skill id from 1 to 21474835'
echo '{"unit": 1, "skills": [{"skill": 5, "grades": [1], "ev": [{"index": 1, "actions": [{"type": 1, "value": 1e300}]}]}]}' >"$work/src/Units/A.json"
expect_error "value too large" 'Units/A.json: skills[0].ev[0].actions[0].value: beyond the values a table holds'
rm -r "$work/src/Units"

# The other way: a table file that does not load.
"$tool" "$work/src" "$work/content" >/dev/null || fail=1
printf '\x05\x00\x00\x00' >"$work/content/Table/Shop.bytes"
if out=$("$tool" --sources "$work/content" "$work/back" 2>&1); then echo "a truncated file went back to a source"; fail=1; fi
grep -qF "Table/Shop.bytes: table Shop: end of data" <<<"$out" || { echo "no file and fault in: $out"; fail=1; }
[ -e "$work/back" ] && { echo "sources were written"; fail=1; }
[ $fail -eq 0 ] && echo "errors reported, nothing written"
exit $fail
