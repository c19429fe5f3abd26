#!/usr/bin/env bash
# Vim with ALE at a real terminal (tmux), configured with the README's own
# ~/.vimrc, in the layout users keep (editor_cases.sh): started in a file's
# directory, in HOME and in /, it opens both workspaces' files and the
# module's in one session.
# Usage: vim_test.sh GOWS README [EMULATOR]
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=editor_cases.sh
source "$here/editor_cases.sh"
skip_without vim vim
skip_without tmux tmux
[[ -d /usr/share/vim-ale ]] || { echo "SKIP: ALE is not installed (apt-get install vim-ale)"; exit 77; }
editor_fixture "$@"
readme_block "$readme" '" ~/.vimrc: gopls through gows for the Go files of GOPATH workspaces, by ALE.' >"$home/.vimrc" || exit 1
version="Vim $(vim --version | sed -n '1s/^VIM - Vi IMproved \([0-9.]*\).*/\1/p'), ALE $(dpkg-query -W -f '${Version}' vim-ale 2>/dev/null)"

editor_terminal vim

# What the test asks of each file in FILES (one to a line), opened in turn,
# step by step on a timer so that Vim goes on reading its servers: the
# server that ALE started for it, by its connection and command (none for
# the module's, MODULE, after a wait); the diagnostics, once one of
# DIAGNOSTICS is among them, or others have stood for 5 s, or a minute has
# passed; then the definition at LINE and COLUMN. A line for each file into
# ANSWER, as editor_cases.sh's session reads it.
cat >"$work/ask.vim" <<'VIM'
let s:files = split($FILES, "\n")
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
    if s:files[s:index] is# $MODULE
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
            FILES="$opened" MODULE="$module" DIAGNOSTICS="$wanted" vim -S "$work/ask.vim")")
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
