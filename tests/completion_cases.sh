# Sourced by the completion tests.

# skip_without COMMAND PACKAGE [ROLE]: the skip status 77, with its reason,
# unless COMMAND is installed.
skip_without() {
    command -v "$1" >/dev/null && return
    echo "SKIP: $1${3:+, $3,} is not installed (apt-get install $2)"
    exit 77
}

# fake_commands DIR NAME...: do-nothing programs of those names in DIR, for
# a shell that completes only commands it can find.
fake_commands() {
    local dir=$1 name
    shift
    mkdir -p "$dir"
    for name in "$@"; do
        printf '#!/bin/sh\n' >"$dir/$name"
        chmod +x "$dir/$name"
    done
}

# completed_lines OUT: the command lines that pty_complete.zsh wrote to OUT.
completed_lines() { grep -v '^READY$' "$1" 2>/dev/null; }

# compare_completions OUT TYPED WANT ...:
# the lines of OUT (after its READY, as pty_complete.zsh writes it) against
# each pair's wanted line; prints each difference and a summary, and fails
# if there is any.
compare_completions() {
    local out=$1 passed=0 failed=0 k got
    shift
    local cases=("$@")
    mapfile -t got < <(completed_lines "$out")
    for ((k = 0; k < ${#cases[@]}; k += 2)); do
        if [[ ${got[k / 2]-} == "${cases[k + 1]}" ]]; then
            ((++passed))
        else
            ((++failed))
            echo "FAIL: '${cases[k]}' completed to '${got[k / 2]-}', expected '${cases[k + 1]}'"
        fi
    done
    [[ ${got[${#cases[@]} / 2]-} == END ]] || { ((++failed)); echo "FAIL: the shell did not take every line"; }
    echo "$passed passed, $failed failed"
    ((failed == 0))
}

# The typed lines of TYPED WANT ... pairs, in the array `lines`.
typed_lines() {
    lines=()
    while (($# >= 2)); do
        lines+=("$1")
        shift 2
    done
}
