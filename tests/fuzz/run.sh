#!/bin/sh
# Runs both fuzz targets side by side for the given number of seconds:
# AFL++ on the trekgen tool (each input is a circuit, run with diameter 1)
# and libFuzzer on the expression parser. Findings are left in
# <out>/afl/default/{crashes,hangs} and <out>/expr/crash-* ; the script
# ends with status 1 when there is any.
#   run.sh <seconds> <afl trekgen binary> <expression fuzzer> <out folder>
set -u
seconds=$1 tool=$2 expr_fuzzer=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

mkdir -p "$out/seeds" "$out/work" "$out/expr" "$out/expr_corpus"
cp "$here"/blif/*.blif "$root"/examples/*.blif "$root"/tests/tool/hostile/*.blif "$out/seeds/"
cp "$here"/expr/* "$out/expr_corpus/"

export AFL_SKIP_CPUFREQ=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1 AFL_NO_UI=1
unset DISPLAY
# The tool reads <name>.blif and writes <name>.log beside it.
nice afl-fuzz -V "$seconds" -t 2000 -m none -x "$here/blif.dict" -i "$out/seeds" -o "$out/afl" \
  -f "$out/work/case.blif" -- "$tool" "$out/work/case" 1 > "$out/afl.txt" 2>&1 &
afl=$!
nice "$expr_fuzzer" -max_total_time="$seconds" -timeout=2 -rss_limit_mb=2048 \
  -artifact_prefix="$out/expr/" "$out/expr_corpus" "$here/expr" > "$out/expr.txt" 2>&1 &
expr=$!
wait $afl
wait $expr

status=0
for d in "$out/afl/default/crashes" "$out/afl/default/hangs"; do
  n=$(find "$d" -type f ! -name README.txt 2>/dev/null | wc -l)
  echo "$d: $n"
  [ "$n" -eq 0 ] || status=1
done
grep -a -E "^Done [0-9]+ runs" "$out/expr.txt"
n=$(find "$out/expr" -name 'crash-*' -o -name 'timeout-*' -o -name 'leak-*' -o -name 'oom-*' | wc -l)
echo "expression parser findings: $n"
[ "$n" -eq 0 ] || status=1
grep -E "execs_done|unique_crashes|saved_crashes|saved_hangs" "$out/afl/default/fuzzer_stats" 2>/dev/null
exit $status
