#!/usr/bin/env bash
# The zsh completion parses and registers itself for gows.
# Usage: zsh_completion_test.sh COMPLETIONS_DIR
set -u
if ! command -v zsh >/dev/null; then
    echo "SKIP: zsh is not installed (apt-get install zsh)"
    exit 77
fi
zsh -n "$1/_gows" || exit 1
got=$(HOME=$(mktemp -d) zsh -fc "fpath=('$1' \$fpath); autoload -Uz compinit; compinit -u -D; print -r -- \${_comps[gows]}")
if [[ $got != _gows ]]; then
    echo "FAIL: gows completes with '$got', not _gows"
    exit 1
fi
echo "1 passed, 0 failed"
