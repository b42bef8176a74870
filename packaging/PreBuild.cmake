# Runs in CPack after the install into its staging folder and before the Debian package is made:
# the manual pages compressed, the changelog and the copyright file in the package's doc folder,
# as Debian's policy wants them.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
if(NOT EXISTS "${root}/usr")
    set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}")
endif()
set(doc "${root}/usr/share/doc/${CPACK_PACKAGE_NAME}")
file(MAKE_DIRECTORY "${doc}")
file(COPY_FILE "${CPACK_CRVN_PACKAGING_DIR}/copyright" "${doc}/copyright")
file(COPY_FILE "${CPACK_CRVN_PACKAGING_DIR}/changelog" "${doc}/changelog.Debian")
file(GLOB pages "${root}/usr/share/man/man*/*.[1-9]")
foreach(file ${pages} "${doc}/changelog.Debian")
    # -n: no name or time stamp in the header, so the package is the same at every build.
    execute_process(COMMAND gzip -9nf "${file}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(CHMOD_RECURSE "${root}/usr/share" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
     DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
     WORLD_EXECUTE)
