#!/bin/sh
# The checked-in table of printable code points is what the generator makes
# from the installed Unicode Character Database.
# Usage: printable_table_test.sh SOURCE_DIR
src=$1
if [ ! -r /usr/share/unicode/UnicodeData.txt ]; then
    echo "skipped: no Unicode Character Database (apt-get install unicode-data)"
    exit 77
fi
out=$(mktemp) || exit 1
trap 'rm -f "$out"' EXIT
"$src/tools/gen-printable" >"$out" || exit 1
if ! diff -u "$src/src/printable_ranges.cc" "$out"; then
    echo "src/printable_ranges.cc differs from what tools/gen-printable makes: run it again and commit the result"
    exit 1
fi
