#!/usr/bin/env bash
# `cmake --install` into a fresh prefix puts the files that tools/lib.sh's
# layout lists, which the README names, where tools of their kind belong (zsh's where the build was told,
# ZSH_DIR: relative to the prefix, or absolute), and the installed gows runs
# (through EMULATOR..., for a cross build). Usage: install_test.sh BUILD_DIR ZSH_DIR [EMULATOR...]
set -eu
build=$1 zsh_dir=$2
shift 2
# Staged below DESTDIR, so that an absolute directory stays inside it too.
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
prefix=/opt/gows
DESTDIR=$dest cmake --install "$build" --prefix "$prefix" >/dev/null
failed=0 passed=0
top=$(dirname "$0")/..
# shellcheck source=../tools/lib.sh
source "$top/tools/lib.sh"
layout=$(layout prefix "$zsh_dir")
[[ -n $layout ]] || { echo "FAIL: layout lists no files"; exit 1; }
# The README's words of an install: the files between "This installs" and
# the end of its sentence, in backquotes.
# shellcheck disable=SC2016  # expanded where it runs, not here
readme=$(awk '/This installs$|This installs / { on = 1 } on { print } on && /\)\. / { exit }' "$top/README.md" |
    sed 's/^.*This installs//; s/)\. .*$/)/' | grep -o '`[^`]*`' | tr -d '`' | LC_ALL=C sort)
if [[ $readme == "$(layout prefix)" ]]; then
    ((++passed))
else
    ((++failed))
    echo "FAIL: the README says an install holds"
    echo "$readme"
    echo "where layout lists"
    layout prefix
fi
for f in $layout; do
    [[ $f == /* ]] || f=$prefix/$f
    if [[ -f $dest$f ]]; then
        ((++passed))
    else
        ((++failed))
        echo "FAIL: $f was not installed (in DESTDIR $dest)"
    fi
done
if [[ -x $dest$prefix/bin/gows && $(cd / && "$@" "$dest$prefix/bin/gows" -no-src echo ran) == ran ]]; then
    ((++passed))
else
    ((++failed))
    echo "FAIL: the installed gows does not run"
fi
echo "$passed passed, $failed failed"
((failed == 0))
