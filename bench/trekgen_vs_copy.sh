#!/bin/sh
# Times trekgen against copying what it writes, on public circuits (when
# they sit next to the checkout). Each run writes its listing with
# -targetfile and its trace to a file; copy_s is the time to cat each of
# the two files into a new file in the same folder. Tool and copy
# alternate three times and the best of each is kept. One line per run:
#
# trekgen-vs-copy circuit=<name> d=<diameter> paths=<n> bytes=<listing+trace bytes> s=<seconds> copy_s=<seconds> ratio=<s/copy_s> peak_kb=<peak resident KB>
#
# A run given a time limit that it reaches is run once; its line gives what
# it wrote until then, and a line "trekgen-vs-copy-limit" says so. Every
# file is capped at 4 GiB (ulimit -f) so that no run fills the disk; a run
# stopped there says so the same way.
#
# Circuits are looked for in the folder that BENCH_CIRCUITS names, when it
# is set (for circuits such as s382 and s641 that the public folder lacks),
# then among the public circuits.
#
# usage: trekgen_vs_copy.sh <trekgen binary> <source folder>
trekgen=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source=$2
public=$source/../shared/circuits
if [ ! -d "$public" ] && [ ! -d "${BENCH_CIRCUITS:-}" ]; then
  echo "(no public circuits at $public and no BENCH_CIRCUITS folder: no trekgen-vs-copy lines)"
  exit 0
fi
if [ ! -x /usr/bin/time ]; then
  echo "(GNU time is missing: no trekgen-vs-copy lines; install the package time)"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# 4 GiB per file, in the 512-byte blocks of sh's ulimit.
file_cap=8388608

now() { date +%s.%N; }

# run <circuit> <diameter> [<limit seconds>]
run() {
  circuit=$1
  diameter=$2
  limit=${3:-0}
  file=""
  for dir in "${BENCH_CIRCUITS:-}" "$public"; do
    if [ -n "$dir" ] && [ -f "$dir/$circuit.blif" ]; then
      file="$dir/$circuit.blif"
      break
    fi
  done
  if [ -z "$file" ]; then
    echo "(no $circuit.blif in BENCH_CIRCUITS or $public: no trekgen-vs-copy line for it)"
    return
  fi
  cp "$file" "$work/" || return
  best_s=""
  best_copy=""
  best_peak=""
  stopped=""
  for attempt in 1 2 3; do
    rm -f "$work/paths.txt" "$work/trace.txt"
    start=$(now)
    if [ "$limit" -gt 0 ]; then
      (cd "$work" && ulimit -f $file_cap && env -u DISPLAY /usr/bin/time -f '%M' -o time.txt \
        timeout -s KILL "$limit" "$trekgen" "$circuit" "$diameter" -targetfile paths.txt \
        2>trace.txt >/dev/null)
    else
      (cd "$work" && ulimit -f $file_cap && env -u DISPLAY /usr/bin/time -f '%M' -o time.txt \
        "$trekgen" "$circuit" "$diameter" -targetfile paths.txt 2>trace.txt >/dev/null)
    fi
    status=$?
    end=$(now)
    # GNU time appends a line of its own when the command fails.
    peak=$(tail -n 1 "$work/time.txt")
    s=$(echo "$end $start" | awk '{ printf "%.3f", $1 - $2 }')
    copy_start=$(now)
    cat "$work/paths.txt" >"$work/paths.copy"
    cat "$work/trace.txt" >"$work/trace.copy"
    copy_end=$(now)
    rm -f "$work/paths.copy" "$work/trace.copy"
    copy_s=$(echo "$copy_end $copy_start" | awk '{ printf "%.3f", $1 - $2 }')
    if [ -z "$best_s" ] || awk -v a="$s" -v b="$best_s" 'BEGIN { exit !(a < b) }'; then best_s=$s; fi
    if [ -z "$best_copy" ] || awk -v a="$copy_s" -v b="$best_copy" 'BEGIN { exit !(a < b) }'; then best_copy=$copy_s; fi
    if [ -z "$best_peak" ] || [ "$peak" -lt "$best_peak" ]; then best_peak=$peak; fi
    if [ "$status" -ne 0 ]; then
      stopped="status $status"
      [ "$limit" -gt 0 ] && [ "$status" -eq 137 ] && stopped="time limit of $limit s"
      [ "$status" -eq 153 ] && stopped="file size cap of 4 GiB"
      break
    fi
  done
  bytes=$(( $(wc -c <"$work/paths.txt") + $(wc -c <"$work/trace.txt") ))
  # The last path number written (the closing line when complete).
  paths=$(tail -n 1 "$work/paths.txt" | sed -n 's/^EXPLORATION TERMINATED FINDING \([0-9]*\) PATHS... $/\1/p')
  if [ -z "$paths" ]; then
    paths=$(tail -c 65536 "$work/paths.txt" | sed -n 's/^PATH: \([0-9]*\)$/\1/p' | tail -n 1)
    [ -n "$paths" ] || paths=0
  fi
  awk -v c="$circuit" -v d="$diameter" -v p="$paths" -v b="$bytes" -v s="$best_s" \
      -v cs="$best_copy" -v m="$best_peak" 'BEGIN {
    r = cs > 0 ? s / cs : 0;
    printf "trekgen-vs-copy circuit=%s d=%s paths=%s bytes=%s s=%.3f copy_s=%.3f ratio=%.2f peak_kb=%s\n",
           c, d, p, b, s, cs, r, m }'
  if [ -n "$stopped" ]; then
    pending=$(grep -c '^---> ' "$work/trace.txt")
    echo "trekgen-vs-copy-limit circuit=$circuit d=$diameter stopped=\"$stopped\" paths_written=$paths trace_bytes=$(wc -c <"$work/trace.txt") conditions_walked=$pending"
  fi
  rm -f "$work/paths.txt" "$work/trace.txt" "$work/$circuit.blif" "$work/$circuit.log"
}

run s298 6
run s386 3
run s344 2
run s1488 2
run s820 1
run s510 2
run s510 3 120
run s5378 1 120
run s641 1 120
# Memory of an "inf" run over a minute.
run s382 inf 60
