# cmake -DFROM=<file> -DTO=<file> -P CopyIfMissing.cmake
# Copies FROM to TO only when TO does not exist yet; an existing TO is never touched. The copy is
# open to its owner alone, as every data file the program makes: no other user can read it, or
# take a lock on it that keeps its owner from saving.
if(NOT EXISTS "${TO}")
    file(COPY_FILE "${FROM}" "${TO}")
    file(CHMOD "${TO}" PERMISSIONS OWNER_READ OWNER_WRITE)
endif()
