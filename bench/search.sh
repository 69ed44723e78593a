#!/usr/bin/env bash
# Search speed against grep and vim on the same 100 MB text, a word found only on its last line.
#   1. tam_bench builds the text in line records, times tam's forward scan over it (exact,
#      ignoring case, whole word), the whole find command (scan, view, recount, repaint) and a
#      replacement of a frequent word throughout 10 MB, and writes the 100 MB text to a file;
#   2. grep searches that file (best of three, file in the page cache);
#   3. vim, running in a tmux pseudo-terminal, loads the file and times its own search of it
#      with reltime() (best of three), so that neither side counts loading the file.
# Usage: bench/search.sh [build directory]
set -euo pipefail
build=${1:-$(dirname "$0")/../build}
work=$(mktemp -d)
sock="tam-search-$$"
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
text="$work/text.txt"
word=thermostat

echo "== tam: scan and find command in memory (100 MB), replace throughout (10 MB)"
TAM_SEARCH_TEXT="$text" "$build/tam_bench" --benchmark_filter='ScanLastLine|FindCommand|ReplaceFrequent' \
  2>/dev/null | grep BM_

bytes=$(stat -c %s "$text")
best() { sort -g | head -1; }

echo "== grep on the same $bytes bytes"
for flags in "" "-i" "-w"; do
  t=$(for _ in 1 2 3; do
        s=$(date +%s.%N); grep $flags -c "$word" "$text" >/dev/null; e=$(date +%s.%N)
        echo "$e - $s" | bc -l
      done | best)
  printf 'grep %-3s %8.1f ms  %8.1f MB/s\n' "$flags" "$(echo "$t * 1000" | bc -l)" \
    "$(echo "$bytes / $t / 1048576" | bc -l)"
done

if command -v vim >/dev/null; then
  echo "== vim: its own search of the loaded file, in a pseudo-terminal"
  out="$work/vim.txt"
  script="$work/time.vim"
  cat >"$script" <<EOF
let s:best = 1.0e9
for i in range(3)
  call cursor(1, 1)
  let s:t = reltime()
  execute "normal! /$word\<CR>"
  let s:took = reltimefloat(reltime(s:t))
  if s:took < s:best
    let s:best = s:took
  endif
endfor
call writefile([printf('%.6f', s:best), string(line('.'))], '$out')
qall!
EOF
  tmux -L "$sock" -f /dev/null new-session -d -s vim -x 80 -y 25 \
    "vim -u NONE -N -n -i NONE -c 'source $script' '$text'"
  for _ in $(seq 600); do [ -s "$out" ] && break; sleep 0.2; done
  if [ -s "$out" ]; then
    t=$(sed -n 1p "$out")
    printf 'vim /     %8.1f ms  %8.1f MB/s  (match on line %s)\n' "$(echo "$t * 1000" | bc -l)" \
      "$(echo "$bytes / $t / 1048576" | bc -l)" "$(sed -n 2p "$out")"
  else
    echo "vim gave no result"
  fi
fi
