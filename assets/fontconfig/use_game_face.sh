# Sourced by the picture builds before they run rsvg-convert: shows fontconfig
# the game's rounded face (left in build/fonts by scripts/fetch_font.sh, not
# installed system-wide), so that text in the pictures is set in the same face
# as the game's own text. Stops the build when the face cannot be found, rather
# than letting the pictures fall back to another face unnoticed.
FONTCONFIG_FILE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/fonts.conf"
export FONTCONFIG_FILE
if ! fc-match -f '%{family}\n' 'Rounded Mplus 1c' | grep -q '^Rounded Mplus 1c\(,\|$\)'; then
  echo "pictures: the game's face \"Rounded Mplus 1c\" is missing from build/fonts (run scripts/setup.sh)" >&2
  exit 1
fi
