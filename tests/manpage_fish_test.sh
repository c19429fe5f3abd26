#!/usr/bin/env bash
# fish makes completions from man pages for commands that have none of their
# own: its description of each option of gows.1 reads as the man page's
# text does, with no markup left over.
# Usage: manpage_fish_test.sh MAN_PAGE
set -u
page=$1
command -v fish >/dev/null || { echo "SKIP: fish is not installed (apt-get install fish)"; exit 77; }
command -v groff >/dev/null || { echo "SKIP: groff is not installed (apt-get install groff-base)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
# fish with a home and runtime directory of the test's own, so that it
# leaves nothing in the user's.
fish() {
    HOME=$work XDG_CONFIG_HOME=$work/.config XDG_DATA_HOME=$work/.local/share XDG_RUNTIME_DIR=$work/run \
        command fish "$@"
}
# The script that fish_update_completions runs: built into fish 4.1 and
# later, a file of its data before.
# shellcheck disable=SC2016  # expanded where it runs, not here
maker="$(fish -c 'echo $__fish_data_dir')/tools/create_manpage_completions.py"
if fish -c 'status get-file tools/create_manpage_completions.py' >"$work/maker.py" 2>/dev/null && [[ -s $work/maker.py ]]; then
    maker=$work/maker.py
fi
[[ -r $maker ]] || { echo "FAIL: fish has no create_manpage_completions.py, built in or at $maker"; exit 1; }
cp "$page" "$work/gows.1"
python3 -B "$maker" -d "$work" "$work/gows.1" >"$work/maker.log" 2>&1 || { cat "$work/maker.log"; exit 1; }
descriptions=$(sed -n "s/^complete -c gows .* -d '\(.*\)'$/\1/p" "$work/gows.fish")
[[ -n $descriptions ]] || { echo "FAIL: fish made no option of gows.1:"; cat "$work/gows.fish"; exit 1; }
# The page as man shows it, each paragraph on one line, spaces squeezed.
text=$(groff -man -Tutf8 -P-cbou -rLL=2000n "$work/gows.1" 2>/dev/null | tr -s ' ' | sed 's/^ //')
status=0
while IFS= read -r description; do
    grep -F -- "$description" <<<"$text" >/dev/null || {
        echo "FAIL: fish describes an option as \"$description\", which the man page does not say"; status=1; }
done <<<"$descriptions"
((status == 0)) && echo "fish's descriptions of gows's options read as the man page: $(paste -sd'|' <<<"$descriptions")"
exit $status
