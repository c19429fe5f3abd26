# Sourced by the checks: what they read of a gows's ELF file, each read the
# same way everywhere. readelf is binutils' (GOWS_READELF names another),
# which prints a note's text and reads every machine's programs; a readelf
# that fails fails the function, rather than look like an empty answer.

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
