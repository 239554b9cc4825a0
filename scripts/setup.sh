#!/usr/bin/env bash
# Installs the Debian packages the project builds with, only those that are missing.
# Safe to run again: a second run with everything present costs a second.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ ccache pkg-config
  libmsgpack-cxx-dev nlohmann-json3-dev libasio-dev libcpp-httplib-dev libssl-dev
  libfmt-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev lld
  tzdata
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev xvfb xauth fonts-dejavu-core
  libpolyclipping-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "setup: missing packages (${missing[*]}) and neither root nor sudo is available" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
