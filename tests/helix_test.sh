#!/usr/bin/env bash
# Helix at a real terminal (tmux), configured with the README's own
# languages.toml and started inside a GOPATH workspace: the definition of a
# workspace import, by gd, must open the workspace's file. (Helix starts its
# servers in its own directory: from outside a workspace it cannot work, as
# the README says.)
# Usage: helix_test.sh GOWS README [EMULATOR]
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/editor_cases.sh"
skip_without hx hx
skip_without tmux tmux
editor_fixture "$@"
mkdir -p "$work/home/.config/helix"
readme_block "$readme" "# ~/.config/helix/languages.toml" >"$work/home/.config/helix/languages.toml" || exit 1
version=$(hx --version | head -n 1)

tmux=(tmux -L "gows-helix-$$" -f /dev/null)
trap '"${tmux[@]}" kill-server 2>/dev/null; rm -rf "$work" 2>/dev/null || { sleep 2; rm -rf "$work"; }' EXIT
cd "$ws/src/hello"
"${tmux[@]}" new-session -d -x 160 -y 30 "$(printf '%q ' "${editor_env[@]}" TERM=xterm-256color hx hello.go)"
# Keys only once Helix shows the file, which it may take a while to do on
# a busy machine. The search selects greet.Hello, and leaves the cursor on
# Hello; gd is asked again until gopls, through gows, has loaded the
# workspace.
for ((try = 0; try < 100; try++)); do
    "${tmux[@]}" capture-pane -p | grep -E '^ *NOR +hello\.go ' >/dev/null && break
    sleep 0.2
done
"${tmux[@]}" send-keys '/greet.Hello' Enter
for ((try = 0; try < 20; try++)); do
    sleep 1
    "${tmux[@]}" send-keys g d
    sleep 1
    "${tmux[@]}" capture-pane -p >"$work/pane"
    grep -F " ${want#file://} " "$work/pane" >/dev/null && break
done
status_line=$(grep -E '^ *(NOR|INS|SEL) ' "$work/pane" | sed 's/  */ /g')
if grep -F " ${want#file://} " "$work/pane" >/dev/null; then
    echo "$version, started in $ws/src/hello: gd opened $(awk '{ print $2 }' <<<"$status_line")"
else
    echo "FAIL: $version, started in $ws/src/hello: gd did not open ${want#file://}; the screen:"
    cat "$work/pane"
    find "$work/home/.cache/helix" -name helix.log -exec tail -n 20 {} \; 2>/dev/null
    exit 1
fi
