#!/usr/bin/env bash
# scripts/compare-snapshots on two small runs: what each kind of entry makes
# comparable, and the entries that must fail the comparison.
set -uo pipefail
compare=$(dirname "$0")/../../scripts/compare-snapshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/a" "$work/b"
echo 0 >"$work/a/x.rc"
echo 0 >"$work/b/x.rc"
printf '%s\n' 'process id: 15000' 'last wait: event 1 of process 15004' 'child: process 15004' \
  '  - combo box "VC6" [VC6, VC2017] tooltip T' '  - call 1' '  - call 1 (thread 1)' 'at 0x77ad1e8c' >"$work/a/x.out"
printf '%s\n' 'process id: 388' 'last wait: event 1 of process 400' 'child: process 400' \
  '  - combo box "VC6" [VC2017, VC6] tooltip T' '  - call 1' 'at 0x7bc56490' >"$work/b/x.out"

# The program and its child on one side, the program's id twice on the other.
echo 0 >"$work/a/y.rc"
echo 0 >"$work/b/y.rc"
printf '%s\n' 'process id: 15000' 'child: process 15004' >"$work/a/y.out"
printf '%s\n' 'process id: 388' 'child: process 388' >"$work/b/y.out"

entries='number/(process id: |of process |process )/P/ -- ids
set/^  - combo box / -- order
^  - call 1 \(thread 1\)$ -- timing
s/^at 0x7[0-9a-f]+$/at ntdll/ -- place'
failed=0
# expect RESULT OUTPUT-PART DIFFERENCES [RUN]: the comparison's exit code and a part of what it prints.
expect() {
  printf '%s\n' "$3" >"$work/differences.txt"
  output=$(perl "$compare" "$work/differences.txt" "$work/a" a "$work/b" b "${4:-x}" 2>&1)
  result=$?
  if [ "$result" != "$1" ] || [[ "$output" != *"$2"* ]]; then
    echo "FAIL: expected exit $1 and \"$2\" with entries:"; printf '%s\n' "$3"; echo "got exit $result:"; echo "$output"
    failed=1
  fi
}
expect 0 "ok   x" "$entries"
expect 0 "       2  set/^  - combo box /" "$entries"
expect 1 "-child: process P2" "number/(process id: |process )/P/ -- ids" y
expect 1 '+  - combo box "VC6" [VC2017, VC6] tooltip T' "${entries/set*order/}"
expect 1 '"nowhere" matches nothing in the whole run' "$entries
nowhere -- none"
expect 1 "the pattern matches any line" "$entries
.* -- all"
expect 1 "leaves out every line" "$entries
. -- every"
expect 1 "an empty pattern" "$entries
s//x/ -- empty"
expect 1 'no " -- REASON"' "$entries
^x$"
exit $failed
