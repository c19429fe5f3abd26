#!/usr/bin/env bash
# Vim with ALE at a real terminal (tmux), configured with the README's own
# ~/.vimrc, in the layout users keep (editor_cases.sh): started in a file's
# directory, in HOME and in /, it opens both workspaces' files, the
# module's and a stray one in one session. First, the same ~/.vimrc in a
# Vim without ALE (no packages at all) opens a workspace's file without an
# error.
# Usage: vim_test.sh GOWS README [EMULATOR]
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=editor_cases.sh
source "$here/editor_cases.sh"
skip_without vim vim
skip_without tmux tmux
editor_fixture "$@"
readme_block "$readme" '" ~/.vimrc: gopls through gows for the Go files of GOPATH workspaces, by ALE.' >"$home/.vimrc" || exit 1
vim_version="Vim $(vim --version | sed -n '1s/^VIM - Vi IMproved \([0-9.]*\).*/\1/p')"

# Without ALE: the last error of the start and of opening the file, as Vim
# keeps it in v:errmsg, and the file's filetype (and Vim's messages, to
# show).
(cd "$home" && "${editor_env[@]}" vim -u "$home/.vimrc" --cmd 'set packpath=' -N -es \
    -c "edit ${app[${spaces[0]}]}" \
    -c "call writefile([v:errmsg, &filetype, execute('messages')], '$work/no-ale')" -c 'qall!' </dev/null >/dev/null 2>&1)
mapfile -t said <"$work/no-ale" 2>/dev/null
[[ ${said[1]-} == go && -z ${said[0]-} ]] || {
    echo "FAIL: $vim_version without ALE: the README's ~/.vimrc left the error \"${said[0]-}\" and the filetype \"${said[1]-}\"" \
         "for ${app[${spaces[0]}]}; Vim's messages:"
    printf '%s\n' "${said[@]:2}"
    exit 1
}
echo "$vim_version without ALE: the README's ~/.vimrc starts it without an error, and a workspace's file opens as go"

ale_installed || { echo "SKIP: ALE is not installed (apt-get install vim-ale)"; exit 77; }
version="$vim_version, ALE $(dpkg-query -W -f '${Version}' vim-ale 2>/dev/null)"

editor_terminal vim

# What the test asks of each file in FILES (one to a line), opened in turn,
# step by step on a timer so that Vim goes on reading its servers: the
# server that ALE started for it, by its connection and command (none for
# the files of no workspace, ELSEWHERE, after a wait); the diagnostics, once one of
# DIAGNOSTICS is among them, or others have stood for 5 s, or a minute has
# passed; then the definition at LINE and COLUMN. A line for each file into
# ANSWER, as editor_cases.sh's session reads it.
cat >"$work/ask.vim" <<'VIM'
let s:files = split($FILES, "\n")
let s:elsewhere = split($ELSEWHERE, "\n")
let s:wanted = split($DIAGNOSTICS, "\n")
let s:answer = []
let s:index = -1
function! s:Server(buf) abort
  let l:started = filter(copy(getbufvar(a:buf, 'ale_history', [])), {_, v -> v.status is# 'started'})
  if empty(l:started) | return '' | endif
  let l:command = l:started[-1].command
  " Without the shell's quotes, as the command reads.
  let l:command = type(l:command) == v:t_list ? join(l:command) : l:command
  return substitute(l:command, "'", '', 'g') . ' [' . l:started[-1].job_id . ']'
endfunction
function! s:Messages(buf) abort
  return map(copy(get(get(g:ale_buffer_info, a:buf, {}), 'loclist', [])), {_, v -> substitute(v.text, '[\t\n]', ' ', 'g')})
endfunction
function! s:Answer(uris) abort
  call add(s:answer, join([s:files[s:index], s:Server(s:buf), join(a:uris), join(s:found, ' | ')], "\t"))
  call s:Next()
endfunction
function! s:Next() abort
  let s:index += 1
  if s:index >= len(s:files)
    call writefile(s:answer, $ANSWER)
    ALEStopAllLSPs
    qall!
  endif
  execute 'edit' fnameescape(s:files[s:index])
  let s:buf = bufnr('')
  let s:start = reltime()
  let s:since = v:null
  let s:found = []
  let s:phase = 'server'
endfunction
function! s:OnDefinition(response) abort
  let l:result = get(a:response, 'result', [])
  let l:result = type(l:result) == v:t_dict ? [l:result] : (type(l:result) == v:t_list ? l:result : [])
  call s:Answer(map(l:result, {_, v -> get(v, 'uri', get(v, 'targetUri', ''))}))
endfunction
function! s:Step(timer) abort
  let l:elapsed = reltimefloat(reltime(s:start))
  if s:phase is# 'server'
    if index(s:elsewhere, s:files[s:index]) >= 0
      if l:elapsed > 5 | call s:Answer([]) | endif
    elseif !empty(s:Server(s:buf))
      let s:phase = 'diagnostics'
    elseif l:elapsed > 90
      call s:Answer([])
    endif
  elseif s:phase is# 'diagnostics'
    let s:found = s:Messages(s:buf)
    let l:now = reltimefloat(reltime())
    let s:since = empty(s:found) ? v:null : (s:since is v:null ? l:now : s:since)
    if !empty(filter(copy(s:found), {_, v -> index(s:wanted, v) >= 0}))
    \ || (s:since isnot v:null && l:now - s:since > 5) || l:elapsed > 60
      let s:phase = 'definition'
      call ale#lsp_linter#SendRequest(s:buf, 'gows',
      \ ale#lsp#message#Definition(s:buf, str2nr($LINE) + 1, str2nr($COLUMN) + 1), function('s:OnDefinition'))
    endif
  elseif l:elapsed > 150
    call s:Answer([])
  endif
endfunction
call s:Next()
call timer_start(200, function('s:Step'), {'repeat': -1})
VIM

for from in "${starts[@]}"; do
    rm -f "$work/answer"
    (cd "$from" && "${tmux[@]}" new-session -d -x 200 -y 40 \
        "$(printf '%q ' "${editor_env[@]}" TERM=xterm-256color ANSWER="$work/answer" LINE="$line" COLUMN="$column" \
            FILES="$opened" ELSEWHERE="$elsewhere" DIAGNOSTICS="$wanted" vim -S "$work/ask.vim")")
    # Vim quits once it has answered for every file.
    for ((try = 0; try < 600; try++)); do
        "${tmux[@]}" has-session 2>/dev/null || break
        sleep 0.5
    done
    screen=$("${tmux[@]}" capture-pane -p 2>/dev/null)
    "${tmux[@]}" kill-server 2>/dev/null
    # The first session that fails ends the test.
    session "$version, started in $from" "$work/answer" || {
        [[ -z $screen ]] || { echo "Vim's screen, as it was left:"; grep -v '^~ *$' <<<"$screen"; }
        exit 1
    }
done
