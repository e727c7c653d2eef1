#!/usr/bin/env bash
# Runs every built fuzz target for the given number of seconds each,
# starting from its seed corpus when one exists.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$1
seconds=${2:-30}
status=0
while IFS= read -r target; do
  name=$(basename "$target")
  work=$(mktemp -d)
  seeds=$(find "$top/fuzz" -type d -name "${name}_seeds" | head -n 1)
  echo "fuzzing $name for ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -print_final_stats=1 "$work" ${seeds:+"$seeds"} \
       > "$work.log" 2>&1; then
    tail -n 60 "$work.log"
    status=1
  else
    grep -E 'stat::number_of_executed_units' "$work.log" || true
  fi
  rm -rf "$work" "$work.log"
done < <(find "$build/fuzz" -type f -name '*_fuzz' -perm -u+x | sort)
exit $status
