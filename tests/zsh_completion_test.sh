#!/usr/bin/env bash
# The zsh completion, driven through a real interactive zsh on a pseudo
# terminal: each line is typed, completed with TAB, and the resulting command
# line compared. Usage: zsh_completion_test.sh COMPLETIONS_DIR, or
# zsh_completion_test.sh - for the installed completion, found through zsh's
# own fpath alone.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=completion_cases.sh
source "$here/completion_cases.sh"
skip_without zsh zsh
completions=-
[[ $1 == - ]] || completions=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/home"
fake_commands "$work/bin" qzfakecmd

cases=("${completion_cases[@]}")
setup=""
[[ $completions == - ]] || setup="fpath=('$completions' \$fpath)"$'\n'
setup+="autoload -Uz compinit; compinit -u -D"$'\n'
setup+="_qzfakecmd() { compadd alpha beta; }; compdef _qzfakecmd qzfakecmd"

typed_lines "${cases[@]}"
HOME=$work/home PATH=$work/bin:$PATH PTY_SETUP=$setup \
    zsh -f "$here/pty_complete.zsh" "$work/out" zsh "zsh -f -i" "${lines[@]}"
compare_completions "$work/out" "${cases[@]}"
