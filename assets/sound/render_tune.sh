#!/usr/bin/env bash
# Renders one tune: render_tune.sh NAME OUT.data WORK_DIR
# MIDI (pre-roll + body) -> fluidsynth with the General MIDI sound font ->
# the body cut out to the sample -> gain to -18 LUFS integrated -> Ogg Vorbis
# with loop points.
set -euo pipefail
name=$1 dest=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
SF2=${SF2:-/usr/share/sounds/sf2/TimGM6mb.sf2}
TARGET_LUFS=-18
mkdir -p "$work" "$(dirname "$dest")"
base="$work/$name"
read -r pre body < <(python3 "$here/tunes.py" midi "$name" "$base.mid")
# Rendered dry: the synthesiser's chorus and reverb are modulated, so their
# state would not line up across the loop seam.
fluidsynth -ni -q -F "$base.raw.wav" -r 44100 -g 0.5 -O s16 -T wav \
  -o synth.chorus.active=0 -o synth.reverb.active=0 "$SF2" "$base.mid"
# The loop body, cut to the exact sample: begins with the tails of its own end.
sox -R "$base.raw.wav" -b 24 "$base.dry.wav" trim "${pre}s" "${body}s"
# Room reverb (time-invariant) over two passes of the body; the second pass
# carries the first one's tail into its start, so it loops seamlessly.
sox -R "$base.dry.wav" "$base.dry.wav" -b 24 "$base.loop.wav" reverb 35 50 60 100 8 -3 trim "${body}s" "${body}s"
loudness=$(ffmpeg -nostdin -hide_banner -nostats -i "$base.loop.wav" -af ebur128 -f null - 2>&1 |
  awk '/^ *I:/{v=$2} END{print v}')
gain=$(python3 -c "print('%.2f' % ($TARGET_LUFS - ($loudness)))")
sox -R "$base.loop.wav" -b 16 "$base.wav" gain "$gain"
peak=$(sox "$base.wav" -n stats 2>&1 | awk '/Pk lev dB/{print $4}')
if python3 -c "import sys; sys.exit(0 if float('$peak') > -1.0 else 1)"; then
  echo "render_tune: $name peaks at $peak dBFS (above -1 dBFS)" >&2
  exit 1
fi
# The file opens with a 20 ms lead-in (the loop's last 20 ms, faded in), so the
# first play rises from silence; LOOPSTART / LOOPLENGTH mark the loop after it,
# which the player repeats without the lead-in.
lead=882
sox -R "$base.wav" "$base.lead.wav" trim "-${lead}s" fade t "${lead}s"
sox -R "$base.lead.wav" "$base.wav" "$base.file.wav"
oggenc --quiet -q 3 -s 20260 -c "LOOPSTART=$lead" -c "LOOPLENGTH=$body" -o "$dest.tmp" "$base.file.wav"
mv -f "$dest.tmp" "$dest"
rm -f "$base.raw.wav" "$base.dry.wav" "$base.loop.wav" "$base.wav" "$base.lead.wav" "$base.file.wav"
echo "sound: $name  $(python3 -c "print('%.2f s' % ($body / 44100))")  measured $loudness LUFS, gain $gain dB, peak $peak dBFS"
