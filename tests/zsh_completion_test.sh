#!/usr/bin/env bash
# The zsh completion, driven through a real interactive zsh on a pseudo
# terminal: each line is typed, completed with TAB, and the resulting command
# line is written to a file by a key binding. Usage: zsh_completion_test.sh COMPLETIONS_DIR,
# or zsh_completion_test.sh - for the installed completion, found through
# zsh's own fpath alone.
set -u
if ! command -v zsh >/dev/null; then
    echo "SKIP: zsh is not installed (apt-get install zsh)"
    exit 77
fi
completions=-
[[ $1 == - ]] || completions=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/home"
printf '#!/bin/sh\n' >"$work/bin/fakecmd"
chmod +x "$work/bin/fakecmd"

# typed line -> the line after completion
cases=(
    "gows fakec"                   "gows fakecmd "
    "gows -no"                     "gows -no-src"
    "gows -no-src fakec"           "gows -no-src fakecmd "
    "gows -- fakec"                "gows -- fakecmd "
    "gows fakecmd al"              "gows fakecmd alpha "
    "gows -no-src fakecmd b"       "gows -no-src fakecmd beta "
    "gows -- fakecmd al"           "gows -- fakecmd alpha "
    "gows -no-src=false -- fakecmd al" "gows -no-src=false -- fakecmd alpha "
    "gows fakecmd alpha b"         "gows fakecmd alpha beta "
    "gows -- -no"                  "gows -- -no"
    "gows fakecmd -no"             "gows fakecmd -no"
)
lines=()
for ((k = 0; k < ${#cases[@]}; k += 2)); do lines+=("${cases[k]}"); done

out=$work/out
HOME=$work/home PATH=$work/bin:$PATH zsh -f /dev/stdin "$completions" "$out" "${lines[@]}" <<'ZSH'
dir=$1 out=$2; shift 2
zmodload zsh/zpty
zpty z zsh -f -i
[[ $dir == - ]] || zpty -w z "fpath=('$dir' \$fpath)"
zpty -w z "autoload -Uz compinit; compinit -u -D"
zpty -w z "_fakecmd() { compadd alpha beta; }; compdef _fakecmd fakecmd"
zpty -w z "dumpbuf() { print -r -- \"\$BUFFER\" >> '$out'; BUFFER=''; }; zle -N dumpbuf; bindkey '^T' dumpbuf"
for line in "$@"; do
  zpty -w -n z "$line"$'\t'$'\C-T'
done
zpty -w z "print -r -- END >> '$out'"
for i in {1..100}; do
  [[ -f $out && $(tail -n 1 $out) == END ]] && break
  sleep 0.1
done
zpty -d z
ZSH

passed=0 failed=0
mapfile -t got <"$out"
for ((k = 0; k < ${#cases[@]}; k += 2)); do
    want=${cases[k + 1]} have=${got[k / 2]-}
    if [[ $have == "$want" ]]; then
        ((++passed))
    else
        ((++failed))
        echo "FAIL: '${cases[k]}' completed to '$have', expected '$want'"
    fi
done
echo "$passed passed, $failed failed"
((failed == 0))
