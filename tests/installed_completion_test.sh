#!/usr/bin/env bash
# Completion of an installed gows in bash, zsh and fish, each set up as a new
# user has it: bash with ~/.bashrc from /etc/skel, zsh with the .zshrc that
# zsh-newuser-install offers (/etc/zsh/newuser.zshrc.recommended), fish with
# no configuration. Where the README's table says a shell needs one line for
# this install, the test first shows that it does, then adds exactly that
# line. Usage: installed_completion_test.sh usr-local|home-local|package
# (gows installed by cmake --install into /usr/local, into ~/.local, or by the
# Debian package).
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=completion_cases.sh
source "$here/completion_cases.sh"
kind=$1
for tool in zsh fish; do
    command -v $tool >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
[[ -r /usr/share/bash-completion/bash_completion ]] || { echo "FAIL: bash-completion is not installed"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The README's table: the one line each shell needs, none where it is empty.
# shellcheck disable=SC2034  # each read by its name, ${shell}_line
bash_line='' zsh_line='' fish_line=''
case $kind in
    usr-local)
        bin=/usr/local/bin
        # fish 4.7 and later look in /usr/local/share by themselves.
        # shellcheck disable=SC2016  # expanded where it runs, not here
        fish_version=$(fish -c 'echo $version')
        # shellcheck disable=SC2034  # read by its name, ${shell}_line
        [[ $(printf '%s\n' "$fish_version" 4.7 | sort -V | head -n 1) == 4.7 ]] ||
            fish_line='set -p fish_complete_path /usr/local/share/fish/vendor_completions.d' ;;
    home-local)
        bin=$HOME/.local/bin
        # shellcheck disable=SC2016  # expanded where it runs, not here
        zsh_line='fpath=(~/.local/share/zsh/site-functions $fpath)' ;;
    package)
        bin=/usr/bin ;;
    *) echo "unknown install: $kind"; exit 2 ;;
esac
[[ -x $bin/gows ]] || { echo "FAIL: no gows in $bin"; exit 1; }
# Root gets a home of its own for the shells' files; an ordinary user keeps
# the real one, where ~/.local is, with zsh's and fish's configuration
# directories pointed at fresh ones.
if [[ $kind != home-local ]]; then
    export HOME=$work/home
    mkdir -p "$HOME"
fi
[[ -r $HOME/.bashrc ]] || cp /etc/skel/.bashrc "$HOME/"
export ZDOTDIR=$work/zdotdir XDG_CONFIG_HOME=$work/config
mkdir -p "$ZDOTDIR" "$XDG_CONFIG_HOME/fish"
export PATH=$bin:/usr/bin:/bin TERM=dumb

passed=0 failed=0
check() {  # check WHAT GOT WANT
    if [[ $2 == "$3" ]]; then
        ((++passed))
    else
        ((++failed))
        echo "FAIL: $1: got '$2', expected '$3'"
    fi
}

# pty SHELL: the lines after one TAB each, in the interactive shell.
typed=("gows -no-s" "gows git reba")
want=("gows -no-src" "gows git rebase ")
pty() {
    rm -f "$work/out"
    zsh -f "$here/pty_complete.zsh" "$work/out" "$1" "$1 -i" "${typed[@]}"
    completed_lines "$work/out"
}
run_bash() { mapfile -t got < <(pty bash); }
run_zsh() {
    { [[ -z $zsh_line ]] || echo "$zsh_line"; cat /etc/zsh/newuser.zshrc.recommended; } >"$ZDOTDIR/.zshrc"
    rm -f "$HOME"/.zcompdump* "$ZDOTDIR"/.zcompdump*
    mapfile -t got < <(pty zsh)
}
run_fish() {
    got=()
    fish -c 'complete -C "gows -no-s"' | cut -f1 | grep -qx -- -no-src && got+=("gows -no-src")
    fish -c 'complete -C "gows go bu"' | cut -f1 | grep -qx build && got+=("gows go build")
}
# other_completions SHELL: the gows completions that SHELL finds on its own
# search path, other than this install's.
other_completions() {
    local mine=$bin/../share
    # shellcheck disable=SC2016  # expanded where it runs, not here
    case $1 in
        zsh) zsh -fc 'print -rl -- $^fpath/_gows(N)' ;;
        fish) fish -c 'for d in $fish_complete_path; test -e $d/gows.fish; and echo $d/gows.fish; end' ;;
    esac | while IFS= read -r file; do
        [[ $(realpath "$file") == "$(realpath -m "$mine")"/* ]] || echo "$file"
    done
}
for shell in bash zsh fish; do
    line_var=${shell}_line
    line=${!line_var}
    case $shell in
        fish) expected=("gows -no-src" "gows go build") ;;
        *) expected=("${want[@]}") ;;
    esac
    if [[ -n $line ]]; then
        # Needed, as the table says: without it the shell does not find gows's completion.
        saved=$line
        printf -v "$line_var" ''
        [[ $shell == fish ]] && : >"$XDG_CONFIG_HOME/fish/config.fish"
        run_$shell
        if [[ ${got[0]-} != "${expected[0]}" ]]; then
            ((++passed))
        elif others=$(other_completions "$shell") && [[ -n $others ]]; then
            # Another gows completion on the shell's own path, such as the
            # Debian package's: it answers, so the line's need cannot be seen.
            # shellcheck disable=SC2086  # split into words on purpose
            echo "NOTE: $shell completes gows without '$saved', from another install:" $others
            echo "      the need for the line is not shown here"
        else
            ((++failed))
            echo "FAIL: $shell completes gows from $kind without '$saved', and finds no other gows completion:" \
                 "the README's table is wrong"
        fi
        printf -v "$line_var" '%s' "$saved"
        [[ $shell == fish ]] && echo "$saved" >"$XDG_CONFIG_HOME/fish/config.fish"
    fi
    run_$shell
    for ((k = 0; k < ${#expected[@]}; k++)); do
        # shellcheck disable=SC2016  # quotes shown as they are, inside the double quotes
        check "$shell, $kind${line:+, with '$line'}: '${expected[k]}'" "${got[k]-}" "${expected[k]}"
    done
done
echo "$passed passed, $failed failed"
((failed == 0))
