#!/usr/bin/env bash
# Regenerates assets/sounds: the music MIDI files and all eleven MP3s.
# Needs python3, fluidsynth, timgm6mb-soundfont, sox, lame, g++ and libmpg123-dev;
# not part of the game build.
#   tools/sounds/make-sounds.sh [--check | --effects]
# --effects remakes only the synthesized effects (114-116; sox and lame suffice).
# All end by measuring the MP3s (levels, lengths, loop seams) and fail when a loop
# does not decode to exactly its bars; --check only measures the committed files.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="$root/assets/sounds"
soundfont=/usr/share/sounds/sf2/TimGM6mb.sf2
rate=44100      # render rate
outrate=22050   # mono MP3 rate
bitrate=64      # kbit/s, CBR
peak=-1.5       # dBFS before encoding; leaves room for the codec's overshoot
preroll=1152    # samples of wrapped signal around each loop for the encoder

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

check() {
  # Levels through sox, exact lengths and loop seams through libmpg123 as the game decodes them.
  for f in "$out"/*.mp3; do
    lame --quiet --decode "$f" "$work/check.wav"
    printf '%s  %s\n' "$(basename "$f")" \
      "$(sox "$work/check.wav" -n stat 2>&1 | awk -F: '/Maximum amp|Minimum amp|RMS +amp/ {gsub(/ +/," ",$2); printf "%s:%s ", $1, $2}')"
  done
  g++ -std=c++20 -O2 -o "$work/mp3probe" "$here/mp3probe.cpp" -lmpg123
  "$work/mp3probe" "$out"/*.mp3 | sed "s|$out/||"
  # A loop must decode to exactly its bars, or it drifts against itself when repeated.
  local bad=0
  while read -r id kind beats tempo_us; do
    [ "$kind" = loop ] || continue
    local want=$(( beats * tempo_us * outrate / 1000000 ))
    local got
    got=$("$work/mp3probe" "$out/$id.mp3" | sed -n 's/.* \([0-9]*\) samples.*/\1/p')
    if [ "$got" != "$want" ]; then echo "$id.mp3: $got samples, the loop has $want"; bad=1; fi
  done < <(python3 "$here/compose.py" "$work/list-only")
  du -cb "$out"/*.mp3 | tail -1
  return $bad
}

if [ "${1:-}" = "--check" ]; then check; exit; fi

encode() {  # wav mp3
  lame --quiet -m m -b "$bitrate" --resample 22.05 "$1" "$2"
}

render() {  # mid f32
  fluidsynth -ni -q -o synth.chorus.active=0 -o audio.file.format=float -g 0.5 \
    -F "$work/render.wav" -r "$rate" "$soundfont" "$1" >/dev/null
  sox -V1 "$work/render.wav" -t f32 "$2" remix - rate -v "$outrate"
}

mkdir -p "$out"
if [ "${1:-}" != "--effects" ]; then
  python3 "$here/compose.py" "$out" >/dev/null
  python3 "$here/compose.py" "$work/passes" --passes 3 > "$work/list"

  while read -r id kind beats tempo_us; do
    render "$work/passes/$id.mid" "$work/$id.f32"
    if [ "$kind" = loop ]; then
      samples=$(( beats * tempo_us * outrate / 1000000 ))
      python3 "$here/pcm.py" loop "$work/$id.f32" "$outrate" "$samples" "$peak" "$work/$id.wav" "$preroll"
      encode "$work/$id.wav" "$out/$id.mp3"
      python3 "$here/pcm.py" gapless "$out/$id.mp3" "$preroll"
    else
      python3 "$here/pcm.py" once "$work/$id.f32" "$outrate" "$peak" "$work/$id.wav"
      encode "$work/$id.wav" "$out/$id.mp3"
    fi
  done < "$work/list"
fi

# Effects, synthesized. Each ends in silence and plays once.
fx() {  # id sox-effects... ; mixes the layers in $work/layer*.wav
  # Room for the echo and reverb tails, then a short fade so the effect ends on silence,
  # and a 6 ms fade-in so it starts on silence too instead of clicking in.
  local id=$1; shift
  sox -m "$work"/layer*.wav -r "$outrate" -c 1 "$work/fx.wav" pad 0 0.4 "$@" \
    highpass 25 reverse silence 1 0.005 -66d fade t 0.08 reverse fade h 0.006 gain -n "$peak"
  encode "$work/fx.wav" "$out/$id.mp3"
  rm -f "$work"/layer*.wav
}
S="sox -R -n -r $outrate -c 1"

# 114: the cannon blast. A falling sine thump, a rumble and a short crack.
$S "$work/layer1.wav" synth 1.4 sine 150/36 fade l 0.004 1.4 1.3
$S "$work/layer2.wav" synth 1.6 brownnoise lowpass 700 fade q 0.003 1.6 1.55 gain -4
$S "$work/layer3.wav" synth 0.09 whitenoise gain -6 highpass 1500 fade l 0.001 0.09 0.085 pad 0 1.31
fx 114 overdrive 6 reverb 25 50 60 lowpass 6000

# 115: landing or crash. A body thud, a wooden bonk and a puff of dust.
$S "$work/layer1.wav" synth 0.45 sine 95/42 fade l 0.002 0.45 0.42
$S "$work/layer2.wav" synth 0.14 triangle 330/170 fade l 0.001 0.14 0.13 gain -5 pad 0 0.31
$S "$work/layer3.wav" synth 0.5 pinknoise bandpass 500 400 fade q 0.004 0.5 0.46 gain -8
fx 115 reverb 15 50 40

# 116: stunt hit. A bright plucked arpeggio over a rising slide whistle.
$S "$work/layer1.wav" synth 0.55 pluck C6 fade l 0 0.55 0.5 pad 0 0.25
$S "$work/layer2.wav" synth 0.50 pluck E6 fade l 0 0.50 0.45 pad 0.06 0.24
$S "$work/layer3.wav" synth 0.45 pluck G6 fade l 0 0.45 0.40 pad 0.12 0.23
$S "$work/layer4.wav" synth 0.62 pluck C7 fade l 0 0.62 0.55 pad 0.18 0
$S "$work/layer5.wav" synth 0.32 sine 700/1800 fade q 0.03 0.32 0.1 gain -9 pad 0 0.48
fx 116 echo 0.8 0.7 60 0.3 reverb 20

check
