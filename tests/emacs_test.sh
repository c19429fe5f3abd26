#!/usr/bin/env bash
# Emacs, in batch, configured with the README's own configuration for
# eglot: a file of a GOPATH workspace opened from inside the workspace and
# from outside it, the definition of a workspace import asked of gopls
# through gows. It must be the workspace's file.
# Usage: emacs_test.sh GOWS README [EMULATOR]
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/editor_cases.sh"
skip_without emacs emacs-nox
skip_without go golang-go
skip_without gopls gopls
editor_fixture "$@"
version=$(emacs --version | sed -n '1s/^GNU Emacs \([0-9.]*\).*/\1/p')
[[ -n $version ]] || { echo "FAIL: no version in emacs --version: $(emacs --version | head -n 1)"; exit 1; }
version_at_least "$version" 29 || { echo "SKIP: Emacs $version is older than 29, the first with eglot"; exit 77; }
readme_block "$readme" ";; init.el: gopls through gows for the Go files of GOPATH workspaces, by eglot." \
    >"$work/init.el" || exit 1

# What the test asks once the file is open: eglot connected as the
# configuration has it (eglot-ensure waits for a command to end, which
# batch Emacs never has), then the definition, by xref, printed.
cat >"$work/ask.el" <<'ELISP'
(require (quote eglot))
(defun ask-done (text status)
  (princ (format "%s\n" text))
  (when (eglot-current-server) (ignore-errors (eglot-shutdown (eglot-current-server))))
  (kill-emacs status))
(unless (fboundp 'go-mode) (ask-done "no go-mode: is elpa-go-mode installed?" 4))
(find-file (getenv "FILE"))
(unless (derived-mode-p 'go-mode) (ask-done (format "the file opened in %s" major-mode) 4))
(run-hooks 'post-command-hook)
(let ((deadline (+ (float-time) 90)))
  (while (and (not (and (eglot-current-server) (eglot-managed-p))) (< (float-time) deadline))
    (accept-process-output nil 0.1)))
(unless (eglot-current-server) (ask-done "eglot started no server" 2))
(goto-char (point-min))
(forward-line (string-to-number (getenv "LINE")))
(forward-char (string-to-number (getenv "COLUMN")))
(let* ((items (xref-backend-definitions 'eglot (xref-backend-identifier-at-point 'eglot)))
       (files (mapcar (lambda (item) (concat "file://" (xref-location-group (xref-item-location item)))) items)))
  (ask-done (format "%s: %s" (process-command (jsonrpc--process (eglot-current-server)))
                    (mapconcat #'identity files " "))
            (if files 0 3)))
ELISP

status=0
# Last, from a repository whose root lies above the workspace, which
# project.el then takes for the project.
for from in "$ws/src/hello" "$work/outside" repository; do
    [[ $from != repository ]] || { git init -q "$work" && from=$work/outside; }
    answer=$(cd "$from" && timeout 200 "${editor_env[@]}" FILE="$file" LINE="$line" COLUMN="$column" \
        emacs --batch --eval '(package-activate-all)' -l "$work/init.el" -l "$work/ask.el" 2>"$work/emacs.err")
    code=$?
    if ((code == 0)) && [[ " ${answer#*: } " == *" $want "* ]]; then
        echo "Emacs $version, started in $from$([[ -d $work/.git ]] && echo ", in a repository"): $answer"
    else
        echo "FAIL: Emacs $version, started in $from (exit $code): ${answer:-no answer}"
        echo "want: $want"
        tail -n 20 "$work/emacs.err"
        status=1
    fi
done
exit $status
