#!/bin/sh
# The checked-in table of printable code points is what the generator makes
# from the installed Unicode Character Database, where that is the version
# the table was made from.
# Usage: printable_table_test.sh SOURCE_DIR [UCD_DIR]
src=$1
ucd=${2:-/usr/share/unicode}
if [ ! -r "$ucd/UnicodeData.txt" ]; then
    echo "skipped: no Unicode Character Database (apt-get install unicode-data)"
    exit 77
fi
# The shipped table is what gows uses: a newer database says nothing about it.
made=$(sed -n '2s/.* of Unicode \([0-9.]*\);$/\1/p' "$src/src/printable_ranges.cc")
here=$(sed -n '1s/^# DerivedAge-\([0-9.]*\)\.txt.*/\1/p' "$ucd/DerivedAge.txt" 2>/dev/null)
if [ "$here" != "$made" ]; then
    echo "skipped: the table was made from Unicode $made and the installed database is Unicode ${here:-of no known version}"
    exit 77
fi
out=$(mktemp) || exit 1
trap 'rm -f "$out"' EXIT
"$src/tools/gen-printable" "$ucd" >"$out" || exit 1
if ! diff -u "$src/src/printable_ranges.cc" "$out"; then
    echo "src/printable_ranges.cc differs from what tools/gen-printable makes: run it again and commit the result"
    exit 1
fi
