#!/usr/bin/env bash
# Builds Vorlix and starts it with the arguments given.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh" "$top/build" >/dev/null
exec "$top/build/app/vorlix" "$@"
