#!/usr/bin/env bash
# Neovim, headless, configured with the README's own configuration: a file
# of a GOPATH workspace opened from inside the workspace and from outside
# it, the definition of a workspace import asked of gopls through gows. It
# must be the workspace's file. Each form that this Neovim runs is tried.
# Usage: neovim_test.sh GOWS README [EMULATOR]
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/editor_cases.sh"
skip_without nvim neovim
editor_fixture "$@"
editor_version nvim '^NVIM v\([0-9.]*\).*' 0.10 "the oldest the README configures"

root=$(readme_block "$readme" "-- init.lua, any Neovim: where gows runs gopls for a Go file, or nil.") || exit 1
forms=("-- init.lua, Neovim 0.10: gopls through gows.")
version_at_least "$version" 0.11 && forms+=("-- init.lua, Neovim 0.11 and later: gopls through gows.")

# What the test asks once the file is open: the definition, by gopls's
# first answer, into $work/answer; the exit status says whether it came.
cat >"$work/ask.lua" <<'LUA'
local function done(text, status)
  local f = assert(io.open(vim.env.ANSWER, 'w')); f:write(text, '\n'); f:close()
  -- gopls stopped before Neovim goes, so that nothing outlives the test.
  vim.lsp.stop_client(vim.lsp.get_clients())
  vim.wait(10000, function() return #vim.lsp.get_clients() == 0 end, 100)
  vim.cmd((status == 0 and 'qall!') or 'cquit! ' .. status)
end
if vim.env.MODULE then
  -- A module project's file: no server of this configuration comes.
  vim.wait(3000)
  local names = vim.tbl_map(function(c) return c.name end, vim.lsp.get_clients({ bufnr = 0 }))
  return done('clients: ' .. table.concat(names, ' '), #names == 0 and 0 or 5)
end
local client
if not vim.wait(90000, function()
  client = vim.lsp.get_clients({ bufnr = 0 })[1]
  return client ~= nil and client.initialized
end, 100) then
  return done('no language server attached to ' .. vim.api.nvim_buf_get_name(0), 2)
end
local params = { textDocument = vim.lsp.util.make_text_document_params(0),
                 position = { line = tonumber(vim.env.LINE), character = tonumber(vim.env.COLUMN) } }
local results = vim.lsp.buf_request_sync(0, 'textDocument/definition', params, 90000) or {}
local uris = {}
for _, r in pairs(results) do
  local result = r.result or {}
  if result.uri or result.targetUri then result = { result } end
  for _, loc in ipairs(result) do table.insert(uris, loc.uri or loc.targetUri) end
end
done(client.name .. ' in ' .. (client.config.root_dir or '?') .. ': ' .. table.concat(uris, ' '),
     #uris > 0 and 0 or 3)
LUA

module=$work/mod/src/m
mkdir -p "$module"
printf 'module m\n\ngo 1.19\n' >"$module/go.mod"
printf 'package main\n\nfunc main() {}\n' >"$module/m.go"

status=0
for form in "${forms[@]}"; do
    { printf '%s\n' "$root"; readme_block "$readme" "$form"; } >"$work/init.lua" || exit 1
    for from in "$ws/src/hello" "$work/outside"; do
        rm -f "$work/answer"
        (cd "$from" && timeout 200 "${editor_env[@]}" ANSWER="$work/answer" LINE="$line" COLUMN="$column" \
            nvim --headless --clean -u "$work/init.lua" "$file" -c "luafile $work/ask.lua" \
            </dev/null >"$work/nvim.out" 2>&1)
        code=$? answer=$(cat "$work/answer" 2>/dev/null)
        answered "Neovim $version, \"$form\", started in $from" "$code" "$answer" || {
            tail -n 20 "$work/nvim.out"
            find "$work/home/.local/state" -name lsp.log -exec tail -n 20 {} \; 2>/dev/null
            status=1
        }
    done
    # A module project under a src: left alone.
    (cd "$work/outside" && timeout 60 "${editor_env[@]}" ANSWER="$work/answer" MODULE=1 \
        nvim --headless --clean -u "$work/init.lua" "$module/m.go" -c "luafile $work/ask.lua" \
        </dev/null >"$work/nvim.out" 2>&1)
    code=$? answer=$(cat "$work/answer" 2>/dev/null)
    if ((code == 0)) && [[ ! -e $work/mod/pkg && ! -e $work/mod/bin ]]; then
        echo "Neovim $version, \"$form\", a module project's file: $answer"
    else
        echo "FAIL: Neovim $version, \"$form\", a module project's file (exit $code): ${answer:-no answer}"
        ls "$work/mod"; tail -n 20 "$work/nvim.out"; status=1
    fi
done
exit $status
