# Bash completion for corvane and Crvnw: the commands and options, the converters' titles after
# --converter and --list, and the units' symbols and names after --convert VALUE, read from the
# program's own lists (of the data file it uses) when they are first asked for.

_corvane_units_of()
{
    # The symbols in a unit's parentheses and its name before them, one a line.
    "$1" --list "$2" 2>/dev/null | cut -f1 |
        sed -n -e '/(/!p' -e 's/^\([^(]*[^ (]\) *(\([^,)]*\).*$/\2\n\1/p' | sort -u
}

_corvane()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local program=${COMP_WORDS[0]}
    local command="" operands=0 ended="" converter="" i
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
        --) ended=1 ;;
        --converter) [[ -z $ended ]] && { ((i++)); converter=${COMP_WORDS[i]}; } ;;
        --convert | --list | --export | --import | --help | --version)
            [[ -z $ended ]] && { command=${COMP_WORDS[i]}; operands=0; } ;;
        *) ((operands++)) ;;
        esac
    done

    local IFS=$'\n'
    if [[ ${COMP_WORDS[COMP_CWORD - 1]} == --converter || ($command == --list && $operands == 0 &&
        $cur != --*) ]]; then
        COMPREPLY=($(compgen -W "$("$program" --list 2>/dev/null | cut -f2)" -- "$cur"))
        return
    fi
    if [[ $command == --convert && ($operands == 1 || $operands == 2) ]]; then
        local units
        if [[ -n $converter ]]; then
            units=$(_corvane_units_of "$program" "$converter")
        else
            if [[ -z ${_corvane_all_units-} ]]; then
                local n
                for n in $("$program" --list 2>/dev/null | cut -f1); do
                    _corvane_all_units+=$(_corvane_units_of "$program" "$n")$'\n'
                done
            fi
            units=$_corvane_all_units
        fi
        COMPREPLY=($(compgen -W "$units" -- "$cur"))
        # A name of several words goes back to the shell quoted.
        for i in "${!COMPREPLY[@]}"; do
            COMPREPLY[i]=$(printf '%q' "${COMPREPLY[i]}")
        done
        return
    fi
    if [[ $command == --export || $command == --import ]] && ((operands == 1)); then
        COMPREPLY=($(compgen -f -- "$cur"))
        return
    fi
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W $'--convert\n--converter\n--list\n--export\n--import\n--help\n--version\n--' -- "$cur"))
    fi
}

complete -F _corvane corvane Crvnw
