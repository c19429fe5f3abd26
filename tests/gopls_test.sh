#!/usr/bin/env bash
# gopls through gows over a pipe, as an editor starts it: in a directory of
# each GOPATH workspace of a repository, asked where a workspace import is
# defined, it answers with that workspace's own file, which gopls finds only
# through GOPATH.
# Usage: gopls_test.sh GOWS README [EMULATOR]
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=editor_cases.sh
source "$here/editor_cases.sh"
editor_fixture "$@"
export LC_ALL=C  # read -N counts bytes

# json_string TEXT: TEXT as a JSON string.
json_string() {
    local s=$1
    s=${s//\\/\\\\}; s=${s//\"/\\\"}; s=${s//$'\t'/\\t}; s=${s//$'\n'/\\n}
    printf '"%s"' "$s"
}
send() { printf 'Content-Length: %d\r\n\r\n%s' "${#1}" "$1" >&"${lsp[1]}"; }
# receive: the next message into $message, within the test's time.
receive() {
    local header length=
    while IFS= read -r -t 60 header <&"${lsp[0]}"; do
        header=${header%$'\r'}
        [[ -z $header ]] && break
        [[ $header == Content-Length:* ]] && length=${header#*: }
    done
    [[ -n $length ]] && IFS= read -r -t 60 -N "$length" message <&"${lsp[0]}"
}
# await ID: reads until the response to ID, which lands in $message;
# requests of the server's own are answered with null.
await() {
    while receive; do
        if [[ $message =~ ^\{[^{]*\"method\":\"[^\"]*\" && $message =~ \"id\":([0-9]+|\"[^\"]*\") ]]; then
            [[ $message == *'"result"'* || $message == *'"error"'* ]] ||
                { send "{\"jsonrpc\":\"2.0\",\"id\":${BASH_REMATCH[1]},\"result\":null}"; continue; }
        fi
        [[ $message =~ \"id\":$1[,}] ]] && return 0
    done
    echo "FAIL: gopls through gows gave no response to request $1"
    tail -n 20 "$work/stderr"
    exit 1
}

# Each workspace in turn, from its app's directory inside the repository,
# as an editor starts the server for a file there.
for ws in "${spaces[@]}"; do
    file=${app[$ws]}
    cd "$(dirname "$file")" || exit 1
    coproc lsp { exec "${editor_env[@]}" gows gopls 2>"$work/stderr"; }
    send '{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"processId":null,"rootUri":"file://'"$ws"'","capabilities":{}}}'
    await 1
    send '{"jsonrpc":"2.0","method":"initialized","params":{}}'
    send '{"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file://'"$file"'","languageId":"go","version":1,"text":'"$(json_string "$(<"$file")"$'\n')"'}}}'
    send '{"jsonrpc":"2.0","id":2,"method":"textDocument/definition","params":{"textDocument":{"uri":"file://'"$file"'"},"position":{"line":'"$line"',"character":'"$column"'}}}'
    await 2
    definition=$message
    send '{"jsonrpc":"2.0","id":3,"method":"shutdown"}'
    await 3
    send '{"jsonrpc":"2.0","method":"exit"}'
    wait
    # Exactly one location, in the workspace's own lib.
    uris=$(grep -o '"uri":"[^"]*"' <<<"$definition")
    [[ $uris == "\"uri\":\"${def[$ws]}\"" ]] || {
        echo "FAIL: gopls through gows in $ws said lib.Hello is defined at"; echo "$definition"
        echo "and not at ${def[$ws]} alone"; tail -n 20 "$work/stderr"; exit 1; }
    logged=0
    while IFS= read -r entry; do
        [[ $entry =~ ^[0-9]{4}/[0-9]{2}/[0-9]{2}\ [0-9]{2}:[0-9]{2}:[0-9]{2}\ (.*)$ &&
           ${BASH_REMATCH[1]} == "Setting GOPATH: $ws" ]] && logged=1
    done <"$work/stderr"
    ((logged)) || {
        echo "FAIL: gows logged no line \"Setting GOPATH: $ws\" on gopls's standard error:"; cat "$work/stderr"; exit 1; }
    echo "gopls through gows in $ws: lib.Hello is defined in ${def[$ws]}"
done
stray=$(stray_directories)
[[ -z $stray ]] || { echo "FAIL: pkg or bin made outside the workspaces:"; echo "$stray"; exit 1; }
