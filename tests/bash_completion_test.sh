#!/usr/bin/env bash
# The bash completion, through a real interactive bash on a pseudo terminal,
# set up as a new user's: ~/.bashrc from /etc/skel, which loads
# bash-completion, and the completion where bash-completion looks for a
# user's own, ~/.local/share/bash-completion/completions. Each line is typed,
# completed with one TAB, and the resulting command line compared.
# Usage: bash_completion_test.sh COMPLETIONS_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
if [[ ! -r /usr/share/bash-completion/bash_completion ]]; then
    echo "SKIP: bash-completion is not installed (apt-get install bash-completion)"
    exit 77
fi
# shellcheck source=completion_cases.sh
source "$here/completion_cases.sh"
skip_without zsh zsh "which drives the pseudo terminal"
completions=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
home=$work/home
mkdir -p "$home/.local/share/bash-completion/completions"
cp /etc/skel/.bashrc "$home/"
fake_commands "$work/bin" gows qzfakecmd
cp "$completions/gows.bash" "$home/.local/share/bash-completion/completions/gows"
echo 'complete -W "alpha beta" qzfakecmd' >"$home/.local/share/bash-completion/completions/qzfakecmd"

cases=("${completion_cases[@]}")
typed_lines "${cases[@]}"
HOME=$home PATH=$work/bin:/usr/bin:/bin TERM=dumb \
    zsh -f "$here/pty_complete.zsh" "$work/out" bash "bash -i" "${lines[@]}"
compare_completions "$work/out" "${cases[@]}"
status=$?

# With "=" taken out of COMP_WORDBREAKS, as some users do, an option and its
# value are one word.
cp /etc/skel/.bashrc "$home/.bashrc"
# shellcheck disable=SC2016  # expanded where it runs, not here
echo 'COMP_WORDBREAKS=${COMP_WORDBREAKS//=}' >>"$home/.bashrc"
cases=(
    "gows --no-src=f"                     "gows --no-src=false "
    "gows -no-src=f"                      "gows -no-src=false "
    "gows --no-src=false qzfakecmd al"    "gows --no-src=false qzfakecmd alpha "
    "gows -no-src=true -- qzfakec"        "gows -no-src=true -- qzfakecmd "
)
typed_lines "${cases[@]}"
HOME=$home PATH=$work/bin:/usr/bin:/bin TERM=dumb \
    zsh -f "$here/pty_complete.zsh" "$work/out-no-equals" bash "bash -i" "${lines[@]}"
compare_completions "$work/out-no-equals" "${cases[@]}" && exit $status
