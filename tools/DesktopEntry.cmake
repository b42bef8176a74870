# Writes the desktop entry at install time, naming the installed program by its path: in Exec as
# one argument in double quotes, with the characters a quote does not hold (", `, $ and \) after a
# backslash and % doubled, and in TryExec as a plain string; both then with the string escape of
# the Desktop Entry format (\ written as \\). So a prefix with a blank or any other character
# still names this program, never another one named after the path's first half.
# Included by the install with CRVN_PROGRAM (the installed path), CRVN_APP_ID, TEMPLATE (the
# .desktop.in) and ENTRY (the file to write) set.
function(crvn_desktop_string text result)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\n" "\\n" text "${text}")
    string(REPLACE "\t" "\\t" text "${text}")
    set(${result} "${text}" PARENT_SCOPE)
endfunction()

set(argument "${CRVN_PROGRAM}")
string(REPLACE "\\" "\\\\" argument "${argument}")
string(REPLACE "\"" "\\\"" argument "${argument}")
string(REPLACE "`" "\\`" argument "${argument}")
string(REPLACE "$" "\\$" argument "${argument}")
string(REPLACE "%" "%%" argument "${argument}")
crvn_desktop_string("\"${argument}\"" CRVN_EXEC)
crvn_desktop_string("${CRVN_PROGRAM}" CRVN_TRYEXEC)
configure_file("${TEMPLATE}" "${ENTRY}" @ONLY)
