#!/usr/bin/env bash
# Emacs, in batch, configured with the README's own configuration for its
# language client, eglot or lsp-mode: a file of a GOPATH workspace opened
# from inside the workspace and from outside it, the definition of a
# workspace import asked of gopls through gows. It must be the workspace's
# file. eglot is also started from inside a repository whose root lies
# above the workspace, which it takes for the project.
# Usage: emacs_test.sh eglot|lsp-mode GOWS README [EMULATOR]
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/editor_cases.sh"
client=$1
shift
skip_without emacs emacs-nox
editor_fixture "$@"
editor_version emacs '^GNU Emacs \([0-9.]*\).*' 29 "the first with eglot"
readme_block "$readme" ";; init.el: gopls through gows for the Go files of GOPATH workspaces, by $client." \
    >"$work/init.el" || exit 1

# What the test asks once the file is open, for each client: connected as
# the configuration has it, then the definition, printed as the server's
# command and the files.
case $client in
eglot)
    cases=("$ws/src/hello" "$work/outside" repository)
    # eglot-ensure waits for a command to end, which batch Emacs never has.
    cat >"$work/client.el" <<'ELISP'
(require 'eglot)
(defun ask-connect ()
  (run-hooks 'post-command-hook)
  (let ((deadline (+ (float-time) 90)))
    (while (and (not (and (eglot-current-server) (eglot-managed-p))) (< (float-time) deadline))
      (accept-process-output nil 0.1)))
  (when (eglot-current-server) (process-command (jsonrpc--process (eglot-current-server)))))
(defun ask-definitions ()
  (mapcar (lambda (item) (concat "file://" (xref-location-group (xref-item-location item))))
          (xref-backend-definitions 'eglot (xref-backend-identifier-at-point 'eglot))))
ELISP
    ;;
lsp-mode)
    emacs --batch --eval '(package-activate-all)' --eval "(unless (locate-library \"lsp-mode\") (kill-emacs 1))" \
        2>/dev/null || { echo "SKIP: lsp-mode is not installed (apt-get install elpa-lsp-mode)"; exit 77; }
    cases=("$ws/src/hello" "$work/outside")
    # The workspace's root imported as the project's, as lsp-mode asks.
    cat >"$work/client.el" <<'ELISP'
(require 'lsp-mode)
(setq lsp-enable-file-watchers nil lsp-enable-snippet nil)
(lsp-workspace-folders-add (getenv "WS"))
(defun ask-connect ()
  (lsp)
  (let ((deadline (+ (float-time) 90)))
    (while (and (not (and (lsp-workspaces)
                          (eq (lsp--workspace-status (car (lsp-workspaces))) 'initialized)))
                (< (float-time) deadline))
      (accept-process-output nil 0.1)))
  (when (lsp-workspaces) (process-command (lsp--workspace-proc (car (lsp-workspaces))))))
(defun ask-definitions ()
  (mapcar (lambda (loc) (gethash "uri" loc))
          (let ((got (lsp-request "textDocument/definition" (lsp--text-document-position-params))))
            (if (hash-table-p got) (list got) got))))
ELISP
    ;;
*) echo "emacs_test.sh: no client $client"; exit 2 ;;
esac
cat >"$work/ask.el" <<'ELISP'
(defun ask-done (text status)
  (princ (format "%s\n" text))
  ;; The servers go with Emacs, with no shutdown to wait for.
  (setq kill-emacs-hook nil)
  (kill-emacs status))
(unless (fboundp 'go-mode) (ask-done "no go-mode: is elpa-go-mode installed?" 4))
(find-file (getenv "FILE"))
(unless (derived-mode-p 'go-mode) (ask-done (format "the file opened in %s" major-mode) 4))
(let ((command (ask-connect)))
  (unless command (ask-done "no language server started" 2))
  (goto-char (point-min))
  (forward-line (string-to-number (getenv "LINE")))
  (forward-char (string-to-number (getenv "COLUMN")))
  (let ((files (ask-definitions)))
    (ask-done (format "%s: %s" command (mapconcat #'identity files " ")) (if files 0 3))))
ELISP

status=0
for from in "${cases[@]}"; do
    [[ $from != repository ]] || { git init -q "$work" && from=$work/outside; }
    answer=$(cd "$from" && timeout 200 "${editor_env[@]}" FILE="$file" LINE="$line" COLUMN="$column" WS="$ws" \
        emacs --batch --eval '(package-activate-all)' -l "$work/init.el" -l "$work/client.el" -l "$work/ask.el" \
        2>"$work/emacs.err")
    code=$?
    where="started in $from$([[ -d $work/.git ]] && echo ", in a repository")"
    answered "Emacs $version, $client, $where" "$code" "$answer" || { tail -n 20 "$work/emacs.err"; status=1; }
done
exit $status
