#!/usr/bin/env bash
# gows carries one package note (owner FDO), readable by readelf: its own,
# with gows's name, version and Debian architecture and, for each library
# linked into it, its name and version, each what a program linked as gows
# is says it holds (LINKED, tests/linked_versions.cc, run under the cross
# build's EMULATOR); or, where the build's flags gave one, that one alone.
# Usage: package_note_test.sh GOWS READELF VERSION ARCH OWN STATIC CXX_RUNTIME_IN [EMULATOR...] LINKED
# (OWN: 1 where gows adds its own note; STATIC: 1 for a static gows;
# CXX_RUNTIME_IN: 1 where the C++ runtime is linked in).
set -u
gows=$1 readelf=$2 version=$3 arch=$4 own=$5 static=$6 runtime_in=$7
shift 7
linked=$("$@") || { echo "FAIL: $* did not run"; exit 1; }
[[ -n $readelf && $readelf != *NOTFOUND && -x $(command -v "$readelf") ]] || { echo "SKIP: no readelf (apt-get install binutils)"; exit 77; }
# shellcheck source=../tools/lib.sh
source "$(dirname "$0")/../tools/lib.sh"
json=$(GOWS_READELF=$readelf package_note "$gows") || { echo "FAIL: $json"; exit 1; }
echo "the package note: $json"
((own)) || exit 0

failed=0
# key KEY PATTERN: the note's KEY has a value that matches PATTERN, or none at all where PATTERN is empty.
key() {
    local value
    value=$(grep -oE "\"$1\":\"[^\"]*\"" <<<"$json" | sed -E "s/^\"$1\":\"(.*)\"$/\\1/")
    if [[ -z $2 ]]; then
        [[ -z $value ]] || { echo "FAIL: \"$1\" is \"$value\", but nothing of that kind is linked in"; failed=1; }
    elif ! [[ $value =~ ^($2)$ ]]; then
        echo "FAIL: \"$1\" is \"$value\", not /$2/"
        failed=1
    fi
}
key name gows
key version "${version//./\\.}"
key architecture "$arch"
# linked_says KEY: what the program linked as gows is says of KEY, as a
# pattern; where it cannot tell (musl names its version nowhere), the form.
linked_says() {
    local said
    said=$(sed -n "s/^$1=//p" <<<"$linked")
    if [[ -n $said ]]; then
        # shellcheck disable=SC2001  # sed's expression, as the others near it
        sed 's/[.+]/\\&/g' <<<"$said"
    else
        case $1 in
            libc) echo 'musl [0-9]+\.[0-9]+(\.[0-9]+)?' ;;
            cxxRuntime) echo '(libstdc\+\+|libc\+\+) [0-9]+(\.[0-9]+\.[0-9]+)?' ;;
        esac
    fi
}
libc='' runtime=''
((static)) && libc=$(linked_says libc)
((static || runtime_in)) && runtime=$(linked_says cxxRuntime)
key libc "$libc"
key cxxRuntime "$runtime"
grep -q '"type"' <<<"$json" && { echo "FAIL: the note names a packaging type"; failed=1; }
exit $failed
