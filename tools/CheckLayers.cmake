cmake_minimum_required(VERSION 3.25)

# Checks every project include in the sources against the layers (docs/architecture.md):
#   core      includes core only
#   editions  includes core and editions
#   cli       includes core, editions and cli (the command line, without any of Qt's GUI)
#   ui        includes core and ui
#   windows   includes core, ui and the windows of its own folder (no other window, nothing of app/)
#   app       includes anything
# Run as: cmake -DSOURCE_DIR=<src> -DLAYERS=<layers.txt> -P CheckLayers.cmake
# LAYERS holds one "layer path" line per source file, the path relative to SOURCE_DIR.

if(NOT SOURCE_DIR OR NOT LAYERS)
    message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<src> -DLAYERS=<layers.txt> -P CheckLayers.cmake")
endif()

file(STRINGS ${LAYERS} layer_lines)
set(files "")
foreach(line ${layer_lines})
    string(REGEX MATCH "^([a-z]+) (.+)$" matched "${line}")
    if(NOT matched)
        continue()
    endif()
    set(layer_of_${CMAKE_MATCH_2} ${CMAKE_MATCH_1})
    list(APPEND files ${CMAKE_MATCH_2})
endforeach()

set(allowed_core core)
set(allowed_editions core editions)
set(allowed_cli core editions cli)
set(allowed_ui core ui)
set(allowed_windows core ui windows)
set(allowed_app core editions cli ui windows app)

set(faults 0)
foreach(file ${files})
    set(layer ${layer_of_${file}})
    get_filename_component(folder ${file} DIRECTORY)
    file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(include_line ${includes})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included
                             "${include_line}")
        # The meta-object code that moc generates for the including file itself.
        get_filename_component(own_name ${file} NAME_WE)
        if(included STREQUAL "moc_${own_name}.cpp" OR included STREQUAL "${own_name}.moc")
            continue()
        endif()
        # An include names a file from src/ or from the including file's own folder.
        set(target "")
        if(DEFINED layer_of_${included})
            set(target ${included})
        elseif(folder AND DEFINED layer_of_${folder}/${included})
            set(target ${folder}/${included})
        endif()
        if(NOT target)
            message("${file}: includes \"${included}\", which is in no layer")
            math(EXPR faults "${faults} + 1")
            continue()
        endif()
        set(target_layer ${layer_of_${target}})
        if(NOT target_layer IN_LIST allowed_${layer})
            message("${file} (${layer}): includes ${target} (${target_layer})")
            math(EXPR faults "${faults} + 1")
            continue()
        endif()
        get_filename_component(target_folder ${target} DIRECTORY)
        if(layer STREQUAL "windows" AND target_layer STREQUAL "windows"
           AND NOT target_folder STREQUAL folder)
            message("${file} (windows): includes ${target}, a window of another folder: only "
                    "app/ knows every window")
            math(EXPR faults "${faults} + 1")
        endif()
    endforeach()
endforeach()

if(faults GREATER 0)
    message(FATAL_ERROR "${faults} include(s) break the layers (docs/architecture.md)")
endif()
list(LENGTH files count)
message(STATUS "Layers hold: ${count} files checked")
