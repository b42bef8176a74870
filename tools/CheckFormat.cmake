# Checks that every C++ file of the source tree is laid out as .clang-format says: the folders
# src, tests, tools, bench and fuzz, checked with `clang-format --dry-run --Werror`. Fails naming
# each file that differs and how to mend it; fails when clang-format is missing
# (tools/install-deps.sh installs it).
#   cmake -DSOURCE_DIR=<source folder> -P CheckFormat.cmake
find_program(CLANG_FORMAT clang-format)
if(NOT CLANG_FORMAT)
    message(FATAL_ERROR "clang-format is not installed (tools/install-deps.sh installs it)")
endif()
set(files "")
foreach(folder src tests tools bench fuzz)
    file(GLOB_RECURSE found "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.h")
    list(APPEND files ${found})
endforeach()
list(SORT files)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror --style=file ${files}
                WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_QUIET ERROR_VARIABLE report)
# Each difference is reported as "<file>:<line>:<column>: error: ...".
string(REGEX MATCHALL "[^\n]*:[0-9]+:[0-9]+: error:" places "${report}")
set(differ "")
foreach(place ${places})
    string(REGEX REPLACE ":[0-9]+:[0-9]+: error:$" "" file "${place}")
    file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
    list(APPEND differ ${name})
endforeach()
list(REMOVE_DUPLICATES differ)
list(LENGTH files checked)
if(differ)
    list(JOIN differ "\n  " lines)
    message(FATAL_ERROR "these files differ from .clang-format (mend each with clang-format -i):\n  ${lines}")
endif()
message(STATUS "${checked} files laid out as .clang-format says")
