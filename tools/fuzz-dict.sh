#!/usr/bin/env bash
# Fuzzes the dictionary loader: builds spelling/fuzz/dictload_fuzz.cpp with clang's libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer into build-fuzz/ (apart from the normal
# build), seeds it with small dictionaries made by tam-mkdict, and runs it.
# Usage: tools/fuzz-dict.sh [seconds, default 60] [more libFuzzer options]
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$top/build-fuzz"
seconds=${1:-60}
shift || true
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAM_FUZZ=ON -DTAM_TESTS=OFF -DTAM_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target dict_fuzz tam-mkdict
corpus="$build/dict-corpus"
if [ ! -d "$corpus" ]; then
  mkdir -p "$corpus" "$build/seeds"
  printf 'receive\nreceiver\ncat\nthe\nbelieve\nzyzzyva\n\xc3\xa9clair\n' > "$build/seeds/a.txt"
  printf "don't\nwon't\nfamously\nnationally\ninformation\nconditioning\n" > "$build/seeds/b.txt"
  for s in a b; do
    "$build/tam-mkdict" -o "$build/seeds/$s" "$build/seeds/$s.txt" >/dev/null
    cp "$build/seeds/$s/ZORMAIN.DIC" "$corpus/main-$s"
  done
fi
ASAN_OPTIONS=detect_leaks=1 "$build/dict_fuzz" -max_total_time="$seconds" -max_len=65536 \
  -timeout=10 "$@" "$corpus"
