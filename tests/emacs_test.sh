#!/usr/bin/env bash
# Emacs, in batch, configured with the README's own configuration for its
# language client, eglot or lsp-mode, in the layout users keep
# (editor_cases.sh): started in a file's directory, in HOME and in /, it
# opens both workspaces' files, the module's and a stray one in one
# session. lsp-mode-guess is lsp-mode where the user has set
# lsp-auto-guess-root, as many do, started in HOME.
# Usage: emacs_test.sh eglot|lsp-mode|lsp-mode-guess GOWS README [EMULATOR]
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=editor_cases.sh
source "$here/editor_cases.sh"
client=$1
shift
skip_without emacs emacs-nox
editor_fixture "$@"
editor_version emacs '^GNU Emacs \([0-9.]*\).*' 29 "the first with eglot"
{
    [[ $client != lsp-mode-guess ]] || echo "(setq lsp-auto-guess-root t)"
    readme_block "$readme" ";; init.el, either client: the GOPATH workspace that a directory lies in." &&
        readme_block "$readme" ";; init.el: gopls through gows for the Go files of GOPATH workspaces, by ${client%-guess}."
} >"$work/init.el" || exit 1
# Emacs 30's trust in the workspaces' files, which flymake asks before it
# shows their diagnostics, as the README gives it: for ~/work/gopath and
# ~/work/legacy, the fixture's own. Where the README has none, Emacs 30
# shows no diagnostic, which the session's answer shows.
readme_block "$readme" ";; init.el, Emacs 30: trust the workspaces' files." >>"$work/init.el" 2>/dev/null ||
    echo "the README gives no trust in the workspaces' files"

# What the test asks of each file, once open, for each client: the server
# that serves it, by its command and its root; then the diagnostics that
# flymake shows; then the definitions (asked while gopls 0.16 still loads
# the workspace, it may never publish the file's diagnostics).
case $client in
eglot)
    # eglot-ensure waits for a command to end, which batch Emacs never has.
    cat >"$work/client.el" <<'ELISP'
(require 'eglot)
(defun ask-connect (wait)
  (run-hooks 'post-command-hook)
  (let ((deadline (+ (float-time) wait)))
    (while (and (not (and (eglot-current-server) (eglot-managed-p))) (< (float-time) deadline))
      (accept-process-output nil 0.1)))
  (let ((server (eglot-current-server)))
    (when server
      (format "%s [%s]" (mapconcat #'identity (process-command (jsonrpc--process server)) " ")
              (project-root (eglot--project server))))))
(defun ask-definitions ()
  (mapcar (lambda (item) (concat "file://" (xref-location-group (xref-item-location item))))
          (xref-backend-definitions 'eglot (xref-backend-identifier-at-point 'eglot))))
ELISP
    ;;
lsp-mode | lsp-mode-guess)
    emacs --batch --eval '(package-activate-all)' --eval "(unless (locate-library \"lsp-mode\") (kill-emacs 1))" \
        2>/dev/null || { echo "SKIP: lsp-mode is not installed (apt-get install elpa-lsp-mode)"; exit 77; }
    cat >"$work/client.el" <<'ELISP'
(require 'lsp-mode)
;; A server that exits is left so, as a user answers lsp-mode's question
;; whether to restart it, which batch Emacs cannot ask.
(setq lsp-enable-file-watchers nil lsp-enable-snippet nil lsp-diagnostics-provider :flymake lsp-restart 'ignore)
(defun ask-connect (wait)
  (if (getenv "GUESS")
      (lsp)
    ;; The root of a file of no workspace, which lsp-mode asks for, as a
    ;; user takes its guess.
    (let ((lsp-auto-guess-root (member buffer-file-name (split-string (getenv "ELSEWHERE") "\n")))) (lsp)))
  (let ((deadline (+ (float-time) wait)))
    (while (and (not (and (lsp-workspaces)
                          (eq (lsp--workspace-status (car (lsp-workspaces))) 'initialized)))
                (< (float-time) deadline))
      (accept-process-output nil 0.1)))
  (and (lsp-workspaces)
       (mapconcat (lambda (workspace)
                    (format "%s [%s]" (mapconcat #'identity (process-command (lsp--workspace-proc workspace)) " ")
                            (lsp--workspace-root workspace)))
                  (lsp-workspaces) ", ")))
(defun ask-definitions ()
  (mapcar (lambda (loc) (gethash "uri" loc))
          (let ((got (lsp-request "textDocument/definition" (lsp--text-document-position-params))))
            (if (hash-table-p got) (list got) got))))
ELISP
    ;;
*) echo "emacs_test.sh: no client $client"; exit 2 ;;
esac
cat >"$work/ask.el" <<'ELISP'
(unless (fboundp 'go-mode) (princ "no go-mode: is elpa-go-mode installed?\n") (kill-emacs 4))
(defun ask-diagnostics (wanted)
  "flymake's messages, once one of WANTED is among them, or others have stood for 5 s, or a minute has passed."
  (let ((deadline (+ (float-time) 60)) found since)
    (while (progn (setq found (mapcar (lambda (d) (replace-regexp-in-string "[\t\n]" " " (flymake-diagnostic-text d)))
                                      (flymake-diagnostics))
                        since (and found (or since (float-time))))
                  (and (not (seq-intersection found wanted)) (< (float-time) deadline)
                       (not (and since (> (- (float-time) since) 5)))))
      (accept-process-output nil 0.5)
      ;; What flymake does once Emacs is idle, which batch Emacs never is.
      (flymake-start))
    found))
(let ((wanted (split-string (getenv "DIAGNOSTICS") "\n")))
  (dolist (file (split-string (getenv "FILES") "\n"))
    (let* ((other (member file (split-string (getenv "ELSEWHERE") "\n")))
           (line
            ;; Shown, as a user has the file: flymake reports only for a
            ;; buffer in a window.
            (with-current-buffer (find-file file)
              (unless (derived-mode-p 'go-mode) (error "%s opened in %s" file major-mode))
              (let ((server (ask-connect (if other 10 90))))
                (if (or other (not server))
                    (list file (or server "") "" "")
                  (goto-char (point-min))
                  (forward-line (string-to-number (getenv "LINE")))
                  (forward-char (string-to-number (getenv "COLUMN")))
                  (let ((diagnostics (ask-diagnostics wanted)))
                    (list file server (mapconcat #'identity (ask-definitions) " ")
                          (mapconcat #'identity diagnostics " | "))))))))
      ;; Each file's line as it comes, so that a later failure keeps it.
      (write-region (concat (mapconcat #'identity line "\t") "\n") nil (getenv "ANSWER") t 'quiet))))
;; The servers go with Emacs, with no shutdown to wait for.
(setq kill-emacs-hook nil)
(kill-emacs 0)
ELISP

guess=()
[[ $client != lsp-mode-guess ]] || { starts=("$home"); guess=(GUESS=1); }
for from in "${starts[@]}"; do
    rm -f "$work/answer"
    (cd "$from" && timeout 300 "${editor_env[@]}" "${guess[@]}" ANSWER="$work/answer" LINE="$line" COLUMN="$column" \
        FILES="$opened" ELSEWHERE="$elsewhere" DIAGNOSTICS="$wanted" \
        emacs --batch --eval '(package-activate-all)' -l "$work/init.el" -l "$work/client.el" -l "$work/ask.el" \
        >"$work/emacs.out" 2>&1)
    # The first session that fails ends the test.
    session "Emacs $version, $client, started in $from" "$work/answer" || { tail -n 20 "$work/emacs.out"; exit 1; }
done
