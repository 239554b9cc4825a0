#!/usr/bin/env bash
# The text-key check on a small source tree: it finds the keys a lookup names directly, through a
# local helper, a helper declared in an included header, a variable, a field, a prefix joined to
# a number, a format and a table of rows whose field a lookup reads, and reports exactly the ones
# without a row (tests are not scanned).
# usage: check-texts.sh CHECK_TEXTS_PY WORK_DIR
set -euo pipefail
script=$1 work=$2
rm -rf "$work" && mkdir -p "$work/client/Lobby/tests" "$work/apps/tool"
cat >"$work/client/Lobby/Widgets.h" <<'CPP'
void CaptionButton(int parent, const char* name, std::string_view captionKey);
CPP
cat >"$work/client/Lobby/Widgets.cpp" <<'CPP'
void CaptionButton(int parent, const char* name, std::string_view captionKey) {
    Make(parent, name).SetText(Strings::Get(captionKey));
}
CPP
cat >"$work/client/Lobby/Screen.cpp" <<'CPP'
#include "client/Lobby/Widgets.h"
namespace {
void Toast(std::string_view key) { Show(Strings::Get(key), 2); }
}  // namespace
void Build(bool duo, int grade, int n) {
    label.SetText(Strings::Get("Have_Direct"));
    label.SetText(Strings::Format("Lack_Direct", 3));  // Strings::Get("Lack_InComment")
    Toast("Lack_ViaToast");
    CaptionButton(root, "Lack_ObjectName", "Lack_ViaHeaderHelper");
    label.SetText(Strings::Get(duo ? "Have_Choice" : "Lack_Choice"));
    label.SetText(Strings::Get(std::string(duo ? "Guide_Desc" : "Lack_Prefix_") + std::to_string(n)));
    label.SetText(Strings::Get(rk::net::Format("Grade_{0}", grade)));
    std::string key = "Lack_InVariable";
    label.SetText(Strings::Get(key));
    popup.titleKey = "Lack_InField";
    ShowPopup(Strings::Get(popup.titleKey));
    Make(root, "Lack_NotAKey");
}
struct Reason {
    int id;
    const char* prefab;
    const char* text;
};
constexpr Reason Reasons[] = {{1, "Lack_PrefabName", "Have_InTable"}, {2, "Lack_PrefabName2", "Lack_InTable"}};
void ShowReason(const Reason* row) {
    Popup popup;
    popup.text = row->text;
    Open(Strings::Get(popup.text), row->prefab);
}
CPP
cat >"$work/client/Lobby/tests/ScreenTest.cpp" <<'CPP'
EXPECT_EQ(Strings::Get("Lack_InTest"), "Need to translate");
CPP
cat >"$work/apps/tool/Main.cpp" <<'CPP'
int main() { puts(Strings::Get("Lack_InApps").c_str()); }
CPP
row() { printf '  {"Key": "%s", "English": "x"}' "$1"; }
{
  echo "["
  for k in Have_Direct Have_Choice Guide_Desc1 Grade_2 Have_InTable; do row "$k"; echo ","; done
  row Unrelated_Key; echo
  echo "]"
} >"$work/Language.json"
set +e
out=$(python3 "$script" --source "$work" --language "$work/Language.json" 2>&1)
status=$?
set -e
expected="Lack_Choice Lack_Direct Lack_InApps Lack_InField Lack_InTable Lack_InVariable Lack_Prefix_... Lack_ViaHeaderHelper Lack_ViaToast"
got=$(grep -o "no Language row for key '[^']*'" <<<"$out" | sed "s/.*key '\(.*\)'/\1/" | sort | tr '\n' ' ' | sed 's/ $//')
if [ "$status" -ne 1 ]; then echo "exit status $status, not 1"; echo "$out"; exit 1; fi
if [ "$got" != "$expected" ]; then echo "reported: $got"; echo "expected: $expected"; exit 1; fi
# With every row present the check passes.
python3 - "$work/Language.json" <<'PY'
import json, sys
rows = json.load(open(sys.argv[1]))
for k in ["Lack_Choice", "Lack_Direct", "Lack_InApps", "Lack_InField", "Lack_InTable", "Lack_InVariable", "Lack_Prefix_3",
          "Lack_ViaHeaderHelper", "Lack_ViaToast"]:
    rows.append({"Key": k, "English": "x"})
json.dump(rows, open(sys.argv[1], "w"))
PY
python3 "$script" --source "$work" --language "$work/Language.json"
# An unreadable table is an error of its own, not a pass.
set +e
python3 "$script" --source "$work" --language "$work/none.json" 2>/dev/null
status=$?
set -e
if [ "$status" -ne 2 ]; then echo "a missing Language table gave exit status $status, not 2"; exit 1; fi
echo "the text-key check finds what it should"
