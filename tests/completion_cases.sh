# shellcheck shell=bash
# Sourced by the completion tests.

# The lines that the bash and zsh tests type, each completed with one TAB,
# and the command line that must result: typed line, then the line after.
# The fake command's name begins as no installed command's does (fakechroot
# once made "fakec" ambiguous).
# shellcheck disable=SC2034  # read by the scripts that source this file
completion_cases=(
    "gows qzfakec"                        "gows qzfakecmd "
    "gows -no"                            "gows -no-src"
    "gows -no-src qzfakec"                "gows -no-src qzfakecmd "
    "gows --no-src qzfakec"               "gows --no-src qzfakecmd "
    "gows -- qzfakec"                     "gows -- qzfakecmd "
    "gows -no-src -- qzfakec"             "gows -no-src -- qzfakecmd "
    "gows qzfakecmd al"                   "gows qzfakecmd alpha "
    "gows -no-src qzfakecmd b"            "gows -no-src qzfakecmd beta "
    "gows -- qzfakecmd al"                "gows -- qzfakecmd alpha "
    "gows qzfakecmd alpha b"              "gows qzfakecmd alpha beta "
    # bash hands "-no-src=VALUE" over as three words (-no-src, = and VALUE),
    # zsh as one.
    "gows -no-src=false -- qzfakecmd al"  "gows -no-src=false -- qzfakecmd alpha "
    "gows -no-src=true qzfakec"           "gows -no-src=true qzfakecmd "
    "gows -no-src=true qzfakecmd b"       "gows -no-src=true qzfakecmd beta "
    "gows --no-src=false qzfakecmd al"    "gows --no-src=false qzfakecmd alpha "
    "gows --no-src=1 -- qzfakecmd b"      "gows --no-src=1 -- qzfakecmd beta "
    "gows -no-src=false -no-src qzfakec"  "gows -no-src=false -no-src qzfakecmd "
    "gows -no-src=fa"                     "gows -no-src=false "
    "gows -no-src=t"                      "gows -no-src=true "
    "gows --no"                           "gows --no-src"
    "gows --no-src=f"                     "gows --no-src=false "
    # What follows the options or the command's name is never gows's.
    "gows -- -no"                         "gows -- -no"
    "gows qzfakecmd -no"                  "gows qzfakecmd -no"
)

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
