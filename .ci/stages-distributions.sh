# shellcheck shell=bash disable=SC2154  # .ci/run sets the variables they share, and each stage its work and note
# Sourced by .ci/run, the bodies of its stages of one concern: the
# distributions' builds and tests of gows: Debian's source package,
# autopkgtest, sbuild, piuparts and the upgrade, Fedora's and Arch's.

# A recipe's stage, NAME, is its script, .ci/NAME-build, on the release's
# files, its key, CI's user and the suite of the commit (SUITE_DIR), with
# $ci/out/NAME for what it keeps for later stages (GOWS_RECIPE_OUT): Fedora's
# and Arch's recipes, and Debian's source package from the release's
# tarball, built as a maintainer builds the packager's debian/ on Debian 12,
# whose .deb is the packager's for the later stages.
recipe_stage() {
    GOWS_RECIPE_OUT=$ci/out/$1 ".ci/$1-build" "$ci/out/release/dist" "$ci/out/release/keys/release.asc" \
        "$user" "$commit_suite"
}

# testbed_note LOG: the note of the release that a stage's testbed said it
# was, from its script's output.
testbed_note() { sed -n 's/.*; the testbed: /the testbed: /p; s/^sbuild built in /built in /p' "$1" >"$note"; }

# The source package's own tests of the installed package, as Debian's CI
# runs them, as CI's user (autopkgtest's unshare testbed needs its
# subordinate ids); and the same against a gows that does nothing.
stage_autopkgtest() {
    .ci/debian-autopkgtest "$ci/out/debian-source" "$testbed" "$user" "$cache/autopkgtest-apt" | tee "$work/out.log"
    testbed_note "$work/out.log"
}

# The packager's debian/ as Debian's build daemons build it: .ci/sbuild.
stage_sbuild() {
    GOWS_SBUILD_OUT=$ci/out/sbuild .ci/sbuild "$sbuild_root" "$roots/unstable" "$user" "$commit_suite" | tee "$work/out.log"
    testbed_note "$work/out.log"
}

# The tests of sbuild's package where ci.debian.net runs them, in unstable
# (the run against a gows that does nothing stays in Debian 12's).
stage_autopkgtest_unstable() {
    GOWS_AUTOPKGTEST_RELEASE=unstable .ci/debian-autopkgtest "$ci/out/sbuild" "$cache/testbed/unstable.tar.gz" \
        "$user" "$cache/autopkgtest-apt-unstable" | tee "$work/out.log"
    testbed_note "$work/out.log"
}

# piuparts_debs: the release's amd64 .deb and the packager's .deb, in debs.
piuparts_debs() { debs=("$ci/out/release/dist"/gows_*_amd64.deb "$ci/out/debian-source"/gows_*_amd64.deb); }
# Debian 13's debconf leaves a directory of its own behind, which Debian 13's
# piuparts ignores by itself and Debian 12's does not know of.
piuparts_ignore=--ignore=/var/cache/debconf/tmp.ci/

# piuparts_clean RELEASE TESTBED: each .deb installed, removed and purged in
# a clean RELEASE from TESTBED, whose own apt sources piuparts keeps beside
# the one it writes: both must be RELEASE's, and so must the testbed, as it
# says of itself before the install (.ci/release-here, the stage's note).
piuparts_clean() {
    local release=$1 testbed=$2 debs deb log saw
    piuparts_debs
    mkdir -p "$work/scripts"
    cp .ci/release-here "$work/scripts/pre_install_gows_release"
    for deb in "${debs[@]}"; do
        log=$work/piuparts-$(basename "$deb").log
        piuparts -d "$release" --no-upgrade-test --basetgz="$testbed" "$piuparts_ignore" --scriptsdir="$work/scripts" \
            "$deb" >"$log" 2>&1 || { tail -n 60 "$log"; echo "FAIL: piuparts rejects $deb in $release"; return 1; }
        grep -q 'PASS: All tests' "$log" || { tail -n 20 "$log"; return 1; }
        saw=$(.ci/release-here --in "$log" "$release") || { echo "$saw"; return 1; }
        echo "piuparts: $deb installed, removed and purged in $release, nothing left behind"
    done
    piuparts_sources "$release" "$testbed" "$log"
    echo "the testbed: $saw" | tee "$note"
}

# piuparts_sources RELEASE TESTBED LOG: the suites of TESTBED's own apt
# sources, and of the sources.list that piuparts wrote beside them (LOG
# shows it), are RELEASE's.
piuparts_sources() {
    local own written
    own=$({ tar -xzOf "$2" --wildcards './etc/apt/sources.list' './etc/apt/sources.list.d/*' 2>/dev/null || true; } |
        sed -n 's/^Suites: *//p; s/^deb [^ ]* \([^ ]*\) .*/\1/p' | tr ' ' '\n' | sed '/^$/d' | sort -u | paste -sd' ')
    written=$(awk '/DEBUG: sources.list:$/ { on = 1; next } on && /^  deb / { print $3; next } { on = 0 }' "$3" |
        sort -u | paste -sd' ')
    [[ -n $own && -n $written ]] || { echo "FAIL: no apt sources found in $2 or in piuparts' log"; return 1; }
    # shellcheck disable=SC2143  # the output is wanted, not only the status
    [[ -z $(tr ' ' '\n' <<<"$own $written" | grep -v "^$1\(-updates\|-security\)\?$") ]] || {
        echo "FAIL: the testbed's apt sources are not all $1's: its own $own; piuparts' $written"; return 1; }
    echo "the testbed's apt sources: its own $own; piuparts' $written"
}

stage_piuparts() { piuparts_clean bookworm "$testbed"; }
stage_piuparts_trixie() { piuparts_clean trixie "$cache/testbed/trixie.tar.gz"; }

# The packager's .deb, whose gows links the C library that the upgrade
# replaces, installed on Debian 12 from a local repository (piuparts
# installs only what apt knows before the upgrade), the system upgraded to
# Debian 13, gows tried there (.ci/after-upgrade), then removed and purged.
# (The release's static gows needs nothing that the upgrade changes.)
stage_upgrade() {
    local deb repo=$work/repo log=$work/upgrade.log
    deb=$(ls "$ci/out/debian-source"/gows_*_amd64.deb)
    mkdir -p "$repo" "$work/scripts"
    cp "$deb" "$repo/"
    (cd "$repo" && dpkg-scanpackages --multiversion . >Packages 2>/dev/null)
    cp .ci/after-upgrade "$work/scripts/post_distupgrade_gows"
    piuparts -d bookworm -d trixie --basetgz="$testbed" "$piuparts_ignore" --apt \
        --extra-repo="deb [trusted=yes] file://$repo ./" --bindmount="$repo" --scriptsdir="$work/scripts" gows \
        >"$log" 2>&1 || { tail -n 60 "$log"; echo "FAIL: piuparts' upgrade of $deb from Debian 12 to 13"; return 1; }
    grep -q 'PASS: All tests' "$log" || { tail -n 20 "$log"; return 1; }
    grep -E '^ *gows after the upgrade' "$log" | sed 's/^ *//' | tee "$note" | grep . ||
        { echo "FAIL: gows was not tried after the upgrade"; return 1; }
    echo "piuparts: $deb installed on Debian 12, upgraded to 13 with the system, removed and purged"
}
