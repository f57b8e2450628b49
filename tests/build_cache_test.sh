#!/usr/bin/env bash
# The machine's build cache (scripts/cache.sh) in a scratch XDG_CACHE_HOME: a
# second fill of a key finds the entry and builds nothing; a builder that
# fails, or is killed midway, leaves no entry, and the next fill builds it
# whole; another key is another entry; pruning keeps the entries used last.
#   tests/build_cache_test.sh
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
XDG_CACHE_HOME=$(mktemp -d /tmp/polonga-cache-test.XXXXXX)
export XDG_CACHE_HOME
trap 'rm -rf "$XDG_CACHE_HOME"' EXIT
# shellcheck source=../scripts/cache.sh
source "$root/scripts/cache.sh"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
builds=$XDG_CACHE_HOME/builds

build_ok() { echo built >>"$builds"; echo whole >"$1/lib"; }
build_failing() { echo half >"$1/lib"; false; echo never >"$1/after"; }
# Kills the fill that runs it ($victim) and itself, as a killed build would be.
build_killed() { echo half >"$1/lib"; kill -KILL "$victim" "$BASHPID"; }

[ "$(cache_dir)" = "$XDG_CACHE_HOME/polonga" ] || fail "the cache is not under XDG_CACHE_HOME: $(cache_dir)"

# A key's first fill builds, the second finds it.
key=$(cache_key "$0" -- "recipe 1")
entry=$(cache_fill libs "$key" build_ok) || fail "the first fill failed"
entry2=$(cache_fill libs "$key" build_ok) || fail "the second fill failed"
[ "$entry" = "$entry2" ] || fail "two fills of one key gave $entry and $entry2"
[ "$(cat "$entry/lib")" = whole ] || fail "the entry does not hold what was built"
[ "$(wc -l <"$builds")" -eq 1 ] || fail "built $(wc -l <"$builds") times for one key"

# A failing builder stops at its first failure and leaves no entry.
bad=$(cache_key "$0" -- "recipe 2")
# (As the scripts call it: a plain command, not a condition.)
cache_fill libs "$bad" build_failing >/dev/null 2>&1
status=$?
[ $status -ne 0 ] || fail "a failing build was reported as done"
[ ! -e "$(cache_dir)/libs/$bad" ] || fail "a failed build left an entry"
ls "$(cache_dir)/libs"/.tmp-* >/dev/null 2>&1 && fail "a failed build left its temporary folder"

# A fill killed midway leaves only a temporary folder, never used; the next
# fill removes it and builds the entry whole.
killed=$(cache_key "$0" -- "recipe 3")
(victim=$BASHPID; cache_fill libs "$killed" build_killed >/dev/null 2>&1) 2>/dev/null
[ ! -e "$(cache_dir)/libs/$killed" ] || fail "a killed build left an entry"
entry=$(cache_fill libs "$killed" build_ok) || fail "the fill after a killed build failed"
[ "$(cat "$entry/lib")" = whole ] || fail "the fill after a killed build holds $(cat "$entry/lib")"
ls "$(cache_dir)/libs"/.tmp-* >/dev/null 2>&1 && fail "the killed build's temporary folder stayed"

# Another key is another entry; pruning keeps the ones used last.
[ "$key" != "$(cache_key "$0" -- "recipe 1 changed")" ] || fail "a changed recipe gave the same key"
touch -d '1 hour ago' "$(cache_dir)/libs/$killed"
cache_fill libs "$key" build_ok >/dev/null
cache_prune libs 1
[ -d "$(cache_dir)/libs/$key" ] || fail "pruning removed the entry used last"
[ ! -e "$(cache_dir)/libs/$killed" ] || fail "pruning kept an older entry"

# A link in the build folder follows the entry it is given.
cache_link "$(cache_dir)/libs/$key" "$XDG_CACHE_HOME/build/libs"
[ "$(cat "$XDG_CACHE_HOME/build/libs/lib")" = whole ] || fail "the link does not reach the entry"

[ $failures -eq 0 ] && echo "build cache: all cases hold"
exit $((failures > 0))
