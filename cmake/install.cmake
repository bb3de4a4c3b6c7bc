# Install rules and the Debian package: the binary (in bin/, or games/ as the package
# has it), the gzipped man page in section 6, the licence as a Debian copyright file and
# the gzipped changelog in the doc directory, and CPack settings for `cpack -G DEB`.
include(GNUInstallDirs)

set(ZK_INSTALL_BINDIR "${CMAKE_INSTALL_BINDIR}" CACHE STRING
    "Where the zephyrkin binary is installed, under the prefix (Debian's own games use games)")
set(ZK_MAINTAINER "" CACHE STRING
    "The package's Maintainer, \"Name <address>\"; empty: from DEBFULLNAME and DEBEMAIL, or the team's")

find_program(ZK_GZIP gzip REQUIRED)
set(zk_doc_build "${PROJECT_BINARY_DIR}/doc")

# -n keeps the name and time out of the archive, so the package builds the same each time.
function(zk_gzip source output)
  add_custom_command(OUTPUT "${output}"
    COMMAND "${ZK_GZIP}" -9n -c "${source}" > "${output}"
    DEPENDS "${source}" VERBATIM)
endfunction()
zk_gzip("${PROJECT_SOURCE_DIR}/docs/zephyrkin.6" "${zk_doc_build}/zephyrkin.6.gz")
zk_gzip("${PROJECT_SOURCE_DIR}/CHANGELOG" "${zk_doc_build}/changelog.gz")
add_custom_target(zephyrkin_docs DEPENDS "${zk_doc_build}/zephyrkin.6.gz" "${zk_doc_build}/changelog.gz")
# Built with the game, so `cmake --install` works after building only the game.
add_dependencies(zephyrkin zephyrkin_docs)

# Debian's machine-readable copyright format: the licence text after its copyright line,
# each line indented by one space and an empty line written as " .".
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" zk_license)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/LICENSE")
string(REGEX REPLACE "^.*\nCopyright \\(c\\) ([^\n]*)\n\n" "" zk_license_terms "${zk_license}")
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" zk_unused "${zk_license}")
set(zk_copyright_holder "${CMAKE_MATCH_1}")
string(STRIP "${zk_license_terms}" zk_license_terms)
string(REPLACE "\n\n" "\n.\n" zk_license_terms "${zk_license_terms}")
string(REPLACE "\n" "\n " zk_license_terms "${zk_license_terms}")
file(WRITE "${zk_doc_build}/copyright"
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: ${PROJECT_NAME}\n"
  "\n"
  "Files: *\n"
  "Copyright: ${zk_copyright_holder}\n"
  "License: Expat\n"
  " ${zk_license_terms}\n")

install(TARGETS zephyrkin RUNTIME DESTINATION "${ZK_INSTALL_BINDIR}")
install(FILES "${zk_doc_build}/zephyrkin.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${zk_doc_build}/copyright" "${zk_doc_build}/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")

if(ZK_MAINTAINER)
  set(zk_maintainer "${ZK_MAINTAINER}")
elseif(DEFINED ENV{DEBEMAIL} AND "$ENV{DEBEMAIL}" MATCHES "<")
  set(zk_maintainer "$ENV{DEBEMAIL}")
elseif(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(zk_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(zk_maintainer "Zephyrkin team <zephyrkin@example.org>")
endif()

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "zephyrkin")
set(CPACK_PACKAGE_CONTACT "${zk_maintainer}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${zk_maintainer}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Debian wants the long description in lines of under 80 columns.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Steer a snake across a blue field towards the food; every bite scores and\n"
       "makes it longer. A menu sets the speed, an optional time limit for each food\n"
       "and whether the edges are walls. The ten best results are kept in high.dat\n"
       "in the working directory. Needs a terminal of at least 40x24; with 80 columns\n"
       "or more each cell is two columns wide, so the cells are square.")
set(CPACK_ZK_STRIP "${CMAKE_STRIP}")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/cpack-strip.cmake")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# dpkg-shlibdeps reads the libraries the binary really links (the terminfo library,
# libstdc++, libc) and names the packages that hold them, with minimum versions.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/cpack-checks.cmake")

include(CPack)
