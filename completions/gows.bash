# bash completion for gows                                 -*- shell-script -*-
# Before the command: gows's option and command names. From the command on:
# that command's own completion, as for env or sudo.

_gows()
{
    local cur prev words cword
    _init_completion || return

    local i=1 options=1
    while ((i < cword)); do
        case ${words[i]} in
            --) options=0; ((i++)); break ;;
            -?*) ((i++)) ;;
            *) break ;;
        esac
    done

    if ((i < cword)); then
        _command_offset $i
        return
    fi
    if ((options)) && [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '-no-src -no-src=true -no-src=false --' -- "$cur"))
        return
    fi
    COMPREPLY=($(compgen -c -- "$cur"))
} &&
    complete -F _gows gows

# ex: filetype=sh
