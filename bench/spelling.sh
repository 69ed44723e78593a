#!/usr/bin/env bash
# Spelling check speed against hunspell on the same 1 MB of English, and the time to make the
# dictionaries from Debian's wamerican list.
#   1. The text: Debian's license texts and package copyright files, one after another, cut to
#      1 MB at a line end.
#   2. tam_bench checks every word of it in a window with the dictionaries the build made (the
#      check's scanner and lookups; words per second), and times making the dictionaries in
#      memory.
#   3. hunspell -l (Debian's hunspell with hunspell-en-us) lists the misspelt words of the same
#      file, best of three; its start-up (an empty input) is timed apart.
#   4. tam-mkdict makes both dictionary files from wamerican, best of three.
# Usage: bench/spelling.sh [build directory]
set -euo pipefail
build=${1:-$(dirname "$0")/../build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
text="$work/english.txt"

{
  for f in $(ls /usr/share/common-licenses/* | sort); do [ -f "$f" ] && cat "$f"; done
  for d in $(ls -d /usr/share/doc/* | sort); do [ -f "$d/copyright" ] && cat "$d/copyright"; done
} | head -c 1048576 | sed '$d' > "$text" || true  # cut at a line end
bytes=$(stat -c %s "$text")

echo "== tam: check $bytes bytes in a window; make the dictionaries in memory"
out=$(XDG_CONFIG_HOME="$work" TAM_SPELL_TEXT="$text" "$build/tam_bench" \
        --benchmark_filter='SpellCheck1MB|MakeDictionaries' 2>/dev/null | grep BM_)
echo "$out"
words=$(echo "$out" | grep -o 'words=[0-9.k]*' | tail -1 | cut -d= -f2)
case "$words" in *k) words=$(echo "${words%k} * 1000" | bc -l | cut -d. -f1) ;; esac

best() { sort -g | head -1; }
timeit() {
  for _ in 1 2 3; do
    s=$(date +%s.%N); "$@" >/dev/null; e=$(date +%s.%N)
    echo "$e - $s" | bc -l
  done | best
}

if command -v hunspell >/dev/null; then
  echo "== hunspell -d en_US -l on the same file ($words words as tam counts them)"
  t=$(timeit sh -c "hunspell -d en_US -l < '$text'")
  t0=$(timeit sh -c "hunspell -d en_US -l < /dev/null")
  printf 'hunspell  %8.1f ms  %9.0f words/s  (start-up %.1f ms; without it %.0f words/s)\n' \
    "$(echo "$t * 1000" | bc -l)" "$(echo "$words / $t" | bc -l)" "$(echo "$t0 * 1000" | bc -l)" \
    "$(echo "$words / ($t - $t0)" | bc -l)"
  echo "misspelt (hunspell): $(hunspell -d en_US -l < "$text" | wc -l)"
else
  echo "hunspell is not installed (apt-get install hunspell hunspell-en-us)"
fi

echo "== tam-mkdict on /usr/share/dict/american-english"
t=$(timeit "$build/tam-mkdict" -o "$work/dict" /usr/share/dict/american-english)
printf 'tam-mkdict %7.1f ms\n' "$(echo "$t * 1000" | bc -l)"
ls -l "$work/dict"
