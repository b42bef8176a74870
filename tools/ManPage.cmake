# Makes a manual page from its source: -DIN=source -DOUT=page -DCRVN_VERSION=4.00
# -DCRVN_DATE=YYYY-MM-DD. The page holds the version and the release date, nothing of the build.
set(CRVN_MAN_DATE "${CRVN_DATE}")
configure_file("${IN}" "${OUT}" @ONLY)
