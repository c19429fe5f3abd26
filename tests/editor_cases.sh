# shellcheck shell=bash
# Sourced by the tests of gopls through gows, bare and in editors.
# Usage of a test: TEST.sh GOWS README [EMULATOR]

# skip_without COMMAND PACKAGE: the skip status 77, with its reason, unless
# COMMAND is installed.
skip_without() {
    command -v "$1" >/dev/null && return
    echo "SKIP: $1 is not installed (apt-get install $2)"
    exit 77
}

# readme_block README FIRST_LINE: the README's indented block whose first
# line is FIRST_LINE, unindented; fails where there is none.
readme_block() {
    local block
    block=$(awk -v first="$2" '
        !on && $0 == "    " first { on = 1 }
        on && !/^    / && !/^$/ { exit }
        on { sub(/^    /, ""); print }' "$1")
    [[ -n $block ]] || { echo "FAIL: the README has no block that begins \"$2\"" >&2; return 1; }
    printf '%s\n' "$block"
}

# The layout users keep, in a home of the test's own: ~/src, where many
# keep their checkouts; ~/work, a git repository holding two GOPATH
# workspaces, gopath and legacy, and a module project, mod; and
# ~/Downloads/scratch.go, a Go file of no workspace and no module. Each
# workspace's src/example.org/app imports its own src/example.org/lib, the
# same import path in both, whose Hello returns a type of that workspace's
# own: a definition must lead to the file's own workspace, and the
# diagnostic of app's one type error names that type. A PATH where `gows`
# is the gows under test, and caches of the test's own. Skips where Go or
# gopls is not installed.
#   spaces          the two workspaces' roots
#   app[ROOT]       the workspace's app/main.go, the file an editor opens
#   def[ROOT]       where app's lib.Hello is defined, as a file:// URI
#   diag[ROOT]      the diagnostic that gopls must give of app
#   module          the module project's main.go
#   stray           the Go file of no workspace
#   others          the files of no workspace: module, stray
#   elsewhere       the same, one to a line
#   line, column    where lib.Hello names Hello in app, 0-based
editor_fixture() {
    skip_without go golang-go
    skip_without gopls gopls
    skip_without git git
    gows=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
    # A cross build's gows, which the tests' own emulator runs: the editors
    # start it as a program of this machine's, which the kernel refuses to
    # run (ENOEXEC) unless it hands such programs to an emulator itself.
    # Any other failure is the test's to report.
    if [[ -n ${3-} ]]; then
        local status=0 said
        said=$(bash -c '"$1" -no-src true' bash "$gows" 2>&1) || status=$?
        if ((status == 126)) && [[ $said == *"Exec format error"* ]]; then
            echo "SKIP: $gows is another machine's program, which runs here only under $3"
            exit 77
        fi
        ((status == 0)) || { echo "FAIL: $gows -no-src true ended with status $status: $said"; exit 1; }
    fi
    # shellcheck disable=SC2034  # read by the scripts that source this file
    readme=$2
    work=$(mktemp -d)
    # A language server may still be writing its cache as it goes.
    # shellcheck disable=SC2016  # $work at the end, when the trap runs
    clean_up='rm -rf "$work" 2>/dev/null || { sleep 2; rm -rf "$work"; }'
    # shellcheck disable=SC2064  # the line above, which expands $work only then
    trap "$clean_up" EXIT
    home=$work/home
    repo=$home/work
    mkdir -p "$home/src/checkout" "$home/Downloads" "$work/path" "$repo/mod"
    git init -q "$repo"
    spaces=("$repo/gopath" "$repo/legacy")
    declare -gA app def diag
    local ws type
    for ws in "${spaces[@]}"; do
        [[ $ws == */gopath ]] && type=string || type='[]byte'
        mkdir -p "$ws/src/example.org/lib" "$ws/src/example.org/app"
        printf 'package lib\n\n// Hello greets name.\nfunc Hello(name string) %s { return %s("Hello, " + name) }\n' \
            "$type" "$type" >"$ws/src/example.org/lib/lib.go"
        printf 'package main\n\nimport (\n\t"fmt"\n\n\t"example.org/lib"\n)\n\nvar greeting int = lib.Hello("workspace")\n\nfunc main() { fmt.Println(greeting) }\n' \
            >"$ws/src/example.org/app/main.go"
        app[$ws]=$ws/src/example.org/app/main.go
        def[$ws]=file://$ws/src/example.org/lib/lib.go
        diag[$ws]="cannot use lib.Hello(\"workspace\") (value of type $type) as int value in variable declaration"
    done
    printf 'module example.org/mod\n\ngo 1.19\n' >"$repo/mod/go.mod"
    printf 'package main\n\nfunc main() {}\n' >"$repo/mod/main.go"
    module=$repo/mod/main.go
    stray=$home/Downloads/scratch.go
    printf 'package main\n\nfunc main() {}\n' >"$stray"
    others=("$module" "$stray")
    # shellcheck disable=SC2034  # read by the scripts that source this file
    elsewhere=$(printf '%s\n' "${others[@]}")
    line=$(($(grep -n 'lib\.Hello' "${app[$repo/gopath]}" | cut -d: -f1) - 1))
    # shellcheck disable=SC2034  # read by the scripts that source this file
    column=$(($(sed -n "$((line + 1))p" "${app[$repo/gopath]}" | awk '{ print index($0, "lib.Hello") }') + 3))
    # The gows that the editors find, which notes each directory it is
    # started in: a gows started outside the workspaces is a fault even
    # where it stops at once with its layout message.
    # shellcheck disable=SC2016  # the wrapper's own shell expands them
    printf '#!/bin/sh\nprintf "%%s\\n" "$PWD" >>"%s"\nexec "%s" "$@"\n' "$work/gows-runs" "$gows" >"$work/path/gows"
    chmod +x "$work/path/gows"
    # What the language server and the editors run with: nothing of the
    # caller's Go setting, no GOPATH.
    # shellcheck disable=SC2034  # read by the scripts that source this file
    editor_env=(env -i "PATH=$work/path:/usr/local/bin:/usr/bin:/bin" "HOME=$home" "LANG=C.UTF-8"
                "TERM=${TERM:-dumb}" "XDG_CONFIG_HOME=$home/.config" "XDG_CACHE_HOME=$home/.cache"
                "XDG_DATA_HOME=$home/.local/share" "XDG_STATE_HOME=$home/.local/state"
                "GOFLAGS=" "GOTOOLCHAIN=local" "CGO_ENABLED=0")
    # Where an editor is started: the first file's own directory, HOME
    # (which holds a src) and the file system's root.
    # shellcheck disable=SC2034  # read by the scripts that source this file
    starts=("$(dirname "${app[$repo/gopath]}")" "$home" /)
    # What an editor's session opens, a file to a line, in that order (the
    # workspaces' apps, then the module's file and the stray one), and the
    # diagnostics it must give of the apps, one to a line.
    # shellcheck disable=SC2034  # read by the scripts that source this file
    opened=$(printf '%s\n' "${app[${spaces[0]}]}" "${app[${spaces[1]}]}" "${others[@]}")
    # shellcheck disable=SC2034  # read by the scripts that source this file
    wanted=$(printf '%s\n' "${diag[${spaces[0]}]}" "${diag[${spaces[1]}]}")
}

# editor_terminal NAME: in the array tmux, the command of a tmux server of
# the test's own (NAME and the test's pid name its socket), for an editor at
# a real terminal; the server is stopped when the test ends, before its
# files go.
editor_terminal() {
    tmux=(tmux -L "gows-$1-$$" -f /dev/null)
    trap '"${tmux[@]}" kill-server 2>/dev/null; '"$clean_up" EXIT
}

# ale_installed: whether Debian's vim-ale is installed, which loads ALE in
# every Vim and Neovim of the machine.
ale_installed() { [[ -d /usr/share/vim-ale ]]; }

# version_at_least HAVE WANT: whether version HAVE is WANT or later.
version_at_least() { [[ $(printf '%s\n' "$2" "$1" | sort -V | head -n 1) == "$2" ]]; }

# editor_version EDITOR PATTERN OLDEST WHY: in $version, the version that
# the first line of `EDITOR --version` gives by the sed PATTERN; the test
# skips where it is older than OLDEST, for the reason WHY.
editor_version() {
    version=$("$1" --version | sed -n "1s/$2/\\1/p")
    [[ -n $version ]] || { echo "FAIL: no version in $1 --version: $("$1" --version | head -n 1)"; exit 1; }
    version_at_least "$version" "$3" || { echo "SKIP: $1 $version is older than $3, $4"; exit 77; }
}

# stray_directories: every pkg or bin directory under the test's home
# but the workspaces' own and Go's default GOPATH's (~/go, where plain
# gopls keeps a module project's downloads), one to a line.
stray_directories() {
    find "$home" \( -path "$home/go" -o -path "${spaces[0]}/*" -o -path "${spaces[1]}/*" \) -prune -o \
        -type d \( -name pkg -o -name bin \) -print
}

# session LABEL ANSWER: whether one editor session served the layout as it
# must; says which, with LABEL. ANSWER holds a line for each file the
# editor opened, in the order it opened them:
#   FILE <tab> SERVER <tab> DEFINITIONS <tab> DIAGNOSTICS
# SERVER is each language server and linter that served FILE, by its
# command or name and an identity of its own, separated by ", " (empty for
# none), DEFINITIONS the URIs of lib.Hello's definitions, space-separated,
# and DIAGNOSTICS the messages, separated by " | ". Each workspace's app
# must be served by a server of gows's alone, one for each workspace, with
# exactly its own workspace's definition and its diagnostic; the files of
# no workspace by no server of gows's; no pkg or bin may appear outside
# the workspaces; and gows may have been started in no directory outside
# them, even where it stopped at once.
session() {
    local label=$1 answer=$2 line file server definitions diagnostics ws ok=1 seen=() stray
    # A server of gows's: one whose command runs gows, or is named for it.
    local by_gows='(^|[ /])gows([ _]|$)'
    [[ -s $answer ]] || { echo "FAIL: $label: the editor gave no answer"; return 1; }
    while IFS= read -r line; do
        # Tabs as a separator that is no white space to read, so that an
        # empty field stays one.
        IFS=$'\x1f' read -r file server definitions diagnostics <<<"${line//$'\t'/$'\x1f'}"
        for ws in "${spaces[@]}" none; do [[ $file == "${app[$ws]-}" ]] && break; done
        if [[ $ws == none ]]; then
            [[ " ${others[*]} " == *" $file "* ]] ||
                { echo "FAIL: $label: an answer for a file the test did not open: $file"; ok=0; continue; }
            ! [[ $server =~ $by_gows ]] || { echo "FAIL: $label: $file, of no workspace, is served by $server"; ok=0; continue; }
            echo "$label: $file, of no workspace, served by ${server:-no language server}, not gows"
            continue
        fi
        if ! [[ $server =~ $by_gows ]]; then
            echo "FAIL: $label: $file is served by ${server:-no language server}, not gows"; ok=0
        elif [[ $server == *", "* ]]; then
            echo "FAIL: $label: $file is served by more than gows's server: $server"; ok=0
        elif [[ " ${seen[*]} " == *" $server "* ]]; then
            echo "FAIL: $label: $file is served by $server, the other workspace's server"; ok=0
        elif [[ $definitions != "${def[$ws]}" ]]; then
            echo "FAIL: $label: $file: lib.Hello is defined at \"$definitions\", not at ${def[$ws]} alone"; ok=0
        # As the message itself, or after its source and code (eglot's
        # "compiler [IncompatibleAssign]: ").
        elif [[ " | $diagnostics | " != *" | ${diag[$ws]} | "* && " | $diagnostics | " != *": ${diag[$ws]} | "* ]]; then
            echo "FAIL: $label: $file: the diagnostics \"$diagnostics\" lack \"${diag[$ws]}\""; ok=0
        else
            echo "$label: $file served by $server: the definition in ${def[$ws]}; \"${diag[$ws]}\""
        fi
        seen+=("$server")
    done <"$answer"
    for file in "${app[@]}" "${others[@]}"; do
        grep -qF "$file"$'\t' "$answer" || { echo "FAIL: $label: no answer for $file"; ok=0; }
    done
    stray=$(stray_directories)
    [[ -z $stray ]] || { echo "FAIL: $label: pkg or bin made outside the workspaces:"; echo "$stray"; ok=0; }
    local run inside
    while IFS= read -r run; do
        inside=0
        for ws in "${spaces[@]}"; do [[ $run == "$ws" || $run == "$ws"/* ]] && inside=1; done
        ((inside)) || { echo "FAIL: $label: gows was started in $run, in no workspace"; ok=0; }
    done < <(sort -u "$work/gows-runs" 2>/dev/null)
    rm -f "$work/gows-runs"
    ((ok))
}
