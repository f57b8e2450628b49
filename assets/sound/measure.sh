#!/usr/bin/env bash
# Prints the figures of the built sounds and movie in GAME_DIR: length, size,
# peak and RMS level, and integrated loudness (EBU R128; effects shorter than
# 0.4 s have none). Usage: assets/sound/measure.sh GAME_DIR
set -euo pipefail
dir=${1:?usage: assets/sound/measure.sh GAME_DIR}
printf '%-40s %8s %8s %8s %8s %8s\n' file seconds KB peak_dB rms_dB LUFS
while IFS= read -r -d '' f; do
  rel=${f#"$dir"/}
  stats=$(sox -t ogg "$f" -n stats 2>&1)
  peak=$(awk '/Pk lev dB/{print $4}' <<<"$stats")
  rms=$(awk '/RMS lev dB/{print $4}' <<<"$stats")
  secs=$(soxi -D "$f" 2>/dev/null || echo "?")
  lufs=$(ffmpeg -nostdin -hide_banner -nostats -i "$f" -af ebur128 -f null - 2>&1 | awk '/^ *I:/{v=$2} END{print v}')
  [ "$lufs" = "-70.0" ] && lufs="-"
  printf '%-40s %8.2f %8d %8s %8s %8s\n' "$rel" "$secs" "$(( $(stat -c %s "$f") / 1024 ))" "$peak" "$rms" "$lufs"
done < <(find "$dir/sound" -name '*.data' -print0 | sort -z)
movie="$dir/qatu/endingmovie-eng.data"
if [ -f "$movie" ]; then
  secs=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$movie")
  lufs=$(ffmpeg -nostdin -hide_banner -nostats -i "$movie" -vn -af ebur128 -f null - 2>&1 | awk '/^ *I:/{v=$2} END{print v}')
  printf '%-40s %8.2f %8d %8s %8s %8s\n' "qatu/endingmovie-eng.data" "$secs" "$(( $(stat -c %s "$movie") / 1024 ))" - - "$lufs"
fi
printf 'total KB: sound %s, movie %s\n' "$(du -sk "$dir/sound" | cut -f1)" "$( [ -f "$movie" ] && du -k "$movie" | cut -f1 || echo 0)"
