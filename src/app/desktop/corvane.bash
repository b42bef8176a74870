# Bash completion for corvane and Crvnw: the commands and options, the converters' titles after
# --converter and --list, and the units' names, the names before their parentheses and their
# symbols after --convert VALUE, read from the program's own lists (of the data file it uses)
# when they are first asked for. Every title and unit comes from one run of the program's
# --completion-words (one line each, "title" or "unit" and a tab before it), so that the first
# completion does not wait for a run per converter.

# The words in a unit's parentheses that say which unit of a name is meant rather than name one;
# the command line does not take them for a unit.
_corvane_qualifiers="us uk it international metric legacy conventional standard thermochemical
mechanical electric boiler oil short long avoirdupois cgs-esu cgs-emu julian gregorian
scandinavian postscript australian nato iea food land common dry liquid"

_corvane_unit_words()
{
    # For each unit's name read (the first field of a line, or with a kind given, the second field
    # of the lines of that kind), each word once, in the order met: the name, its name before the
    # parentheses and the symbols in them: a part of the parentheses is a symbol when it is one
    # word, not a number and no qualifier. One program does it all, so that the first completion
    # starts as few as it can.
    awk -F '\t' -v kind="${1-}" -v qualifiers="$_corvane_qualifiers" '
        BEGIN { n = split(qualifiers, q, /[ \n]+/); for (i = 1; i <= n; i++) qualifier[q[i]] = 1 }
        function put(word) {
            if (!(word in seen)) {
                seen[word] = 1
                print word
            }
        }
        {
            if (kind != "") {
                if ($1 != kind)
                    next
                name = $2
            } else {
                name = $1
            }
            put(name)
            open = index(name, "(")
            if (!open)
                next
            base = substr(name, 1, open - 1)
            sub(/ +$/, "", base)
            put(base)
            rest = substr(name, open)
            while ((open = index(rest, "(")) > 0) {
                rest = substr(rest, open + 1)
                end = index(rest, ")")
                inside = end ? substr(rest, 1, end - 1) : rest
                rest = end ? substr(rest, end + 1) : ""
                n = split(inside, parts, ",")
                for (i = 1; i <= n; i++) {
                    part = parts[i]
                    gsub(/^ +| +$/, "", part)
                    if (part != "" && part !~ / / && part !~ /^[0-9]/ && !(tolower(part) in qualifier))
                        put(part)
                }
            }
        }'
}

# The words of the program's --completion-words of one kind ("title" or "unit"), one a line.
_corvane_words()
{
    "$1" --completion-words 2>/dev/null | awk -F '\t' -v kind="$2" '$1 == kind { print $2 }'
}

# COMPREPLY: the lines of $1 that start with the word being completed, in any letter case (as the
# command line's own look-up reads names), written so that the shell reads each back as exactly
# that text and nothing more: a title or a name comes from a data file, which may be shared, and
# must never turn into a command. Inside a quote the user opened, the characters that quote does
# not hold are escaped (a ' as '\'', and ", $, ` and \ after a backslash inside "); outside a
# quote, printf %q escapes blanks, parentheses, ; and the like.
_corvane_reply()
{
    local word=$cur quote="" candidate caseSensitive=""
    case $cur in
    \'* | \"*) quote=${cur:0:1} word=${cur:1} ;;
    *) word=${cur//\\/} ;;
    esac
    COMPREPLY=()
    # The lines are split by the shell itself (reading them from a pipe goes a byte at a time)
    # and compared without their case by the shell's own matching: a loop of read and of case
    # conversions would take longer than the run of the program. No line is taken for a pattern
    # of file names; the options come back as they were when the function returns.
    local -
    set -f
    local IFS=$'\n'
    local -a candidates
    # shellcheck disable=SC2206 # split at line ends on purpose, with globbing off
    candidates=($1)
    shopt -q nocasematch || caseSensitive=1
    shopt -s nocasematch
    for candidate in "${candidates[@]}"; do
        [[ -n $candidate && $candidate == "$word"* ]] || continue
        case $quote in
        \') candidate=${candidate//\'/\'\\\'\'} ;;
        \")
            candidate=${candidate//\\/\\\\} candidate=${candidate//\"/\\\"}
            candidate=${candidate//\$/\\\$} candidate=${candidate//\`/\\\`}
            ;;
        *) printf -v candidate '%q' "$candidate" ;;
        esac
        COMPREPLY+=("$candidate")
    done
    if [[ -n $caseSensitive ]]; then shopt -u nocasematch; fi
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

    if [[ ${COMP_WORDS[COMP_CWORD - 1]} == --converter && -z $ended ||
        ($command == --list && $operands == 0 && $cur != --*) ]]; then
        _corvane_reply "$(_corvane_words "$program" title)"
        return
    fi
    if [[ $command == --convert && ($operands == 1 || $operands == 2) ]]; then
        local units
        if [[ -n $converter ]]; then
            units=$("$program" --list "$converter" 2>/dev/null | _corvane_unit_words)
        else
            if [[ -z ${_corvane_all_units-} ]]; then
                _corvane_all_units=$("$program" --completion-words 2>/dev/null |
                    _corvane_unit_words unit)
            fi
            units=$_corvane_all_units
        fi
        _corvane_reply "$units"
        return
    fi
    if [[ $command == --export || $command == --import ]] && ((operands == 1)); then
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        return
    fi
    if [[ $cur == -* && -z $ended ]]; then
        mapfile -t COMPREPLY < <(compgen -W '--convert --converter --list --export --import --help --version --' -- "$cur")
    fi
}

complete -F _corvane corvane Crvnw
