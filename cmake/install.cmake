# Install rules and the Debian package: the binary (in bin/, or games/ as a packager
# prefers), its man page in section 6, and CPack settings for `cpack -G DEB`.
include(GNUInstallDirs)

set(ZK_INSTALL_BINDIR "${CMAKE_INSTALL_BINDIR}" CACHE STRING
    "Where the zephyrkin binary is installed, under the prefix (Debian's own games use games)")

install(TARGETS zephyrkin RUNTIME DESTINATION "${ZK_INSTALL_BINDIR}")
install(FILES "${PROJECT_SOURCE_DIR}/docs/zephyrkin.6" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "zephyrkin")
set(CPACK_PACKAGE_CONTACT "Zephyrkin team")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Debian wants the long description in lines of under 80 columns.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Steer a snake across a blue field towards the food; every bite scores and\n"
       "makes it longer. A menu sets the speed, an optional time limit for each food\n"
       "and whether the edges are walls. The ten best results are kept in high.dat\n"
       "in the working directory. Needs a terminal of at least 40x25; with 80 columns\n"
       "or more each cell is two columns wide, so the field is square.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# dpkg-shlibdeps reads the libraries the binary really links (the terminfo library,
# libstdc++, libc) and names the packages that hold them, with minimum versions.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/cpack-checks.cmake")

include(CPack)
