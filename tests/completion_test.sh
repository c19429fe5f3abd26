#!/usr/bin/env bash
# The bash completion: gows's option and command names before the command,
# the command's own completion after it. Usage: completion_test.sh COMPLETIONS_DIR
set -u
loader=/usr/share/bash-completion/bash_completion
if [[ ! -r $loader ]]; then
    echo "SKIP: bash-completion is not installed (apt-get install bash-completion)"
    exit 77
fi
source "$loader"
source "$1/gows.bash"
complete -W "alpha beta" fakecmd

failed=0 passed=0
# expect yes|no WORD -- the command line being completed, its last word the cursor's
expect() {
    local want=$1 word=$2
    shift 3
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _gows gows "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    local found=no
    printf '%s\n' "${COMPREPLY[@]}" | grep -qxF -- "$word" && found=yes
    if [[ $found == "$want" ]]; then
        ((passed++))
    else
        ((failed++))
        echo "FAIL: '$*': expected $word to be offered: $want; got: ${COMPREPLY[*]}"
    fi
}

expect yes -no-src -- gows -no
expect yes bash -- gows bas
expect yes bash -- gows -no-src bas
expect yes bash -- gows -- bas
expect no -no-src -- gows -- -no
expect yes alpha -- gows fakecmd al
expect yes alpha -- gows -no-src fakecmd al
expect yes alpha -- gows -no-src=false -- fakecmd al
expect no -no-src -- gows fakecmd -no
expect no alpha -- gows al

echo "$passed passed, $failed failed"
((failed == 0))
