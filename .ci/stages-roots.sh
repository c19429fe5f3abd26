# shellcheck shell=bash disable=SC2154  # .ci/run sets the variables they share, and each stage its work and note
# Sourced by .ci/run, the bodies of its stages of one concern: the roots of
# Debian 12, 13 and unstable, and the whole suite in the roots of 13 and
# unstable.

# Roots of Debian 12, 13 and unstable, made by mmdebstrap from the
# machine's own apt sources (its mirror, each release's suites), kept in
# $cache and made again once a week old (the testbeds' users bring them up
# to date before they use them: the week bounds what they download for it):
#   testbed/RELEASE.tar.gz  minbase: autopkgtest's and piuparts' testbeds
#   roots/RELEASE/          the whole suite's packages: the suite stages'
#   sbuild/unstable.tar     buildd, as Debian's build daemons have it: sbuild's
testbed=$cache/testbed/bookworm.tar.gz
roots=$cache/roots
sbuild_root=$cache/sbuild/unstable.tar
# What the suite needs inside a root (the README's lists, the editors'
# included), and what its stages run there: both compilers,
# dpkg-buildflags, check-preset's python3 and git, whose completion the
# installed completion's test asks for; in unstable's, lintian for sbuild's
# package and debhelper for the recipe's build without GoogleTest too.
root_packages="$build_packages $suite_packages clang dpkg-dev python3 git $editor_packages"

# sources RELEASE: the machine's apt sources of Debian 12, deb822 or one-line,
# moved to RELEASE's suites (unstable has neither updates nor security).
sources() {
    local text
    text=$(awk -v RS= '/(^|\n)Suites:.*bookworm/ { print; print "" }' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
    [[ -n $text ]] || text=$(grep -h '^deb .* bookworm' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true)
    [[ -n $text ]] || { echo "the machine's apt sources name no bookworm suite" >&2; return 1; }
    # shellcheck disable=SC2001  # sed's expression, as the others near it
    case $1 in
        bookworm) echo "$text" ;;
        trixie) sed 's/\bbookworm/trixie/g' <<<"$text" ;;
        unstable)
            awk -v RS= '/(^|\n)Suites:(.* )?bookworm( |\n|$)/ { print; print "" }' <<<"$text" |
                sed '/^Suites:/s/.*/Suites: unstable/'
            grep '^deb .* bookworm ' <<<"$text" | sed 's/ bookworm / unstable /' || true ;;
    esac
}

# fresh PATH: whether PATH was made less than a week ago.
fresh() { [[ -e $1 ]] && (($(date +%s) - $(stat -c %Y "$1") < 7 * 24 * 3600)); }

# make_root RELEASE VARIANT PATH [PACKAGES]: mmdebstrap's root at PATH (a
# directory, or a tarball by its name), made beside it and renamed into
# place once whole, unless one of less than a week is there, made with the
# same packages (PATH.made-with says which).
make_root() {
    local release=$1 variant=$2 target=$3 packages=${4-} new options=() made_with
    made_with="$variant: $(tr -s ' \n' '  ' <<<"$packages")"
    if fresh "$target" && [[ -r $target.made-with && $(<"$target.made-with") == "$made_with" ]]; then
        echo "$release ($variant): the root of $(date -r "$target" +%F) is there from an earlier run"
        return 0
    fi
    # unstable's Release file is past its Valid-Until on this mirror; the
    # option is written into the root too, for its apt.
    [[ $release != unstable ]] || options+=(--aptopt='Acquire::Check-Valid-Until "false"')
    [[ -z $packages ]] || options+=(--include="$(tr -s ' \n' ',,' <<<"$packages" | sed 's/^,//; s/,$//')")
    new=$(dirname "$target")/new-$(basename "$target")
    mkdir -p "$(dirname "$target")"
    rm -rf "$new"
    mmdebstrap --quiet --variant="$variant" "${options[@]}" "$release" "$new" - <<<"$(sources "$release")" ||
        { echo "mmdebstrap of $release ($variant) failed"; return 1; }
    [[ -d $new ]] || chmod 644 "$new"
    rm -rf "$target"
    mv "$new" "$target"
    touch "$target"
    echo "$made_with" >"$target.made-with"
    echo "$release ($variant): made anew, $(du -sh "$target" | cut -f1)"
}

stage_testbed() {
    make_root bookworm minbase "$testbed" | tee "$note"
}

# Every root but Debian 12's testbed, side by side (mmdebstrap mostly waits
# on the mirror).
stage_roots() {
    local pids=() pid status=0
    make_root trixie minbase "$cache/testbed/trixie.tar.gz" >"$work/trixie-testbed.log" 2>&1 & pids+=($!)
    make_root unstable minbase "$cache/testbed/unstable.tar.gz" >"$work/unstable-testbed.log" 2>&1 & pids+=($!)
    make_root unstable buildd "$sbuild_root" >"$work/sbuild.log" 2>&1 & pids+=($!)
    make_root trixie minbase "$roots/trixie" "$root_packages" >"$work/trixie.log" 2>&1 & pids+=($!)
    make_root unstable minbase "$roots/unstable" "$root_packages lintian debhelper dh-package-notes" \
        >"$work/unstable.log" 2>&1 & pids+=($!)
    for pid in "${pids[@]}"; do wait "$pid" || status=1; done
    cat "$work"/*.log
    { grep -h 'made anew' "$work"/*.log || true; } | sed 's/: made anew, /, /' | paste -sd';' |
        sed 's/;/; /g; s/^./made anew: &/' >"$note"
    [[ -s $note ]] || echo "every root is there from an earlier run" >"$note"
    return "$status"
}

# The whole suite in a root of another Debian release, built by that
# release's compiler: .ci/root-suite, through .ci/in-root.
# Its note is what root-suite saw, which it checked.
root_suite() {
    .ci/in-root "$roots/$1" "$work/root" GOWS_REQUIRE_GO=1 "bash .ci/root-suite $1 $2 $GOWS_JOBS ${3-}" | tee "$work/log"
    sed -n 's/^saw: //p' "$work/log" >"$note"
    [[ -s $note ]] || { echo "FAIL: root-suite said nothing of what it saw"; return 1; }
}
# The packager's debian/rules without GoogleTest, in a throwaway unstable
# root from which it is removed: .ci/recipe-without-gtest.
stage_recipe_gtest() {
    .ci/in-root "$roots/unstable" "$work/root" "bash .ci/recipe-without-gtest $GOWS_JOBS" | tee "$work/log"
    grep '^without GoogleTest' "$work/log" >"$note"
}

# The README's first LISTS lists, one at a time, on a RELEASE of nothing
# but its minimal base (its testbed, unpacked), each with what it is for:
# .ci/bare-quick-start.
bare_quick_start() {
    mkdir "$work/$1"
    tar -xzf "$cache/testbed/$1.tar.gz" -C "$work/$1"
    .ci/in-root "$work/$1" "$work/root" "bash .ci/bare-quick-start $2" | tee "$work/log"
    .ci/release-here --in "$work/log" "$1" >/dev/null
    sed -n 's/^saw: //p' "$work/log" >"$note"
    [[ -s $note ]] || { echo "FAIL: bare-quick-start said nothing of what it saw"; return 1; }
}
# Debian 12's editors are older than the tests take: its suite skips them.
stage_quick_start_bare() { bare_quick_start bookworm 2; }
stage_editors_bare() { bare_quick_start trixie 3; }

# The editor tests against a gows that does nothing, and against wrong
# READMEs, once for each release.
stage_trixie_gcc() { root_suite trixie g++ do-nothing; }
stage_trixie_clang() { root_suite trixie clang++ wrong-readmes; }
stage_unstable_gcc() { root_suite unstable g++ do-nothing; }
stage_unstable_clang() { root_suite unstable clang++ wrong-readmes; }
