#!/usr/bin/env bash
# The whole game, headless: a fresh save through every harbour to the rebirth and 45 minutes
# past it. Prints the wall time, the play hours reached and how the run ended, so a change to the
# game's speed or its pacing shows in one line; exits 1 when the run did not play the whole game
# (a harbour never reached, no rebirth, no summary, no report) or touched the player's save.
#   bench/journey.sh [build dir] [seed]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seed=${2:-7}
game="$build/quaymora"
[ -x "$game" ] || { echo "no $game: build first (cmake --build --preset default)" >&2; exit 2; }
data=$(mktemp -d)
out="$data/journey.out"
trap 'rm -rf "$data"' EXIT
start=$(date +%s.%N)
/usr/bin/env time -f "%U %S" -o "$data/cpu" "$game" --headless --journey --seed="$seed" --data-dir="$data" >"$out" 2>"$data/err" ||
  { echo "the journey failed:" >&2; tail -5 "$data/err" >&2; exit 1; }
end=$(date +%s.%N)
read -r user sys <"$data/cpu"
# The last logged line is "JOURNEY <hours>h END <reason>".
last=$(grep -E '^JOURNEY +[0-9.]+h END ' "$out" | tail -1)
hours=$(sed -E 's/^JOURNEY +([0-9.]+)h END .*/\1/' <<<"$last")
reason=$(sed -E 's/^JOURNEY +[0-9.]+h END //' <<<"$last")
stalls=$(grep -cE '^JOURNEY +[0-9.]+h STALL ' "$out" || true)
printf 'journey seed=%s wall=%.1fs user=%.1fs sys=%.1fs play=%sh end="%s" stall_lines=%s\n' \
  "$seed" "$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')" "$user" "$sys" "$hours" "$reason" "$stalls"
missing=()
for line in "UNLOCK r2" "UNLOCK r3" "UNLOCK r4" "UNLOCK r5" "NEW VOYAGE +" "END after New Voyage" \
  "JOURNEY SUMMARY" "JOURNEY JOBS " "JOURNEY STATS "; do
  grep -qF "$line" "$out" || missing+=("$line")
done
[ -f "$data/autotest_save.json" ] || missing+=("autotest_save.json")
[ -s "$data/journey/report.json" ] || missing+=("journey/report.json")
[ -s "$data/journey/pacing.png" ] || missing+=("journey/pacing.png")
[ ! -e "$data/save.json" ] || missing+=("(the player's save.json was written)")
if [ "${#missing[@]}" -gt 0 ]; then
  printf 'journey FAIL, missing: %s\n' "${missing[*]}" >&2
  exit 1
fi
