#!/usr/bin/env bash
# Neovim, headless, configured with the README's own configuration, in the
# layout users keep (editor_cases.sh): started in a file's directory, in
# HOME and in /, it opens both workspaces' files, the module's and a stray
# one in one session. Each form that this Neovim runs is tried, with ALE
# loaded where Debian's vim-ale is installed, as it then is in every Neovim.
# Usage: neovim_test.sh GOWS README [EMULATOR]
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=editor_cases.sh
source "$here/editor_cases.sh"
skip_without nvim neovim
editor_fixture "$@"
editor_version nvim '^NVIM v\([0-9.]*\).*' 0.10 "the oldest the README configures"

root=$(readme_block "$readme" "-- init.lua, any Neovim: where gows runs gopls for a Go file, or nil.") || exit 1
forms=("-- init.lua, Neovim 0.10: gopls through gows.")
version_at_least "$version" 0.11 && forms+=("-- init.lua, Neovim 0.11 and later: gopls through gows.")

# What the test asks of each file in FILES (one to a line), opened in turn:
# the servers that attached, and the linters that ALE ran on it (none for
# the files of no workspace, ELSEWHERE, after a wait);
# the diagnostics, once one of DIAGNOSTICS (one to a line) is among them,
# or others have stood for 5 s, or a minute has passed; then the
# definition at LINE and COLUMN (asked while gopls 0.16 still loads the
# workspace, it may never publish the file's diagnostics). A line for each
# file into ANSWER, as editor_cases.sh's session reads it.
cat >"$work/ask.lua" <<'LUA'
local out = assert(io.open(vim.env.ANSWER, 'w'))
local wanted = vim.split(vim.env.DIAGNOSTICS, '\n')
local elsewhere = vim.split(vim.env.ELSEWHERE, '\n')
-- Whether ALE is loaded, for the test to hold to whether it is installed.
vim.fn.writefile({ tostring(vim.fn.exists(':ALEInfo') == 2) }, vim.env.ANSWER .. '.ale')
-- What ALE started on BUF, each by its command and job.
local function linters(buf)
  local started = {}
  for _, entry in ipairs(vim.b[buf].ale_history or {}) do
    local command = type(entry.command) == 'table' and table.concat(entry.command, ' ') or entry.command
    table.insert(started, 'ALE: ' .. command:gsub("'", '') .. ' [' .. tostring(entry.job_id) .. ']')
  end
  return started
end
local function messages(buf)
  return vim.tbl_map(function(d) return (d.message:gsub('[\t\n]', ' ')) end, vim.diagnostic.get(buf))
end
for _, file in ipairs(vim.split(vim.env.FILES, '\n')) do
  vim.cmd.edit(vim.fn.fnameescape(file))
  local buf = vim.api.nvim_get_current_buf()
  local client
  local other = vim.tbl_contains(elsewhere, file)
  vim.wait(other and 3000 or 90000, function()
    client = vim.lsp.get_clients({ bufnr = buf })[1]
    return client ~= nil and client.initialized
  end, 100)
  local uris, found = {}, {}
  if client and not other then
    local since
    vim.wait(60000, function()
      found = messages(buf)
      for _, m in ipairs(found) do if vim.tbl_contains(wanted, m) then return true end end
      since = #found > 0 and (since or vim.uv.now()) or nil
      return since ~= nil and vim.uv.now() - since > 5000
    end, 100)
    local params = { textDocument = vim.lsp.util.make_text_document_params(buf),
                     position = { line = tonumber(vim.env.LINE), character = tonumber(vim.env.COLUMN) } }
    for _, r in pairs(vim.lsp.buf_request_sync(buf, 'textDocument/definition', params, 90000) or {}) do
      local result = r.result or {}
      if result.uri or result.targetUri then result = { result } end
      for _, loc in ipairs(result) do table.insert(uris, loc.uri or loc.targetUri) end
    end
  end
  local servers = vim.tbl_map(function(c) return c.name .. '#' .. c.id end, vim.lsp.get_clients({ bufnr = buf }))
  local server = table.concat(vim.list_extend(servers, linters(buf)), ', ')
  out:write(table.concat({ file, server, table.concat(uris, ' '), table.concat(found, ' | ') }, '\t'), '\n')
end
out:close()
-- The servers stopped before Neovim goes, so that nothing outlives the test.
vim.lsp.stop_client(vim.lsp.get_clients())
vim.wait(10000, function() return #vim.lsp.get_clients() == 0 end, 100)
vim.cmd('qall!')
LUA

ale_installed=false
ale_installed && ale_installed=true

for form in "${forms[@]}"; do
    { printf '%s\n' "$root"; readme_block "$readme" "$form" &&
        readme_block "$readme" "-- init.lua, where ALE is installed: the workspaces' Go files left to gows_gopls."
    } >"$work/init.lua" || exit 1
    for from in "${starts[@]}"; do
        rm -f "$work/answer"
        (cd "$from" && timeout 300 "${editor_env[@]}" ANSWER="$work/answer" LINE="$line" COLUMN="$column" \
            FILES="$opened" ELSEWHERE="$elsewhere" DIAGNOSTICS="$wanted" \
            nvim --headless --clean -u "$work/init.lua" -c "luafile $work/ask.lua" </dev/null >"$work/nvim.out" 2>&1)
        # The first session that fails ends the test.
        ale=$(cat "$work/answer.ale" 2>/dev/null)
        [[ $ale == "$ale_installed" ]] || {
            echo "FAIL: Neovim $version, started in $from: ALE loaded: ${ale:-unknown}, where vim-ale installed: $ale_installed"
            exit 1
        }
        session "Neovim $version$([[ $ale == true ]] && echo ", with ALE"), \"$form\", started in $from" "$work/answer" || {
            tail -n 20 "$work/nvim.out"
            find "$home/.local/state" -name lsp.log -exec tail -n 20 {} \; 2>/dev/null
            exit 1
        }
    done
done
