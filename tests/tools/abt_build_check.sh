#!/usr/bin/env bash
# The data build's tree tool on a small level: a model that cannot be read
# fails it (exit status not 0), each such model is named once, only the
# objects that went in are listed, and the old tree stays; the level without
# the missing models builds.
#   abt_build_check.sh TOOL SCRATCH
set -u
tool=$1
scratch=$2
fixture="$(cd "$(dirname "$0")" && pwd)/abt_build_fixture"
rm -rf "$scratch"
mkdir -p "$scratch"
cp -R "$fixture"/. "$scratch"/
cd "$scratch" || exit 1
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
printf '%s\n' '// Velmiran Adaptive Binary Tree' 'old' >data/level.abt
cp data/level.abt old.abt

"$tool" missing.cfo >out.txt 2>err.txt
status=$?
cat out.txt err.txt
[ "$status" -ne 0 ] || fail "exit status 0 with missing models"
for model in models/missing.vxs models/gone.vxs; do
  n=$(grep -c "^tarnhal-abt-build: 'missing.cfo': model '$model' cannot be read" err.txt)
  [ "$n" -eq 1 ] || fail "$model named $n times"
done
grep -qx 'models/tri.vxs,t.dds' out.txt || fail "the object that went in is not listed"
! grep -q '^models/missing.vxs,\|^models/gone.vxs,' out.txt || fail "a refused object is listed"
cmp -s data/level.abt old.abt || fail "the tree was written"
[ "$(ls -A data)" = "$(printf 'level.abt\nmodels')" ] || fail "data/ holds $(ls -A data)"

"$tool" whole.cfo >out.txt 2>err.txt
status=$?
[ "$status" -eq 0 ] || fail "exit status $status for a level whose models are all there"
grep -q 't.dds' data/level.abt || fail "the whole level's tree was not written"

[ "$failed" -eq 0 ] && echo "abt build check: passed"
exit "$failed"
