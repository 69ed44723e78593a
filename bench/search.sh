#!/usr/bin/env bash
# Search speed against grep and vim on the same 100 MB text, a word found only on its last line.
#   1. tam_bench builds the text in line records, times tam's forward scan over it (exact,
#      ignoring case, whole word), the whole find command (scan, view, recount, repaint) and a
#      replacement of a frequent word throughout 10 MB, and writes the 100 MB text to a file;
#   2. grep searches that file (best of three, file in the page cache);
#   3. tam and vim, each opening the file in a tmux pseudo-terminal, repeat the search
#      from the top of the text, timed from the key to the match on the screen;
#   4. vim times its own search of the loaded file with reltime() (best of three), so that
#      neither side counts loading the file.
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

# As the user sees it, in a tmux pseudo-terminal: from the key that repeats the search (tam's ^L,
# vim's n) with the cursor at the top of the text until the last line shows on the screen. Each
# is the best of three; the screen is read every 10 ms or so.
last_line=$(tail -1 "$text")
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
shows() { tmux -L "$sock" capture-pane -p -t "$1" | grep -qF -- "$2"; }
wait_shows() {
  for _ in $(seq 6000); do shows "$1" "$2" && return 0; sleep 0.01; done
  echo "screen of $1 never showed: $2" >&2; return 1
}
wait_gone() {
  for _ in $(seq 6000); do shows "$1" "$2" || return 0; sleep 0.01; done
  echo "screen of $1 kept showing: $2" >&2; return 1
}
# repeat_search SESSION TOP-KEYS REPEAT-KEY: prints the best time in ms.
repeat_search() {
  local best=999999 t0 t1
  for _ in 1 2 3; do
    tmux -L "$sock" send-keys -t "$1" $2
    wait_gone "$1" "$last_line"
    t0=$(now_ms)
    tmux -L "$sock" send-keys -t "$1" "$3"
    wait_shows "$1" "$last_line"
    t1=$(now_ms)
    [ $((t1 - t0)) -lt "$best" ] && best=$((t1 - t0))
  done
  echo "$best"
}

echo "== in a pseudo-terminal, as seen on the screen"
first_line=$(head -1 "$text")
tmux -L "$sock" -f /dev/null new-session -d -s tam -x 80 -y 25 "$build/tam '$text'"
wait_shows tam "$first_line"
tmux -L "$sock" send-keys -t tam C-q f
wait_shows tam "Find:"
tmux -L "$sock" send-keys -t tam -l "$word"
tmux -L "$sock" send-keys -t tam Enter
wait_shows tam "Options:"
tmux -L "$sock" send-keys -t tam Enter
wait_shows tam "$last_line"
printf 'tam ^L    %8d ms\n' "$(repeat_search tam "C-q r" C-l)"
tmux -L "$sock" kill-session -t tam

if command -v vim >/dev/null; then
  tmux -L "$sock" -f /dev/null new-session -d -s vi -x 80 -y 25 \
    "vim -u NONE -N -n -i NONE '$text'"
  wait_shows vi "$first_line"
  tmux -L "$sock" send-keys -t vi -l "/$word"
  tmux -L "$sock" send-keys -t vi Enter
  wait_shows vi "$last_line"
  printf 'vim n     %8d ms\n' "$(repeat_search vi gg n)"
  tmux -L "$sock" send-keys -t vi Escape ":qa!" Enter
fi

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
