#!/bin/sh
# Writes the pinned listings, traces and logs of every run in manifest.txt
# (or the manifest named second, e.g. public_manifest.txt, whose circuits
# come from the public circuits next to the checkout) with the trekgen
# binary given as first argument. Each run happens in a
# scratch folder holding only its circuit; the expected texts land beside
# this script as <run key>.out (listing, or target file), .err and .log,
# and .status.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bin=$1
manifest=${2:-manifest.txt}
examples=$here/../../../../examples
public=$here/../../../../../shared/circuits
while read -r circuit rest; do
  [ -n "$circuit" ] || continue
  key=$(echo "$circuit $rest" | sed 's/ *$//; s/ /_/g')
  work=$(mktemp -d)
  if [ -f "$here/$circuit.blif" ]; then cp "$here/$circuit.blif" "$work/";
  elif [ -f "$examples/$circuit.blif" ]; then cp "$examples/$circuit.blif" "$work/";
  else cp "$public/$circuit.blif" "$work/"; fi
  status=0
  (cd "$work" && env -u DISPLAY "$bin" "$circuit" $rest >run.out 2>run.err </dev/null) || status=$?
  case "$rest" in
    *-targetfile*) cp "$work/paths.txt" "$here/$key.out" ;;
    *) cp "$work/run.out" "$here/$key.out" ;;
  esac
  cp "$work/run.err" "$here/$key.err"
  cp "$work/$circuit.log" "$here/$key.log"
  echo "$status" > "$here/$key.status"
  rm -rf "$work"
done < "$here/$manifest"
