#!/bin/sh
# Runs trekgen over the example circuits, the benchmark circuit of the
# project and, when the public circuits sit next to the checkout, a few of
# them; reports the paths found, the time, the paths per second and the
# peak memory of each run; then trekgen_vs_copy.sh times the tool against
# copying its output on the public circuits (and those of the folder that
# BENCH_CIRCUITS names), and trekgen_inf_memory.sh follows the memory of
# "inf" runs over a minute.
#
# usage: trekgen_bench.sh <trekgen binary> <source folder>
trekgen=$1
source=$2
public=$source/../shared/circuits
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ -x /usr/bin/time ]; then
  timer=/usr/bin/time
else
  echo "(GNU time is missing: no peak memory; install the package time)"
  timer=""
fi

printf '%-22s %-10s %10s %9s %12s %12s\n' circuit diameter paths seconds paths/s "peak KB"
run() {
  circuit=$1
  shift
  (
    cd "$work" || exit 1
    start=$(date +%s.%N)
    if [ -n "$timer" ]; then
      env -u DISPLAY "$timer" -f '%M' -o time.txt "$trekgen" "$circuit" "$@" >out.txt 2>/dev/null
    else
      env -u DISPLAY "$trekgen" "$circuit" "$@" >out.txt 2>/dev/null
    fi
    status=$?
    end=$(date +%s.%N)
    paths=$(tail -n 1 out.txt | sed -n 's/^EXPLORATION TERMINATED FINDING \([0-9]*\) PATHS... $/\1/p')
    peak=$( [ -n "$timer" ] && tail -n 1 time.txt || echo "-")
    if [ "$status" -ne 0 ] || [ -z "$paths" ]; then
      printf '%-22s %-10s failed with status %s\n' "$circuit" "$*" "$status"
      return
    fi
    awk -v c="$circuit" -v d="$*" -v p="$paths" -v s="$start" -v e="$end" -v m="$peak" 'BEGIN {
      t = e - s; if (t <= 0) t = 0.001;
      printf "%-22s %-10s %10d %9.2f %12.0f %12s\n", c, d, p, t, p / t, m }'
  )
}

cp "$source"/examples/*.blif "$source"/bench/trekgen_pipeline.blif "$work"/
run toggle 12
run counter 12 -state
run traffic 12
run trekgen_pipeline 8
run trekgen_pipeline 8 -state

if [ -d "$public" ]; then
  for c in s27 s298 s344 s386; do cp "$public/$c.blif" "$work"/; done
  run s27 5
  run s298 5
  run s344 2
  run s386 2
else
  echo "(no public circuits at $public)"
fi

sh "$source/bench/trekgen_vs_copy.sh" "$trekgen" "$source"
sh "$source/bench/trekgen_inf_memory.sh" "$trekgen" "$source"
