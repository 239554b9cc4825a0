#!/usr/bin/env bash
# Source rules that the compiler does not check.
# 1. The deterministic simulation path (platform/lockstep and sim/, without their tests and
#    benchmarks) holds no floating-point type. A display conversion that needs one is marked
#    on its line with "display-float".
# 2. The data model (sim/model, its tests included) includes no header of the libraries of the
#    rules above it (sim/combat, sim/flow, sim/abilities): those register hooks with it instead.
# 3. The abilities (sim/abilities, its tests included) include no header of the match flow
#    (sim/flow), which sits above them and registers its services with them.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
files=$(find platform/lockstep sim -type f \( -name '*.h' -o -name '*.cpp' \) -not -path '*/tests/*' -not -path '*/bench/*' 2>/dev/null || true)
if [ -n "$files" ]; then
  hits=$(grep -nwE 'float|double|long double|float_t|double_t' $files | grep -v 'display-float' || true)
  if [ -n "$hits" ]; then
    echo "floating-point types on the simulation path:"
    echo "$hits"
    status=1
  fi
fi
model=$(find sim/model -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null || true)
if [ -n "$model" ]; then
  hits=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]sim/(combat|flow|abilities)/' $model || true)
  if [ -n "$hits" ]; then
    echo "sim/model includes a header of a higher simulation library:"
    echo "$hits"
    status=1
  fi
fi
# 3. The rules' libraries stay acyclic: sim/combat includes neither sim/flow nor sim/abilities, and
#    sim/abilities does not include sim/flow (tests included); a lower one declares a hook instead.
check_layer() {
  local dir=$1 pattern=$2 what=$3
  local src
  src=$(find "$dir" -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null || true)
  [ -n "$src" ] || return 0
  local found
  found=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]sim/('"$pattern"')/' $src || true)
  if [ -n "$found" ]; then
    echo "$what"
    echo "$found"
    status=1
  fi
}
check_layer sim/combat 'flow|abilities' "sim/combat includes a header of a higher simulation library:"
check_layer sim/abilities 'flow' "sim/abilities includes a header of sim/flow:"
[ $status -eq 0 ] && echo "source rules: ok"
exit $status
