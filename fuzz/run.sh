#!/usr/bin/env bash
# Runs one fuzz target over its seeds for a number of seconds:
#   fuzz/run.sh <target> [seconds] [extra libFuzzer options...]
# New inputs go to build/fuzz/corpus/<target>, findings to build/fuzz/findings,
# and the logs of -jobs=N runs to build/fuzz/logs/<target>.
# The seeds are the repository's test data and the files the release build
# compiles from assets/ (build it first: cmake --build --preset release).
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?target name, e.g. fuzz_png_reader}
seconds=${2:-300}
shift $(( $# < 2 ? $# : 2 ))
# Absolute paths: a target may change its working directory (the store
# loader reads "rms.dat" from it).
root=$(pwd)
data=$root/build/release/assets/data
fonts=$root/build/release/tools/fontsets
case "$target" in
  fuzz_png_reader|fuzz_image_create|fuzz_change_pal)
    seeds=(tests/data/png/pngsuite tests/data/png/crashers assets/images) ;;
  # Store names up to 65,535 bytes: inputs may be longer than libFuzzer's default.
  fuzz_rms) seeds=(fuzz/seeds/rms); set -- -max_len=200000 "$@" ;;
  fuzz_byte_array) seeds=(fuzz/seeds/rms tests/data/png/pngsuite "$data/l0") ;;
  fuzz_resource_pack) seeds=("$data/r0") ;;
  fuzz_language) seeds=("$data/l0") ;;
  fuzz_menu) seeds=("$data/m") ;;
  fuzz_glyph_table) seeds=("$data/118.bin" "$data/119.bin" "$data/120.bin" "$data/121.bin") ;;
  fuzz_font_metrics) seeds=("$fonts") ;;
  fuzz_audio) seeds=(tests/emulator/profile/media/data assets/sounds) ;;
  *) echo "unknown target $target" >&2; exit 2 ;;
esac
corpus=$root/build/fuzz/corpus/$target
findings=$root/build/fuzz/findings/$target
logs=$root/build/fuzz/logs/$target
mkdir -p "$corpus" "$findings" "$logs"
# Single files (and the metrics files of every handset) are copied into the
# corpus; folders are read as they are.
dirs=()
for s in "${seeds[@]}"; do
  if [ "$target" = fuzz_font_metrics ]; then
    find "$s" -name '*.cor' | while read -r f; do cp "$f" "$corpus/$(echo "$f" | tr / _)"; done
  elif [ -d "$s" ]; then
    dirs+=("$(realpath "$s")")
  else
    cp "$s" "$corpus/"
  fi
done
# libFuzzer writes each job's log (fuzz-N.log) to the working directory; one
# folder per target keeps parallel targets from overwriting each other's.
cd "$logs"
exec "$root/build/fuzz/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
  -artifact_prefix="$findings/" -print_final_stats=1 "$@" "$corpus" "${dirs[@]}"
