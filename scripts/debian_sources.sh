#!/usr/bin/env bash
# Unpacks Debian source packages, pinned to an upstream version, into a folder:
#   debian_sources.sh DEST NAME=VERSION...
#   debian_sources.sh --versions NAME=VERSION...
# Each lands in DEST/NAME (marked by DEST/NAME.unpacked, so a second run does
# nothing). The newest Debian revision of that version the mirror still serves
# is taken; any other version fails. VERSION may carry Debian's epoch
# ("7:5.1"); the folder name is compared without it. deb-src entries for the
# suites in use are added to apt's sources when there are none.
# With --versions nothing is fetched: it prints "NAME VERSION" for each, the
# newest Debian revision of the pinned version that apt knows (a build cache
# keys its entries on them).
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# One caller at a time changes apt's sources and lists (the browser's and the
# Windows builds may look up their sources at once).
exec {apt_lock}>/tmp/polonga-debian-sources.lock
flock "$apt_lock"

# apt's sources carry deb-src entries for the suites in use.
ensure_deb_src() {
  local list=/etc/apt/sources.list.d/polonga-src.sources
  if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    echo "debian_sources: adding deb-src entries for the Debian suites in use" >&2
    local tmp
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
}

# The Debian versions apt knows of source package $1, newest first.
known_versions() {
  apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -rV
}

# The newest Debian version apt knows of package $1 at upstream version $2
# (without epoch), or nothing.
newest_pinned() {
  local v
  for v in $(known_versions "$1"); do
    case "${v#*:}" in "$2"*) echo "$v"; return 0 ;; esac
  done
}

if [ "${1:-}" = "--versions" ]; then
  shift
  ensure_deb_src
  for s in "$@"; do
    name=${s%%=*}
    want=${s#*=}
    want=${want#*:}
    found=$(newest_pinned "$name" "$want")
    if [ -z "$found" ] && [ -z "${DEBIAN_SOURCES_UPDATED:-}" ]; then
      # A fresh machine's lists may predate the deb-src entries.
      $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
      export DEBIAN_SOURCES_UPDATED=1
      found=$(newest_pinned "$name" "$want")
    fi
    [ -n "$found" ] || { echo "debian_sources: apt knows no $name $want" >&2; exit 1; }
    echo "$name $found"
  done
  exit 0
fi

dest=$1
shift
need=0
for s in "$@"; do
  [ -f "$dest/${s%%=*}.unpacked" ] || need=1
done
[ $need = 1 ] || exit 0
ensure_deb_src

mkdir -p "$dest"
for s in "$@"; do
  name=${s%%=*}
  want=${s#*=}
  want=${want#*:}
  [ -f "$dest/$name.unpacked" ] && continue
  rm -rf "${dest:?}/$name" "$dest/$name.tmp"
  mkdir -p "$dest/$name.tmp"
  # The newest revision of the pinned version that the mirror still serves.
  for v in $(known_versions "$name"); do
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
