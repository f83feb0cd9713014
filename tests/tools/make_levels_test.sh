#!/usr/bin/env bash
# The level scaffold writes a new scene that loads, passes validate and is laid out like the
# shipped files, and refuses to overwrite a file that exists. Usage: make_levels_test.sh RUNSHOT
set -euo pipefail
runshot=$1
cd "$(dirname "$0")/../.."
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
python3 tools/make_levels.py trial --length 90 --seed 3 --out "$out"
"$runshot" validate "$out/trial.json"
python3 tools/format_json.py --check "$out/trial.json"
echo '{"objects": []}' > "$out/kept.json"
if python3 tools/make_levels.py kept --out "$out" 2>"$out/refusal"; then
  echo "make_levels overwrote an existing file" >&2
  exit 1
fi
grep -q "exists; nothing written" "$out/refusal"
[ "$(cat "$out/kept.json")" = '{"objects": []}' ] || { echo "the existing file changed" >&2; exit 1; }
if python3 tools/make_levels.py ../escape --out "$out" 2>/dev/null; then
  echo "a name with a path was accepted" >&2
  exit 1
fi
echo "make_levels: scaffolds a sound level and overwrites nothing"
