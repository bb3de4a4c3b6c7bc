# Install rules: the binary (in bin/, or games/ as the Debian package has it), the
# gzipped man page in section 6, the licence as a Debian copyright file and the gzipped
# changelog in the doc directory, and the desktop entry, AppStream metainfo and icon
# that put the game in the desktop's list of applications and in software centres.
include(GNUInstallDirs)

set(ZK_INSTALL_BINDIR "${CMAKE_INSTALL_BINDIR}" CACHE STRING
    "Where the zephyrkin binary is installed, under the prefix (Debian's own games use games)")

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

# The desktop files are named by the AppStream id, as software centres look them up.
set(zk_app_id org.example.zephyrkin)
install(FILES "${PROJECT_SOURCE_DIR}/data/${zk_app_id}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${PROJECT_SOURCE_DIR}/data/${zk_app_id}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${PROJECT_SOURCE_DIR}/data/${zk_app_id}.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
