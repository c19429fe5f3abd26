# shellcheck shell=bash
# Sourced by the checks and the scripts that build and check gows: what
# each of them would otherwise spell out again, the same everywhere.

lib_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# fail MESSAGE...: ends the script with status 1, having said on standard
# error "FAIL: SCRIPT: MESSAGE", SCRIPT its path in the checkout
# (.ci/sbuild, tools/release).
fail() {
    echo "FAIL: $(basename "$(dirname "$0")")/$(basename "$0"): $*" >&2
    exit 1
}

# scratch: a new directory of the script's own in $work, which the other
# users that it runs builds and tests as may search (as /tmp), removed
# when the script ends, however it ends; first, where the script set it,
# $stop_at_exit (a line of shell that stops what it started there).
scratch() {
    work=$(mktemp -d)
    chmod 755 "$work"
    # shellcheck disable=SC2154  # set by the script where it has something to stop
    trap 'eval "${stop_at_exit-}"; rm -rf "$work"' EXIT
}

# job_count: in $jobs, the jobs that the script's builds and tests may run
# at once: GOWS_JOBS, a whole number of 1 or more, or the machine's CPUs
# where it is unset.
job_count() {
    jobs=${GOWS_JOBS:-$(nproc)}
    [[ $jobs =~ ^[1-9][0-9]*$ ]] ||
        fail "GOWS_JOBS is \"$GOWS_JOBS\": it should be a whole number of jobs, 1 or more"
}

# release_inputs DIR: the release in DIR, as tools/release made it: $dist,
# its absolute path; $version, the version of its one source tarball; and
# $tarball, that tarball's name.
release_inputs() {
    [[ -d $1 ]] || fail "$1 is no release directory"
    dist=$(cd "$1" && pwd)
    version=$("$lib_dir/version" --of "$dist")
    # shellcheck disable=SC2034  # read by the scripts that source this file
    tarball=gows-$version.tar.gz
}

# recipe_inputs DIST KEY.asc USER SUITE_DIR: what a recipe's script
# (.ci/NAME-build) is handed: release_inputs of DIST; $key, the release key;
# $user, the builder's user; $suite, a build of the same commit whose suite
# its build is held to; and job_count's $jobs.
recipe_inputs() {
    release_inputs "$1"
    # shellcheck disable=SC2034  # read by the scripts that source this file
    key=$2 user=$3 suite=$4
    job_count
}

# copy_tracked CHECKOUT DIR: the git checkout CHECKOUT's tracked files, as
# they stand in its tree, copied into DIR (made where missing).
copy_tracked() {
    mkdir -p "$2"
    git -C "$1" ls-files -z | tar -C "$1" --null -T - -cf - | tar -xf - -C "$2"
}

# make_sums DIR: DIR's SHA256SUMS made anew, of every file in DIR but the
# sums and their signature, sorted by name.
make_sums() {
    # shellcheck disable=SC2010  # the release's own file names, plain words
    (cd "$1" && LC_ALL=C ls | grep -v '^SHA256SUMS' | xargs sha256sum --) >"$1/SHA256SUMS"
}

# keep_package DSC DEB DIR: the source package (DSC and the files it lists)
# and DEB copied into DIR, for the stages after; nothing where DIR is empty.
keep_package() {
    [[ -n $3 ]] || return 0
    mkdir -p "$3"
    dcmd cp "$1" "$3/"
    cp "$2" "$3/"
}

# do_nothing_gows FILE: at FILE, a gows that only runs its command, which
# every test of what gows does must fail against.
do_nothing_gows() {
    # shellcheck disable=SC2016  # the script's own "$@"
    printf '#!/bin/sh\nexec "$@"\n' >"$1"
    chmod +x "$1"
}

# quick_start README: in the array quick, README's Quick start commands,
# exactly as it gives them, which are two.
quick_start() {
    mapfile -t quick < <(awk '/^## Quick start/ { on = 1; next } /^## / { on = 0 } on && /^    / { sub(/^    /, ""); print }' "$1")
    ((${#quick[@]} == 2)) || fail "$1's Quick start should hold two commands"
}

# debian_flags: CXXFLAGS, CPPFLAGS and LDFLAGS exported as dpkg-buildflags
# gives them, as a distribution's build has them (each of which it must
# give), and warnings as errors in CXXFLAGS.
debian_flags() {
    local name value
    for name in CXXFLAGS CPPFLAGS LDFLAGS; do
        value=$(dpkg-buildflags --get "$name") || fail "dpkg-buildflags --get $name failed"
        [[ -n $value ]] || fail "dpkg-buildflags gives no $name"
        export "$name=$value"
    done
    CXXFLAGS+=" -Werror"
}

# requirements README: README's lists of the Debian packages to install
# first (its "## Requirements"), a list to a line, the packages separated
# by spaces: to build gows, for the whole suite, for the editor tests.
requirements() {
    awk '/^## Requirements/ { on = 1; next } /^## / { on = 0 }
        on && /^    apt-get install / { sub(/^    apt-get install /, ""); print }' "$1"
}

# clean_env HOME: sets the array clean_env to the words that start a
# command in a clean environment, as a build daemon's: `env -i` with HOME,
# a plain PATH and the C.UTF-8 locale.
# shellcheck disable=SC2034  # read by the scripts that source this file
clean_env() { clean_env=(env -i "HOME=$1" PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8); }

# layout KIND [ARG]: the files that an install of gows holds, one to a
# line, sorted: the one list that the install's, the packages' and the
# release's checks take, and the README's words of an install.
#   prefix [ZSH_DIR]  cmake --install's, relative to the prefix (zsh's
#                     completion in ZSH_DIR, relative or absolute;
#                     share/zsh/site-functions)
#   tarball           a release tarball's: an install's, with the documents
#   deb [static]      the .deb's (CPack's and the release's), absolute; a
#                     static gows's has its lintian override
#   rpm               the RPM's (CPack's and the release's)
#   arch              Arch's package's, relative to its root
layout() {
    local zsh
    case ${1-} in
        prefix)
            zsh=${2:-share/zsh/site-functions}
            printf '%s\n' bin/gows share/man/man1/gows.1 share/bash-completion/completions/gows \
                share/fish/vendor_completions.d/gows.fish "$zsh/_gows" ;;
        tarball) layout prefix; printf 'share/doc/gows/%s\n' CHANGELOG.md LICENSE README.md ;;
        deb)
            layout prefix share/zsh/vendor-completions | sed 's|^|/usr/|; s|/man1/gows\.1$|/man1/gows.1.gz|'
            printf '%s\n' /usr/share/doc/gows/copyright /usr/share/doc/gows/changelog.gz
            [[ ${2-} != static ]] || echo /usr/share/lintian/overrides/gows ;;
        rpm)
            layout prefix | sed 's|^|/usr/|; s|/man1/gows\.1$|/man1/gows.1.gz|'
            echo /usr/share/licenses/gows/LICENSE ;;
        # Arch keeps the licence where RPM does.
        arch) layout rpm | sed 's|^/||' ;;
        *) echo "usage: layout prefix [ZSH_DIR] | tarball | deb [static] | rpm | arch" >&2; return 2 ;;
    esac | LC_ALL=C sort
}

# md_rows FILE HEADER: the rows of FILE's Markdown table whose header line
# starts with HEADER, a line for each, its cells trimmed and tab-separated
# (the header's own first). Fails, naming it, on no such table, a header
# with no rule line under it, a table of no rows, or a row of another width
# than the header's.
md_rows() {
    awk -F'|' -v header="$2" -v file="$1" '
    function trim(s) { gsub(/^[ \t]+|[ \t]+$/, "", s); return s }
    function die(m) { print file ": " m > "/dev/stderr"; failed = 1; exit 1 }
    !on && index($0, header) == 1 { on = 1; width = NF; rule = FNR + 1 }
    on && !/^\|/ { exit }
    # The rule under the header alone: a row of cells that are all "-" is
    # a row.
    on && FNR == rule { if (!/^\|[-:| ]*$/) die("the line " FNR " is no rule under the header"); next }
    on {
        if (NF != width) die("the line " FNR " has " NF - 2 " cells, the header " width - 2)
        line = ""
        for (i = 2; i < NF; i++) line = line (i > 2 ? "\t" : "") trim($i)
        print line
        rows++
    }
    END {
        if (failed) exit 1
        if (!on) die("no table whose header starts \"" header "\"")
        if (rows < 2) die("the table \"" header "\" has no rows")
    }' "$1"
}

# What they read of a gows's ELF file. readelf is binutils' (GOWS_READELF
# names another), which prints a note's text and reads every machine's
# programs; a readelf that fails fails the function, rather than look like
# an empty answer.

# package_note FILE: the JSON of FILE's package note (owner FDO), which must
# be its only one; otherwise fails, printing what readelf found.
package_note() {
    local notes count
    notes=$("${GOWS_READELF:-readelf}" -n "$1") || { echo "readelf -n cannot read $1"; return 1; }
    count=$(grep -cE '^ +FDO +0x' <<<"$notes" || true)
    [[ $count == 1 ]] || { echo "$1 has $count package notes (owner FDO), not one:"; echo "$notes"; return 1; }
    sed -n 's/^ *Packaging Metadata: //p' <<<"$notes"
}

# needed FILE: the shared libraries that FILE needs (its NEEDED entries),
# sorted, on one line.
needed() {
    local dynamic
    dynamic=$("${GOWS_READELF:-readelf}" -d "$1") || { echo "readelf -d cannot read $1"; return 1; }
    sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' <<<"$dynamic" | sort | paste -sd' '
}
