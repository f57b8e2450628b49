#!/usr/bin/env bash
# The machine's cache of what the build makes from other people's sources (the
# Windows libraries, the browser's zlib) and of the compiler (ccache), kept
# outside any checkout so that every clone on this machine shares it:
#   ${XDG_CACHE_HOME:-~/.cache}/polonga/NAME/KEY   one entry, whole or absent
#   ${XDG_CACHE_HOME:-~/.cache}/polonga/ccache      the compiler cache
# Run, it prints the cache's folder; sourced, it gives the functions below.
# `make clean` leaves the cache; `make clean-cache` empties it.

# cache_dir: the cache's folder (HOME from the password database when unset).
cache_dir() {
  local home=${HOME:-}
  [ -n "$home" ] || home=$(getent passwd "$(id -u)" | cut -d: -f6)
  if [ -n "${XDG_CACHE_HOME:-}" ]; then
    echo "$XDG_CACHE_HOME/polonga"
  else
    echo "${home:?no home folder for the cache}/.cache/polonga"
  fi
}

# cache_key FILE... -- STRING...: a short hash of the files' contents and the
# strings (a recipe, the sources' versions, the compiler's version).
cache_key() {
  {
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
      printf '== %s\n' "$(basename "$1")"
      cat "$1"
      shift
    done
    [ $# -gt 0 ] && shift
    printf '%s\n' "$@"
  } | sha256sum | cut -c1-20
}

# cache_fill NAME KEY BUILDER: the folder of entry NAME/KEY, made first by
# `BUILDER DIR` when missing. The builder fills a temporary folder, which is
# renamed into place only when it succeeded, so an entry is whole or absent: a
# build killed midway leaves a temporary folder that is never used (the next
# fill removes it). One fill of a NAME at a time (a lock), so two checkouts
# building at once build an entry once. Prints the entry's folder.
# The builder runs with set -e. Call cache_fill as a plain command
# (entry=$(cache_fill ...)), not in a condition: bash ignores set -e in
# whatever runs within one, and a failing builder would go on.
cache_fill() {
  local name=$1 key=$2 builder=$3
  local base
  base="$(cache_dir)/$name"
  local entry="$base/$key"
  if [ -f "$entry/.complete" ]; then
    touch "$entry"  # the last use, for cache_prune
    echo "$entry"
    return 0
  fi
  mkdir -p "$base"
  local lock
  exec {lock}>"$base/.lock"
  flock "$lock"
  if [ ! -f "$entry/.complete" ]; then
    # Left by a fill that was killed (no other fill runs: the lock is held).
    rm -rf "$base"/.tmp-* "$entry"
    local tmp
    tmp=$(mktemp -d "$base/.tmp-$key-XXXXXX")
    chmod 755 "$tmp"
    # The builder stops at its first failing command, whatever the caller's
    # options: set -e, in the background (it would not hold in a condition).
    local status=0
    (set -e; "$builder" "$tmp") >&2 &
    wait $! || status=$?
    if [ $status -ne 0 ]; then
      echo "cache: building $name failed; nothing kept" >&2
      rm -rf "$tmp"
      exec {lock}>&-
      return 1
    fi
    touch "$tmp/.complete"
    mv -T "$tmp" "$entry"
    echo "cache: $name kept in $entry" >&2
  fi
  exec {lock}>&-
  echo "$entry"
}

# cache_prune NAME KEEP: removes all but the KEEP entries of NAME used last.
cache_prune() {
  local base
  base="$(cache_dir)/$1"
  [ -d "$base" ] || return 0
  local lock
  exec {lock}>"$base/.lock"
  flock "$lock"
  find "$base" -mindepth 1 -maxdepth 1 -type d ! -name '.*' -printf '%T@ %p\n' |
    sort -rn | tail -n +$(($2 + 1)) | cut -d' ' -f2- | while read -r old; do rm -rf "$old"; done
  exec {lock}>&-
}

# cache_link ENTRY LINK: LINK (a path in the checkout's build folder) points at
# ENTRY, replaced at once when it pointed elsewhere.
cache_link() {
  mkdir -p "$(dirname "$2")"
  if [ "$(readlink "$2" 2>/dev/null)" != "$1" ]; then
    rm -rf "$2"
    ln -sfn "$1" "$2.tmp"
    mv -T "$2.tmp" "$2"
  fi
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  cache_dir
fi
