#!/bin/sh
# The checked-in table of the system's error messages is what the generator
# makes from the glibc here, when that is the glibc it was made from.
# Usage: errno_table_test.sh SOURCE_DIR
src=$1
made=$(sed -n 's|^// case. Made by tools/gen-errno-texts from the descriptions of glibc \([0-9.]*\);$|\1|p' "$src/src/errno_texts.cc")
here=$(getconf GNU_LIBC_VERSION 2>/dev/null | sed -n 's/^glibc //p')
if [ -z "$here" ]; then
    echo "skipped: the C library here is not glibc, whose descriptions the table is made from"
    exit 77
fi
if [ "$here" != "$made" ]; then
    echo "skipped: the table was made from glibc $made and this is glibc $here, whose texts say nothing about it"
    exit 77
fi
out=$(mktemp) || exit 1
trap 'rm -f "$out"' EXIT
"$src/tools/gen-errno-texts" >"$out" || exit 1
if ! diff -u "$src/src/errno_texts.cc" "$out"; then
    echo "src/errno_texts.cc differs from what tools/gen-errno-texts makes: run it again and commit the result"
    exit 1
fi
