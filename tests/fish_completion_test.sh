#!/usr/bin/env bash
# The fish completion, asked through a real fish with `complete -C`: gows's
# option before the command, the command's own completion after it; then
# typed at an interactive fish on a pseudo terminal, completed with one TAB.
# Usage: fish_completion_test.sh COMPLETIONS_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=completion_cases.sh
source "$here/completion_cases.sh"
skip_without fish fish
skip_without zsh zsh "which drives the pseudo terminal"
completions=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/completions"
mkdir -m 700 "$work/run"
# fish keeps its variables and history in a home of the test's own, and
# its runtime files in a directory of the test's own (else in TMPDIR).
fish_home=(HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
           XDG_RUNTIME_DIR="$work/run")
# fish loads a command's completion only for a command it can find; these
# stand in for gows, for a command with a completion of its own, and for go
# and git, whose completions fish ships.
fake_commands "$work/bin" gows qzfakecmd go git
cp "$completions/gows.fish" "$work/completions/"
printf "complete -c qzfakecmd -f -a 'alpha beta'\n" >"$work/completions/qzfakecmd.fish"

# typed line | a candidate that must be offered (+) or must not be (-)
cases=(
    "gows -no|+-no-src"
    "gows -no|+-no-src=false"
    "gows -no-src -no|+-no-src"
    "gows -|+--"
    "gows --no|+--no-src"
    "gows --no|+--no-src=false"
    "gows --no-src --no|+--no-src=true"
    "gows qzfakec|+qzfakecmd"
    "gows -no-src qzfakec|+qzfakecmd"
    "gows -- qzfakec|+qzfakecmd"
    "gows qzfakecmd al|+alpha"
    "gows -no-src qzfakecmd b|+beta"
    "gows -- qzfakecmd al|+alpha"
    "gows -no-src=false -- qzfakecmd al|+alpha"
    "gows qzfakecmd alpha b|+beta"
    "gows go bu|+build"
    "gows -no-src go bu|+build"
    "gows -- go bu|+build"
    "gows -- -no|--no-src"
    "gows qzfakecmd -no|--no-src"
    "gows qzfakecmd al|--no-src"
    "gows al|-alpha"
)
passed=0 failed=0
for c in "${cases[@]}"; do
    typed=${c%|*} want=${c#*|}
    # shellcheck disable=SC2016  # fish's own variables
    offered=$(env "${fish_home[@]}" PATH="$work/bin:$PATH" fish -c 'set -p fish_complete_path $argv[1]; complete -C $argv[2]' \
          "$work/completions" "$typed" 2>&1 | cut -f1)
    if grep -qxF -- "${want:1}" <<<"$offered"; then found=+; else found=-; fi
    if [[ $found == "${want:0:1}" ]]; then
        ((++passed))
    else
        ((++failed))
        echo "FAIL: '$typed': expected ${want:1} to be ${want:0:1}offered; got: $(tr '\n' ' ' <<<"$offered")"
    fi
done
echo "$passed passed, $failed failed"
status=$((failed != 0))

# At the prompt of a new user's fish, with both completions among the user's
# own. TERM=dumb, as for bash and zsh: fish 4.1 and later otherwise ask the
# terminal for its attributes first, which this pseudo terminal leaves
# unanswered for ten seconds.
mkdir -p "$work/home/.config/fish/completions"
cp "$work/completions/"*.fish "$work/home/.config/fish/completions/"
cases=(
    "${completion_cases[@]}"
    "gows -no-src qzfak"                  "gows -no-src qzfakecmd "
    "gows -no-src git reb"                "gows -no-src git rebase "
    "gows -no-src go bu"                  "gows -no-src go build "
)
typed_lines "${cases[@]}"
env "${fish_home[@]}" PATH="$work/bin:/usr/bin:/bin" TERM=dumb \
    zsh -f "$here/pty_complete.zsh" "$work/out" fish "fish -i" "${lines[@]}"
compare_completions "$work/out" "${cases[@]}" && exit $status
