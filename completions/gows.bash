# bash completion for gows                                 -*- shell-script -*-
# Before the command: gows's option and command names. From the command on:
# that command's own completion, as for env or sudo.

_gows()
{
    # shellcheck disable=SC2034  # _init_completion sets all four; gows needs cur alone
    local cur prev words cword
    _init_completion || return

    # COMP_WORDS as bash split it: "-no-src=false" arrives as "-no-src", "="
    # and "false", and _command_offset counts in these words.
    local i=1 options=1
    while ((i < COMP_CWORD)); do
        case ${COMP_WORDS[i]} in
            --) options=0; ((i++)); break ;;
            -?*)
                ((i++))
                if [[ ${COMP_WORDS[i]-} == = ]] && ((i < COMP_CWORD)); then
                    ((i++))
                    # The value, unless the cursor is on it.
                    ((i < COMP_CWORD)) && ((i++))
                fi
                ;;
            *) break ;;
        esac
    done

    if ((i < COMP_CWORD)); then
        _command_offset $i
        return
    fi
    if ((options)); then
        if [[ ${COMP_WORDS[i]-} == = || ${COMP_WORDS[i - 1]-} == = ]]; then
            # The value of -no-src=, with bash's "=" a word of its own.
            [[ $cur == = ]] && cur=
            # shellcheck disable=SC2207  # compgen's words, a candidate to each, as bash-completion has them
            COMPREPLY=($(compgen -W 'true false' -- "$cur"))
            return
        fi
        if [[ $cur == -* ]]; then
            # The double-dash forms too: with "=" taken out of
            # COMP_WORDBREAKS, "--no-src=f" is one word to complete.
            # shellcheck disable=SC2207  # compgen's words, a candidate to each, as bash-completion has them
            COMPREPLY=($(compgen -W '-no-src -no-src=true -no-src=false
                                     --no-src --no-src=true --no-src=false --' -- "$cur"))
            return
        fi
    fi
    # shellcheck disable=SC2207  # compgen's words, a candidate to each, as bash-completion has them
    COMPREPLY=($(compgen -c -- "$cur"))
} &&
    complete -F _gows gows

# ex: filetype=sh
