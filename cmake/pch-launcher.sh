#!/usr/bin/env bash
# Compiler launcher of a shared precompiled header's target (cmake/Rk.cmake, rk_test_pch).
# Usage: pch-launcher.sh <source dir> <build dir> <compiler> <arguments...>
#
# The header itself is always compiled here, never taken from the compiler cache: a precompiled
# header names every header it read by its absolute path, and one made in another checkout would
# point at that checkout's files. Beside it (<output>.sum) this writes a checksum of what went
# into it: the command line and every file it read, with the checkout's and the build folder's
# paths taken out (the list itself is kept in <output>.inputs). The compiler cache hashes that checksum instead of the header
# (CCACHE_PCH_EXTSUM), so the units that use the header hit the cache from a clone at any path
# and miss as soon as a header or a flag under it changes.
# Any other unit of the target (the small file the header is attached to) compiles as usual.
set -euo pipefail
source_dir="$1"
build_dir="$2"
shift 2
output=""
depfile=""
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  case "${args[$i]}" in
    -o) output="${args[$((i + 1))]}" ;;
    -MF) depfile="${args[$((i + 1))]}" ;;
  esac
done
"$@"
case "$output" in
  *.pch | *.gch) ;;
  *) exit 0 ;;
esac
if [ -z "$depfile" ] || [ ! -f "$depfile" ]; then
  echo "pch-launcher.sh: no dependency file for $output, so no checksum beside it" >&2
  rm -f "$output.sum"
  exit 0
fi
strip_paths() { sed -e "s|$build_dir|<build>|g" -e "s|$source_dir|<source>|g"; }
{
  printf '%s\n' "$@" | strip_paths
  # The dependency file: "target: dep dep \" lines; the first word is the output itself.
  # Sorted once the paths are relative, so that the order is the same in every checkout.
  sed -e 's/\\$//' "$depfile" | tr ' ' '\n' | sed -e '/^$/d' -e '/:$/d' | sort -u |
    while read -r dep; do
      printf '%s %s\n' "$(printf '%s' "$dep" | strip_paths)" "$(sha256sum <"$dep" | cut -d' ' -f1)"
    done | sort
} >"$output.inputs"
# The list stays beside the header, so that a miss can be traced to the file that differs.
sha256sum <"$output.inputs" | cut -d' ' -f1 >"$output.sum.new"
mv "$output.sum.new" "$output.sum"
