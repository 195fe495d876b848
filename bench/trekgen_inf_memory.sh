#!/bin/sh
# The memory of "inf" runs, whose paths may be thousands of steps deep: each
# run goes on for a minute with its listing and trace thrown away, and its
# resident memory is read at 15, 30 and 60 seconds. It must stay flat once
# the deepest path is reached. One line per run:
#
# trekgen-inf-memory circuit=<name> rss_kb_15s=<KB> rss_kb_30s=<KB> rss_kb_60s=<KB> peak_kb=<KB>
#
# (a run that ends before a reading says "ended" there). The project's own
# bench/trekgen_deep.blif always runs; s382 runs when it is found in the
# folder that BENCH_CIRCUITS names or among the public circuits.
#
# usage: trekgen_inf_memory.sh <trekgen binary> <source folder>
trekgen=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source=$2
public=$source/../shared/circuits
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The file of a circuit: the bench's own, then BENCH_CIRCUITS, then the
# public circuits.
circuit_file() {
  for dir in "$source/bench" "${BENCH_CIRCUITS:-}" "$public"; do
    if [ -n "$dir" ] && [ -f "$dir/$1.blif" ]; then
      echo "$dir/$1.blif"
      return 0
    fi
  done
  return 1
}

rss_of() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null; }
peak_of() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status" 2>/dev/null; }

run() {
  circuit=$1
  file=$(circuit_file "$circuit") || {
    echo "(no $circuit.blif in BENCH_CIRCUITS or $public: no trekgen-inf-memory line for it)"
    return
  }
  cp "$file" "$work/" || return
  (cd "$work" && exec env -u DISPLAY "$trekgen" "$circuit" inf >/dev/null 2>&1) &
  pid=$!
  line="trekgen-inf-memory circuit=$circuit"
  peak=""
  elapsed=0
  for at in 15 30 60; do
    sleep $((at - elapsed))
    elapsed=$at
    rss=$(rss_of $pid)
    if [ -z "$rss" ]; then
      line="$line rss_kb_${at}s=ended"
      continue
    fi
    peak=$(peak_of $pid)
    line="$line rss_kb_${at}s=$rss"
  done
  kill $pid 2>/dev/null
  wait $pid 2>/dev/null
  echo "$line peak_kb=${peak:--}"
  rm -f "$work/$circuit.blif" "$work/$circuit.log"
}

run trekgen_deep
run s382
