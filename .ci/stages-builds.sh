# shellcheck shell=bash disable=SC2154  # .ci/run sets the variables they share, and each stage its work and note
# Sourced by .ci/run, the bodies of its stages of one concern: the builds of
# this machine: the Quick start, the suite by the other compilers and flags,
# sanitized and fuzzed, the hang bound, and what is installed from the Quick
# start's build.

# run_quick_start HOME [USER]: the README's two commands, exactly as it
# gives them, as USER (root by default) with that HOME and a TMPDIR of the
# stage's own, in a checkout at HOME/src/gows, where many keep their code;
# then the second one's log held to the whole suite, and nothing left
# outside the checkout, in HOME or in TMPDIR, but Go's build cache.
run_quick_start() (
    local home=$1 as=${2-} tmp cmd run before after gocache
    rm -rf "$home/src/gows"
    copy_checkout "$home/src/gows"
    tmp=$(mktemp -d)
    # A function of its own process, so that its TMPDIR goes however it ends.
    trap 'rm -rf "$tmp"' EXIT
    # Searchable by all, as /tmp is: some tests run their cases as another user.
    chmod 755 "$tmp"
    if [[ -n $as ]]; then
        chown -R "$as:" "$home/src" "$tmp"
        run=(env TMPDIR="$tmp" su "$as" -c)
    else
        run=(env HOME="$home" TMPDIR="$tmp" bash -c)
    fi
    # Go's build cache there before the listing, its parents with it.
    # shellcheck disable=SC2016  # expanded where it runs, not here
    gocache=$("${run[@]}" 'cd ~ && cache=$(go env GOCACHE) && mkdir -p "$cache" && echo "$cache"')
    outside() {
        find "$home" "$tmp" \( -path "$home/src/gows" -o -path "$gocache" \) -prune -o -print | LC_ALL=C sort
    }
    before=$(outside)
    for cmd in "${quick[@]}"; do "${run[@]}" "cd ~/src/gows && $cmd"; done 2>&1 | tee "$work/quick-start.log"
    after=$(outside)
    [[ $after == "$before" ]] || {
        echo "FAIL: the Quick start left files outside the checkout (beside Go's build cache, $gocache):"
        diff <(echo "$before") <(echo "$after") || true
        exit 1
    }
    echo "the Quick start left nothing outside $home/src/gows but Go's build cache, $gocache"
    # Held to the suite by the user that ran it, whose skips it may allow,
    # with the same TMPDIR.
    cp "$work/quick-start.log" "$home/src/gows/build/quick-start.log"
    [[ -z $as ]] || chown "$as:" "$home/src/gows/build/quick-start.log"
    "${run[@]}" 'cd ~/src/gows && tools/check-preset host build build/quick-start.log'
)

# check_package BUILD_DIR: .ci/check-package, without installing where a gows
# package was there before the run.
check_package() {
    if [[ $GOWS_CI_GOWS_WAS_INSTALLED == 1 ]]; then
        echo "a gows package was installed before this run: the install check is left out, so as not to replace it" |
            tee -a "$note"
        GOWS_CHECK_NO_INSTALL=1 .ci/check-package "$1"
    else
        .ci/check-package "$1"
    fi
}

# suite PRESET DIR CONFIGURE_ARGUMENT...: configures, builds and runs the
# whole suite, held to it by tools/check-preset as PRESET.
suite() {
    local preset=$1 dir=$2
    shift 2
    cmake -S . -B "$dir" -DGOWS_TESTS=ON "$@" >"$dir.configure.log" || { cat "$dir.configure.log"; return 1; }
    cmake --build "$dir" -j"$GOWS_JOBS" >"$dir.build.log" 2>&1 || { tail -n 60 "$dir.build.log"; return 1; }
    ctest --test-dir "$dir" -j"$GOWS_JOBS" --no-tests=error --output-on-failure | tee "$dir.suite.log"
    tools/check-preset "$preset" "$dir" "$dir.suite.log"
}

# The amd64 suite with every test's command hung, stopped by the same
# bound as a release's suite but a shorter one (GOWS_SUITE_SECONDS): it
# fails within its bound, and names every test that timed out. The real
# bound, which the release's suites run with, is held apart: tools/suite
# says it when handed a start long past.
stage_hang_bound() {
    copy_checkout "$work/gows"
    cd "$work/gows" || return
    local start bound=180 release_bound=900 real status=0 took timed_out
    real=$(tools/suite amd64 2 0 2>&1 | sed -n "s/.* suite's \([0-9]*\) s from the preset's start were over.*/\1/p") || true
    [[ $real == "$release_bound" ]] ||
        { echo "FAIL: tools/suite's bound is ${real:-not said} s, not the $release_bound s that CONTRIBUTING.md gives"; return 1; }
    start=$(date +%s)
    cmake --preset amd64 >/dev/null
    cmake --build --preset amd64 -j"$GOWS_JOBS" >/dev/null
    GOWS_TEST_HANG='*' GOWS_SUITE_SECONDS=$bound tools/suite amd64 2 "$start" >"$work/suite.log" 2>&1 || status=$?
    took=$(($(date +%s) - start))
    tail -n 40 "$work/suite.log"
    ((status != 0)) || { echo "FAIL: the suite passed with its tests hung"; return 1; }
    ((took <= bound + 60)) || { echo "FAIL: the suite ended $took s after the preset's start, past its bound of $bound s"; return 1; }
    grep -q 'The stop time has been passed' "$work/suite.log" || { echo "FAIL: the suite ended before its bound"; return 1; }
    timed_out=$(grep -c '\*\*\*Timeout' "$work/suite.log" || true)
    ((timed_out > 0)) || { echo "FAIL: no test timed out"; return 1; }
    local name
    # shellcheck disable=SC2013  # the file's words, on purpose
    for name in $(sed -n 's/^.*Test *#[0-9]*: \([^ ]*\) .*\*\*\*Timeout.*$/\1/p' "$work/suite.log"); do
        grep -qE "^[[:space:]]+[0-9]+ - $name \(Timeout\)$" "$work/suite.log" || {
            echo "FAIL: $name timed out but the list of failed tests does not name it"; return 1; }
    done
    ! grep -lsqz '^PROBE_HANG=1$' /proc/[0-9]*/environ || { echo "FAIL: a hung probe outlived its test"; return 1; }
    echo "$timed_out tests timed out, each named; the suite failed $took s after the preset's start (bound: $bound s; a release's: $real s)" | tee "$note"
}

# As root, inside a directory only root may enter: the later stages that
# use its build are root's too.
quick_start=$ci/out/quick-start/src/gows
stage_quick_start() {
    # shellcheck disable=SC2174  # the directory is new: -m applies to it
    mkdir -p -m 700 "$ci/out/quick-start"
    run_quick_start "$ci/out/quick-start"
}

stage_quick_start_user() {
    run_quick_start "$(getent passwd "$user" | cut -d: -f6)" "$user"
}

# debian_flags_suite PRESET DIR COMPILER: with Debian's own build flags
# and warnings as errors (tools/lib.sh's debian_flags), which each compile
# line must hold (.ci/built-with); built by COMPILER, as .ci/built-by finds
# (the stage's note).
debian_flags_suite() {
    debian_flags
    suite "$1" "$2" -DCMAKE_CXX_COMPILER="$3" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
    .ci/built-with "$2"
    local by
    by=$(.ci/built-by "$2" "$3") || { echo "$by"; return 1; }
    echo "built by $by" | tee "$note"
}
stage_gcc_11() { debian_flags_suite host "$work/build" g++-11; }
stage_clang_13() { debian_flags_suite host "$work/build" clang++-13; }
stage_clang_14() { debian_flags_suite host "$work/build" clang++-14; }

# Debian 12's g++-12, as one without the static libraries wraps it.
stage_no_static() {
    local dir=$work/build
    debian_flags_suite host-dynamic "$dir" "$top/.ci/cxx-without-static"
    grep -q 'linked dynamically: .*glibc-static and libstdc++-static' "$dir.configure.log"
    readelf -l "$dir/gows" | grep 'program interpreter' >/dev/null || { echo "gows should be linked dynamically"; return 1; }
    echo "configure said: $(grep 'linked dynamically' "$dir.configure.log")"
    # Its packages, with the libraries it needs declared and no word of a static link.
    check_package "$dir"
}

stage_glibc_2_28() {
    own_zig_cache
    copy_checkout "$work/gows"
    cd "$work/gows" || return
    local start newest
    start=$(date +%s)
    # shellcheck disable=SC2031  # PATH for that build alone
    export PATH=$zig_dir/package:$PATH
    {
        cmake --preset glibc-2.28 &&
            cmake --build --preset glibc-2.28 -j"$GOWS_JOBS" && tools/suite glibc-2.28 "$GOWS_JOBS" "$start"
    } >"$work/glibc-2.28.log" 2>&1 || { tail -n 80 "$work/glibc-2.28.log"; return 1; }
    tools/check-preset glibc-2.28 build-glibc-2.28 "$work/glibc-2.28.log"
    newest=$(objdump -T build-glibc-2.28/gows | grep -o 'GLIBC_2\.[0-9.]*' | sort -uV | tail -n 1)
    [[ $(printf '%s\n' "$newest" GLIBC_2.28 | sort -V | tail -n 1) == GLIBC_2.28 ]] || {
        echo "the glibc-2.28 gows needs $newest"; return 1; }
    echo "the glibc-2.28 gows needs no symbol newer than $newest"
}

stage_caller_choices() {
    own_zig_cache
    .ci/check-caller-choices "$zig"
}

stage_cross_fallback() {
    .ci/cross-fallback "$GOWS_JOBS"
}

# The suite of this commit, which the distributions' builds must run whole:
# the Quick start's build.
# shellcheck disable=SC2034  # for the distributions' stages
commit_suite=$quick_start/build

stage_sanitize() {
    copy_checkout "$work/gows"
    cd "$work/gows" || return
    cmake --preset sanitize >/dev/null
    cmake --build --preset sanitize -j"$GOWS_JOBS" >/dev/null
    ctest --preset sanitize -j"$GOWS_JOBS" --no-tests=error | tee "$work/sanitize.log"
    tools/check-preset sanitize build-sanitize "$work/sanitize.log"
}

# Built outside the checkout, but run from it, so that a finding lands in
# the checkout's fuzz/regressions to be committed.
stage_fuzz() {
    cmake --preset fuzz -B "$work/build" >/dev/null
    cmake --build "$work/build" -j"$GOWS_JOBS" >/dev/null
    fuzz/run "$work/build" 60 "$GOWS_JOBS" | tee "$work/fuzz.log"
    sed -n 's/^fuzz_\([a-z_]*\): \([0-9]*\) executions.*/\1 \2/p' "$work/fuzz.log" | tr '\n' ' ' |
        sed 's/ $//; s/^/executions: /' >"$note"
}

stage_completion_usr_local() {
    cd "$quick_start" || return
    unshare -m bash -c 'mount -t tmpfs -o mode=0755 tmpfs /usr/local &&
                        cmake --install build >/dev/null && bash tests/installed_completion_test.sh usr-local'
}

# The README's install into ~/.local, as the user types it, in the Quick
# start's checkout: its own lines put gows on PATH in that shell; then
# completion as that install has it.
stage_completion_home_local() {
    local lines found
    lines=$(awk '/^## Install/ { s = 1 } s && /^    .*--prefix ~\/\.local$/ { on = 1 } on && /^    / { sub(/^    /, ""); print; next } on { exit }' README.md)
    [[ $lines == *"--prefix ~/.local"* ]] || { echo "FAIL: the README's Install gives no install into ~/.local"; return 1; }
    # shellcheck disable=SC2016  # expanded in the user's shell
    found=$(su "$user" -c "cd ~/src/gows && { $lines; } >/dev/null && command -v gows") ||
        { echo "FAIL: the README's install into ~/.local, as $user, found no gows on PATH: $lines"; return 1; }
    [[ $found == "$(getent passwd "$user" | cut -d: -f6)/.local/bin/gows" ]] ||
        { echo "FAIL: after the README's install into ~/.local, the shell finds gows at $found"; return 1; }
    echo "the README's install into ~/.local, as $user: its shell finds $found" | tee "$note"
    su "$user" -c 'cd ~/src/gows && bash tests/installed_completion_test.sh home-local'
}

stage_packages() {
    cd "$quick_start" || return
    check_package build
}
