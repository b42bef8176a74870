#!/bin/bash
# The bash completion of corvane and Crvnw, as bash calls it: the script is sourced, COMP_WORDS
# and COMP_CWORD are set as the shell sets them for the words typed so far (a word as typed, with
# its backslashes or its opening quote), and COMPREPLY must hold what the shell then inserts.
# The built programs answer from the shipped data file, beside copies of them in a scratch
# folder, as in the build tree.
#   completion_test.sh <corvane> <Crvnw> <Crvn.cvd.shipped> <corvane.bash>
set -u
corvane=$1 crvnw=$2 shipped=$3 script=$4
export LC_ALL=C.UTF-8
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$corvane" "$crvnw" "$scratch"/ && cp "$shipped" "$scratch/Crvn.cvd" || exit 1
corvane=$scratch/$(basename "$corvane") crvnw=$scratch/$(basename "$crvnw")

# shellcheck source=/dev/null
source "$script"

failures=0
# complete WORDS...: sets replies to COMPREPLY for the last word, sorted, separated by "|". In
# this shell, not a subshell, so that the units are listed once as in an interactive shell.
complete_words()
{
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _corvane
    replies=""
    ((${#COMPREPLY[@]})) && replies=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd '|')
}

# check NAME EXPECTED WORDS...: EXPECTED is the replies, sorted, separated by "|"; empty for none.
check()
{
    local name=$1 expected=$2
    shift 2
    complete_words "$@"
    if [[ $replies != "$expected" ]]; then
        echo "FAIL: $name: expected [$expected], got [$replies]"
        ((failures++))
    else
        echo "PASS: $name"
    fi
}

check "option prefix" '--convert|--converter' "$corvane" --conv
check "option prefix of Crvnw" '--export' "$crvnw" --ex
check "no option after --" '' "$corvane" --convert -- -
check "symbol prefix" 'km/L|km/h|km/s' "$corvane" --convert 1 km/
unset _corvane_all_units # listed anew by Crvnw
check "symbol prefix, Crvnw" 'km/L|km/h|km/s' "$crvnw" --convert 1 km/
check "second unit, in any letter case" 'MPa|Mpc|mPa·s|mph|mph/s' "$corvane" --convert 100 km/h mp
check "name with a blank and parentheses, escaped" \
    'Ton\ \(short\)|Ton\ \(short\)\ per\ cubic\ yard' "$corvane" --convert 1 'Ton\ \(s'
check "name with a blank and parentheses, inside a quote" \
    'Ton (short)|Ton (short) per cubic yard' "$corvane" --convert 1 "'Ton (s"
check "name after --" 'Light\ second|Light\ year|Light\ year\ \(ly\)' \
    "$corvane" --convert -- -5 'Light\ '
check "a qualifier is no unit" '' "$corvane" --convert 1 shor
check "units of the converter named" 'Foot|Foot\ \(US\ survey\,\ legacy\)|Foot\ \(ft\)' \
    "$corvane" --converter 6 --convert 1 Fo
check "converter title with a blank" 'Data\ Storage|Data\ Transfer\ Rate' "$corvane" --list 'Data\ '
check "converter title after --converter" 'Magnetic\ Flux|Magnetic\ Flux\ Density' \
    "$corvane" --converter Mag

# What the shell reads back from a reply is the unit the command line takes.
complete_words "$corvane" --convert 1 'Ton\ \(s'
set -- ""
[[ -n $replies ]] && eval "set -- ${replies%%|*}"
answer=$("$corvane" --convert 1 "$1" kg 2>&1)
if [[ $1 != 'Ton (short)' || $answer != 907.18474 ]]; then
    echo "FAIL: read back: '$1' converts to '$answer'"
    ((failures++))
else
    echo "PASS: read back"
fi

# The one listing the completion reads gives every title of --list and every unit of --list N.
for program in "$corvane" "$crvnw"; do
    expected_titles=$("$program" --list | cut -f2)
    expected_units=$(for n in $("$program" --list | cut -f1); do "$program" --list "$n" | cut -f1; done)
    if [[ $(_corvane_words "$program" title) != "$expected_titles" ||
        $(_corvane_words "$program" unit) != "$expected_units" ]]; then
        echo "FAIL: --completion-words of $(basename "$program") differs from the lists"
        ((failures++))
    else
        echo "PASS: --completion-words of $(basename "$program") holds every list"
    fi
done

# A completion leaves the shell's own case matching, file name patterns and IFS as the user set
# them.
for setting in -s -u; do
    shopt "$setting" nocasematch
    complete_words "$corvane" --convert 1 KM/
    if [[ $replies != 'km/L|km/h|km/s' || $- == *f* || $IFS != $' \t\n' ]] ||
        { [[ $setting == -s ]] && ! shopt -q nocasematch; } ||
        { [[ $setting == -u ]] && shopt -q nocasematch; }; then
        echo "FAIL: nocasematch $setting: replies [$replies], now $(shopt nocasematch)"
        ((failures++))
    else
        echo "PASS: nocasematch $setting kept"
    fi
done
shopt -u nocasematch

# Titles and names from a shared converter may hold anything a shell reads as code. Whatever quote
# the user opened (none, ' or "), every reply read back by the shell is exactly the text, and
# nothing in it runs: a converter whose title and units hold ", ', `, $(...), \, blanks and ; is
# imported into converter 150, and its texts completed from their first letters in another case.
marker=$scratch/ran
hostile=(
    'Zq"; touch '"$marker"' #'
    "Zq'; touch $marker #"
    'Zq`touch '"$marker"'`'
    'Zq$(touch '"$marker"')'
    'Zq\\ back\\slash'
    'Zq ;touch '"$marker"
)
{
    printf 'Corvane converter 1\ntitle\t%s\ndecimal\tDefault\n' "${hostile[0]}"
    for name in "${hostile[@]}"; do printf '1\t%s\t1\n' "$name"; done
} >"$scratch/hostile.txt"
if ! "$corvane" --import 150 "$scratch/hostile.txt"; then
    echo "FAIL: the hostile converter is not imported"
    ((failures++))
fi
unset _corvane_all_units
read_back() { # QUOTE REPLY: the word the shell reads from the reply inside the quote
    case $1 in
    "'") eval "set -- '$2'" ;;
    '"') eval "set -- \"$2\"" ;;
    *) eval "set -- $2" ;;
    esac
    printf '%s' "$1"
}
for quote in "" "'" '"'; do
    for text in "${hostile[@]}"; do
        complete_words "$corvane" --convert 1 "${quote}zQ"
        found=""
        while IFS= read -r -d '|' reply; do
            [[ $(read_back "$quote" "$reply") == "$text" ]] && found=1
        done <<<"$replies|"
        if [[ -z $found || -e $marker ]]; then
            echo "FAIL: unit '$text' inside [$quote]: replies [$replies]"
            ((failures++))
        else
            echo "PASS: unit '$text' inside [$quote]"
        fi
    done
    complete_words "$corvane" --list "${quote}zq\""
    if [[ $(read_back "$quote" "${replies%%|*}") != "${hostile[0]}" || -e $marker ]]; then
        echo "FAIL: title inside [$quote]: replies [$replies]"
        ((failures++))
    else
        echo "PASS: title inside [$quote]"
    fi
done

exit $((failures > 0))
