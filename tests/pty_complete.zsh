# Types lines into an interactive shell on a pseudo terminal, each followed
# by TAB and then by ^T, which the shell is first told to bind to writing its
# command line to a file and clearing it. Run by zsh -f, for its zpty module:
#   zsh -f pty_complete.zsh OUT bash|zsh|fish SHELL_COMMAND LINE...
# The lines of $PTY_SETUP, if any, are typed first, as commands. OUT
# receives READY, one line per typed line, then END.
out=$1 kind=$2 cmd=$3; shift 3
zmodload zsh/zpty || exit 1
zpty s "$cmd"
case $kind in
  bash)
    zpty -w s "dumpbuf() { printf '%s\\n' \"\$READLINE_LINE\" >> '$out'; READLINE_LINE=; READLINE_POINT=0; }"
    zpty -w s "bind -x '\"\\C-t\": dumpbuf'" ;;
  zsh)
    zpty -w s "dumpbuf() { print -r -- \"\$BUFFER\" >> '$out'; BUFFER=''; }; zle -N dumpbuf; bindkey '^T' dumpbuf"
    ;;
  fish)
    zpty -w s "function dumpbuf; commandline >> '$out'; commandline -r ''; end; bind \\ct dumpbuf" ;;
esac
for setup in "${(@f)PTY_SETUP}"; do
  [[ -n $setup ]] && zpty -w s "$setup"
done
zpty -w s "echo READY >> '$out'"
# Each line only once the shell has taken the previous one: readline and zle
# both drop typed-ahead input when they start over. A busy machine may take
# seconds over a line: up to 30 s, which a working shell never needs.
wait_for() {
  local i
  for i in {1..600}; do
    [[ -f $out ]] && (( $(wc -l < $out) >= $1 )) && return 0
    sleep 0.05
  done
  return 1
}
wait_for 1 || { zpty -d s; exit 1; }
n=1
for line in "$@"; do
  zpty -w -n s "$line"$'\t'$'\C-T'
  (( n++ ))
  wait_for $n || break
done
zpty -w s "echo END >> '$out'"
wait_for $((n + 1))
zpty -d s
