#!/usr/bin/env bash
# CPU time an idle editor uses: starts tam in a detached tmux session, waits until its screen is
# up, then reads the process's user and system time (clock ticks, /proc/PID/stat fields 14 and
# 15) at the start and the end of a quiet period.
# Usage: bench/idle_cpu.sh [path/to/tam] [seconds]
set -euo pipefail
tam=${1:-$(dirname "$0")/../build/tam}
seconds=${2:-10}
sock="tam-idle-$$"
trap 'tmux -L "$sock" kill-server 2>/dev/null || true' EXIT
tmux -L "$sock" -f /dev/null new-session -d -s idle -x 80 -y 25 "$tam"
for _ in $(seq 50); do
  tmux -L "$sock" capture-pane -p -t idle | grep -q 'File:' && break
  sleep 0.1
done
pid=$(tmux -L "$sock" display -p -t idle '#{pane_pid}')
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(ticks)
sleep "$seconds"
after=$(ticks)
hz=$(getconf CLK_TCK)
echo "idle for ${seconds}s: $((after - before)) ticks of CPU (1 tick = 1/${hz}s)"
