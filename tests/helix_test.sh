#!/usr/bin/env bash
# Helix at a real terminal (tmux), configured with the README's own
# languages.toml and, for 25.07, its marker in each workspace's root, in the
# layout users keep (editor_cases.sh). Helix gives every Go file of a
# session the same language server command, and starts the server in its
# own directory (25.01) or in the file's root within its own workspace
# (25.07): the README has a session for each project. So each session here
# is Helix opening one project's file, each workspace's app and the
# module's, started in that project's directory, and for 25.07 in HOME
# too; then Helix started in HOME on the stray file. What it shows of
# each: the server (Helix's child process, which gows became where GOPATH
# is in its environment), the file gd opens and the diagnostic on the
# screen.
# Usage: helix_test.sh GOWS README [EMULATOR]
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=editor_cases.sh
source "$here/editor_cases.sh"
skip_without hx hx
skip_without tmux tmux
editor_fixture "$@"
mkdir -p "$home/.config/helix"
readme_block "$readme" "# ~/.config/helix/languages.toml" >"$home/.config/helix/languages.toml" || exit 1
version=$(hx --version | head -n 1)
number=$(sed -n 's/^helix \([0-9][0-9.]*\).*/\1/p' <<<"$version")
[[ -n $number ]] || { echo "FAIL: no version in hx --version: $version"; exit 1; }
# The directories of each session but the stray file's: each project's own,
# and for 25.07, which finds the marker from anywhere, HOME.
places=(project)
if version_at_least "$number" 25.07; then
    places+=("$home")
    mark=$(readme_block "$readme" "# Helix 25.07 and later: in each GOPATH workspace's root, once.") || exit 1
    for ws in "${spaces[@]}"; do (cd "$ws" && sh -ec "$mark") || exit 1; done
fi

editor_terminal helix

# screen: what the terminal shows.
screen() { "${tmux[@]}" capture-pane -p; }
# status_file: the file that Helix's status line names, as an absolute path.
status_file() {
    local name
    name=$(screen | sed -n 's/^ *\(NOR\|INS\|SEL\)  *\([^ ]*\) .*/\2/p' | tail -n 1)
    # shellcheck disable=SC2088  # the path as the editor shows it
    case $name in
        '') ;;
        '~/'*) echo "$home/${name#\~/}" ;;
        /*) echo "$name" ;;
        *) echo "$from/$name" ;;
    esac
}
# servers: Helix's language servers, each its command and, where gows
# became it, the GOPATH that gows gave it (the test's environment has none).
servers() {
    local hx pid gopath described=()
    hx=$("${tmux[@]}" display-message -p '#{pane_pid}')
    for pid in $(pgrep -P "$hx"); do
        gopath=$({ tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | sed -n 's/^GOPATH=//p')
        described+=("$(cat "/proc/$pid/comm" 2>/dev/null)${gopath:+ started by gows (GOPATH=$gopath)} [pid $pid]")
    done
    local joined=
    ((${#described[@]} == 0)) || printf -v joined '%s, ' "${described[@]}"
    echo "${joined%, }"
}

# helix_session DIR FILE: Helix started in DIR on FILE; its line of the
# answer (editor_cases.sh's session reads it).
helix_session() {
    local file=$2 try definition="" diagnostics="" server
    from=$1
    (cd "$from" && "${tmux[@]}" new-session -d -x 250 -y 30 \
        "$(printf '%q ' "${editor_env[@]}" TERM=xterm-256color hx "$file")")
    # Keys only once Helix shows the file, which it may take a while to do
    # on a busy machine.
    for ((try = 0; try < 100; try++)); do
        [[ $(status_file) == "$file" ]] && break
        sleep 0.2
    done
    if [[ " ${others[*]} " == *" $file "* ]]; then
        sleep 5
    else
        # The search selects lib.Hello and leaves the cursor on Hello; gd is
        # asked again until gopls has loaded the workspace.
        "${tmux[@]}" send-keys '/lib.Hello' Enter
        for ((try = 0; try < 30; try++)); do
            sleep 1
            "${tmux[@]}" send-keys g d
            sleep 1
            definition=$(status_file)
            [[ $definition == "$file" ]] || break
        done
        [[ $definition == "$file" ]] && definition= || definition=file://$definition
        # Back to the file, whose cursor's line shows its diagnostics: under
        # it, each after a "└─" or "├─" (25.07), or at the right of the
        # lines above, after the file's text and a run of blanks (25.01).
        "${tmux[@]}" send-keys C-o
        for ((try = 0; try < 20; try++)); do
            sleep 0.5
            diagnostics=$(screen | sed -n -e 's/^ *[└├]─\(.*[^ ]\) *$/\1/p' \
                                          -e '/^[● ]*[0-9][0-9]* /s/.*[^ ]   *\([^ ].*[^ ]\) *$/\1/p' |
                          sed ':a; N; s/\n/ | /; ta')
            [[ -z $diagnostics ]] || break
        done
    fi
    server=$(servers)
    printf '%s\t%s\t%s\t%s\n' "$file" "$server" "$definition" "$diagnostics"
    { echo "Helix started in $from on $file:"; screen; } >>"$work/screens"
    "${tmux[@]}" kill-server
}

for place in "${places[@]}"; do
    rm -f "$work/answer" "$work/screens"
    for file in "${app[@]}" "$module"; do
        helix_session "$([[ $place == project ]] && dirname "$file" || echo "$place")" "$file" >>"$work/answer"
    done
    helix_session "$home" "$stray" >>"$work/answer"
    # The first that fails ends the test.
    where=$([[ $place == project ]] && echo "its directory" || echo "$place")
    session "$version, each project's file started in $where, the stray file in HOME" "$work/answer" || {
        echo "the screens, as each session left them:"; grep -v '^ *~\? *$' "$work/screens"
        find "$home/.cache/helix" -name helix.log -exec tail -n 20 {} \; 2>/dev/null
        exit 1
    }
done
