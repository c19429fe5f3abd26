# fish completion for gows. Before the command: gows's option and command
# names. From the command on: that command's own completion, as for env.

# The words from the command's name on, the token being completed last, and
# success when the command line has reached the command's name (the token
# being completed may be that name). With "options" as the first argument,
# it instead succeeds while the token being completed may still be an option.
function __gows_words
    # fish 4.0 brought in -x and deprecated -o, which fish 3 alone has.
    set -l tokens -x
    string match -q -- '3.*' $version
    and set tokens -o
    set -l words (commandline $tokens -pc) (commandline -ct)
    set -e words[1]
    set -l last (count $words)
    set -l i 1
    set -l options 1
    # By regular expression: since fish 4.0 a "?" in a glob is no wildcard.
    while test $i -lt $last
        if test "$words[$i]" = --
            set options 0
            set i (math $i + 1)
            break
        else if string match -qr -- '^-.' $words[$i]
            set i (math $i + 1)
        else
            break
        end
    end
    if test "$argv[1]" = options
        test $i -eq $last -a $options -eq 1
        and string match -q -- '-*' $words[$last]
        return
    end
    # A word at the cursor that begins with a dash and is to be the command's
    # name is an option of gows's, or a name to be typed out: fish's own
    # completion cannot be asked about it. From the name on everything is the
    # command's.
    if test $i -eq $last
        and string match -q -- '-*' $words[$last]
        return 1
    end
    printf '%s\n' $words[$i..-1]
end

function __gows_complete_command
    if set -l words (__gows_words)
        __fish_complete_subcommand --commandline $words
    end
end

complete -c gows -f -a '(__gows_complete_command)'
complete -c gows -f -n '__gows_words options' -o no-src -d 'Only run the command, leaving GOPATH and the workspace alone'
complete -c gows -f -n '__gows_words options' -a '-no-src=true' -d 'The same as -no-src'
complete -c gows -f -n '__gows_words options' -a '-no-src=false' -d 'Prepare the workspace (the default)'
complete -c gows -f -n '__gows_words options' -l no-src -d 'The same as -no-src'
complete -c gows -f -n '__gows_words options' -a '--no-src=true' -d 'The same as -no-src'
complete -c gows -f -n '__gows_words options' -a '--no-src=false' -d 'Prepare the workspace (the default)'
complete -c gows -f -n '__gows_words options' -a '--' -d 'End of the options'
