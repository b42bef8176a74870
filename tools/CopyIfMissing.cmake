# cmake -DFROM=<file> -DTO=<file> -P CopyIfMissing.cmake
# Copies FROM to TO only when TO does not exist yet; an existing TO is never touched.
if(NOT EXISTS "${TO}")
    file(COPY_FILE "${FROM}" "${TO}")
endif()
