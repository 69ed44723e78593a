#!/usr/bin/env bash
# Shared set-up for ./run and ./test: installs the Debian packages the build needs when any is
# missing, then configures and builds into build/. Safe to run again; it only does what is missing.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# wamerican: the word list the build makes the spelling dictionaries from; hunspell and
# hunspell-en-us: only for bench/spelling.sh. libcairo2-dev: the PDF printer driver; cups and
# cups-client: LPT1's default `lp` and the CUPS test's own server; poppler-utils: the PDF tests.
packages=(g++ cmake make pkg-config libgtest-dev libbenchmark-dev libncurses-dev libvterm-dev
          python3 python3-pyte tmux man-db wamerican hunspell hunspell-en-us
          libcairo2-dev cups cups-client poppler-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing Debian packages: ${missing[*]}" >&2
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq || true
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

build="$top/build"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
jobs=$(nproc 2>/dev/null || echo 2)
cmake --build "$build" -j "$jobs" "$@"
