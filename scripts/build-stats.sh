#!/usr/bin/env bash
# The slowest build steps of the last build, from Ninja's log.
#   scripts/build-stats.sh [BUILD_DIR] [COUNT]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${1:-${BUILD_DIR:-$ROOT/build}}"
COUNT="${2:-10}"
python3 - "$BUILD_DIR/.ninja_log" "$COUNT" <<'PY'
import sys
path, count = sys.argv[1], int(sys.argv[2])
# Ninja appends a line per step and run; the last line of an output is its latest build.
steps = {}
with open(path) as log:
    for line in log:
        if line.startswith('#'):
            continue
        start, end, _, output, _ = line.rstrip('\n').split('\t')
        steps[output] = int(end) - int(start)
total = sum(steps.values())
print(f"{len(steps)} steps, {total / 1000:.0f} s summed over all steps")
for output, ms in sorted(steps.items(), key=lambda kv: -kv[1])[:count]:
    print(f"{ms / 1000:8.1f} s  {output}")
PY
