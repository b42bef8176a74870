# Fails when a program's library search path (RUNPATH or RPATH) holds an entry that is empty or
# relative: the loader takes such an entry from the current folder, so a library placed where a
# user happens to start the program would be loaded into it. Entries that are absolute or start
# at $ORIGIN (the program's own folder) are sound.
#
#   cmake -DFILES=program;... -P CheckRunpath.cmake
#   cmake -DLIST=file-with-one-program-a-line -P CheckRunpath.cmake

if(DEFINED LIST)
    file(STRINGS "${LIST}" FILES)
endif()
if(NOT FILES)
    message(FATAL_ERROR "no programs to check")
endif()
find_program(READELF readelf REQUIRED)

set(unsafe 0)
foreach(program IN LISTS FILES)
    if(NOT EXISTS "${program}")
        message(SEND_ERROR "${program} is not built")
        continue()
    endif()
    execute_process(COMMAND ${READELF} -d -W "${program}" OUTPUT_VARIABLE dynamic
                    RESULT_VARIABLE failed)
    if(failed)
        message(SEND_ERROR "${program}: readelf cannot read it")
        continue()
    endif()
    string(REGEX MATCHALL "\\((RUNPATH|RPATH)\\)[^\n]*\\[[^\n]*\\]" paths "${dynamic}")
    foreach(line IN LISTS paths)
        string(REGEX REPLACE "^[^[]*\\[(.*)\\]$" "\\1" path "${line}")
        # Every entry, the empty ones too: "a::b" and ":a" hold the current folder.
        string(REPLACE ":" ";" entries "${path}")
        foreach(entry IN LISTS entries)
            if(NOT entry MATCHES "^(/|\\$ORIGIN(/|$)|\\$\\{ORIGIN\\}(/|$))")
                message("${program}: library search path entry '${entry}' is relative to the "
                        "current folder (${path})")
                math(EXPR unsafe "${unsafe} + 1")
            endif()
        endforeach()
    endforeach()
endforeach()

if(unsafe GREATER 0)
    message(FATAL_ERROR "${unsafe} unsafe library search path entries")
endif()
