#!/usr/bin/env bash
# `cmake --install` into a fresh prefix puts the five files where tools of
# their kind belong, and the installed gows runs (through EMULATOR..., for a
# cross build). Usage: install_test.sh BUILD_DIR [EMULATOR...]
set -eu
build=$1
shift
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
failed=0 passed=0
for f in bin/gows share/man/man1/gows.1 share/bash-completion/completions/gows \
         share/zsh/site-functions/_gows share/fish/vendor_completions.d/gows.fish; do
    if [[ -f $prefix/$f ]]; then
        ((++passed))
    else
        ((++failed))
        echo "FAIL: $prefix/$f was not installed"
    fi
done
if [[ -x $prefix/bin/gows && $(cd / && "$@" "$prefix/bin/gows" -no-src echo ran) == ran ]]; then
    ((++passed))
else
    ((++failed))
    echo "FAIL: the installed gows does not run"
fi
echo "$passed passed, $failed failed"
((failed == 0))
