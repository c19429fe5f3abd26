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

# The workspace: ws/src/hello imports ws/src/greet, whose Hello is where a
# definition must lead; a directory outside it, a home and caches of the
# test's own, and a PATH where `gows` is the gows under test. Skips where
# Go or gopls is not installed.
editor_fixture() {
    skip_without go golang-go
    skip_without gopls gopls
    gows=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
    # A cross build's gows, which the tests' own emulator runs: the editors
    # start it as a program of this machine's.
    [[ -z ${3-} ]] || "$gows" -no-src true 2>/dev/null ||
        { echo "SKIP: $gows is another machine's program, which runs here only under $3"; exit 77; }
    readme=$2
    work=$(mktemp -d)
    # A language server may still be writing its cache as it goes.
    trap 'rm -rf "$work" 2>/dev/null || { sleep 2; rm -rf "$work"; }' EXIT
    ws=$work/ws
    mkdir -p "$ws/src/greet" "$ws/src/hello" "$work/outside" "$work/home" "$work/bin"
    printf 'package greet\n\nfunc Hello(name string) string { return "Hello, " + name }\n' >"$ws/src/greet/greet.go"
    printf 'package main\n\nimport (\n\t"fmt"\n\n\t"greet"\n)\n\nfunc main() { fmt.Println(greet.Hello("workspace")) }\n' \
        >"$ws/src/hello/hello.go"
    file=$ws/src/hello/hello.go
    want=file://$ws/src/greet/greet.go
    # Where `greet.Hello` names Hello: 0-based line and column.
    line=$(($(grep -n 'greet\.Hello' "$file" | cut -d: -f1) - 1))
    column=$(($(sed -n "$((line + 1))p" "$file" | awk '{ print index($0, "greet.Hello") }') + 5))
    ln -s "$gows" "$work/bin/gows"
    # What the language server and the editors run with: nothing of the
    # caller's Go setting, no GOPATH.
    editor_env=(env -i "PATH=$work/bin:/usr/local/bin:/usr/bin:/bin" "HOME=$work/home" "LANG=C.UTF-8"
                "TERM=${TERM:-dumb}" "XDG_CONFIG_HOME=$work/home/.config" "XDG_CACHE_HOME=$work/home/.cache"
                "XDG_DATA_HOME=$work/home/.local/share" "XDG_STATE_HOME=$work/home/.local/state"
                "GOCACHE=$work/home/.cache/go-build" "GOFLAGS=" "GOTOOLCHAIN=local" "CGO_ENABLED=0")
}

# version_at_least HAVE WANT: whether version HAVE is WANT or later.
version_at_least() { [[ $(printf '%s\n' "$2" "$1" | sort -V | head -n 1) == "$2" ]]; }

# answered LABEL CODE ANSWER: whether an editor's case passed, its exit
# status CODE 0 and the definitions after ANSWER's ": " naming $want; says
# which, with LABEL.
answered() {
    if (($2 == 0)) && [[ " ${3#*: } " == *" $want "* ]]; then
        echo "$1: $3"
    else
        echo "FAIL: $1 (exit $2): ${3:-no answer}"
        echo "want: $want"
        return 1
    fi
}

# editor_version EDITOR PATTERN OLDEST WHY: in $version, the version that
# the first line of `EDITOR --version` gives by the sed PATTERN; the test
# skips where it is older than OLDEST, for the reason WHY.
editor_version() {
    version=$("$1" --version | sed -n "1s/$2/\\1/p")
    [[ -n $version ]] || { echo "FAIL: no version in $1 --version: $("$1" --version | head -n 1)"; exit 1; }
    version_at_least "$version" "$3" || { echo "SKIP: $1 $version is older than $3, $4"; exit 77; }
}
