#!/usr/bin/env bash
# Runs a test program's Unprivileged* tests, which check what a user bound by
# file modes sees: as 'nobody' when run as root (root reads and searches
# whatever the modes say), else as the caller. Exits 77 when root cannot run
# the program as 'nobody' here.
set -uo pipefail
program=$1
shift
# Below /tmp, so that the unprivileged user can reach it.
scratch=$(mktemp -d /tmp/tarnhal-unprivileged.XXXXXX)
trap 'chmod -R u+rwx "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT

as_user=()
if [ "$(id -u)" = 0 ]; then
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
  chown nobody:nogroup "$scratch"
  if ! "${as_user[@]}" "$program" --gtest_list_tests >/dev/null 2>&1; then
    echo "SKIP: the unprivileged user 'nobody' cannot run $program here"
    exit 77
  fi
fi
TARNHAL_UNPRIVILEGED_TMP=$scratch "${as_user[@]}" "$program" --gtest_filter='Unprivileged*' "$@"
