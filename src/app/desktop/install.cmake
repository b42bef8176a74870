# Runs at install time: the data file only when none is there (it holds the user's converters),
# and the desktop entry, with the installed paths, beside the program and where the desktop
# menu finds it.
set(prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
if(NOT EXISTS "${prefix}/Crvn.cvd")
    file(COPY_FILE "${CRVN_SHIPPED_DATA}" "${prefix}/Crvn.cvd")
    message(STATUS "Installing: ${prefix}/Crvn.cvd")
else()
    message(STATUS "Keeping: ${prefix}/Crvn.cvd")
endif()

set(CRVN_DIR "${CMAKE_INSTALL_PREFIX}")
set(CRVN_EXEC "${CMAKE_INSTALL_PREFIX}/Crvnw")
set(CRVN_ICON "${CMAKE_INSTALL_PREFIX}/corvane2002.svg")
configure_file("${CRVN_DESKTOP_TEMPLATE}" "${prefix}/corvane2002.desktop" @ONLY)

set(menu_dir "${CRVN_DESKTOP_ENTRY_DIR}")
if(DEFINED ENV{CRVN_DESKTOP_ENTRY_DIR})
    set(menu_dir "$ENV{CRVN_DESKTOP_ENTRY_DIR}")
endif()
if(menu_dir)
    file(MAKE_DIRECTORY "$ENV{DESTDIR}${menu_dir}")
    file(COPY_FILE "${prefix}/corvane2002.desktop" "$ENV{DESTDIR}${menu_dir}/corvane2002.desktop")
    message(STATUS "Installing: $ENV{DESTDIR}${menu_dir}/corvane2002.desktop")
endif()
