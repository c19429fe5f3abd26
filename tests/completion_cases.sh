# Sourced by the completion tests. compare_completions OUT TYPED WANT ...:
# the lines of OUT (after its READY, as pty_complete.zsh writes it) against
# each pair's wanted line; prints each difference and a summary, and fails
# if there is any.
compare_completions() {
    local out=$1 passed=0 failed=0 k got
    shift
    local cases=("$@")
    mapfile -t got < <(grep -v '^READY$' "$out" 2>/dev/null)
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
