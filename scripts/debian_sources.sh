#!/usr/bin/env bash
# Unpacks Debian source packages, pinned to an upstream version, into a folder:
#   debian_sources.sh DEST NAME=VERSION...
# Each lands in DEST/NAME (marked by DEST/NAME.unpacked, so a second run does
# nothing). The newest Debian revision of that version the mirror still serves
# is taken; any other version fails. VERSION may carry Debian's epoch
# ("7:5.1"); the folder name is compared without it. deb-src entries for the
# suites in use are added to apt's sources when there are none.
set -euo pipefail
dest=$1
shift
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

need=0
for s in "$@"; do
  [ -f "$dest/${s%%=*}.unpacked" ] || need=1
done
[ $need = 1 ] || exit 0

list=/etc/apt/sources.list.d/polonga-src.sources
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  echo "debian_sources: adding deb-src entries for the Debian suites in use"
  tmp=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed 's/^Types: *deb *$/Types: deb-src/' "$f" >>"$tmp"
    echo >>"$tmp"
  done
  $SUDO install -m 644 "$tmp" "$list"
  rm -f "$tmp"
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
fi

mkdir -p "$dest"
for s in "$@"; do
  name=${s%%=*}
  want=${s#*=}
  want=${want#*:}
  [ -f "$dest/$name.unpacked" ] && continue
  rm -rf "${dest:?}/$name" "$dest/$name.tmp"
  mkdir -p "$dest/$name.tmp"
  # The newest revision of the pinned version that the mirror still serves.
  for v in $(apt-cache showsrc "$name" | sed -n 's/^Version: //p' | sort -rV); do
    case "${v#*:}" in "$want"*) ;; *) continue ;; esac
    (cd "$dest/$name.tmp" && apt-get source -qq "$name=$v" >/dev/null 2>&1) && break
    rm -rf "${dest:?}/$name.tmp" && mkdir -p "$dest/$name.tmp"
  done
  dir=$(find "$dest/$name.tmp" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  case "$(basename "${dir:-none}")" in
    *"-$want"*) ;;
    *) echo "debian_sources: expected $name $want, got $(basename "${dir:-nothing}")" >&2; exit 1 ;;
  esac
  mv "$dir" "$dest/$name"
  rm -rf "$dest/$name.tmp"
  touch "$dest/$name.unpacked"
  echo "debian_sources: $(basename "$dir") unpacked into $dest/$name"
done
