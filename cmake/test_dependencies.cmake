# Finds what the tests need. Without GoogleTest the tests are left out (ZK_TESTS is
# turned off for this configure only, so installing it later brings them back); without
# libvterm the end-to-end tests are. Whatever is left out is named in
# skipped-tests.txt in the build directory, which `make test` prints last.
set(zk_skipped "")
if(ZK_TESTS)
  find_package(GTest QUIET)
  if(NOT GTest_FOUND)
    message(NOTICE "GoogleTest not found (Debian: libgtest-dev): the tests are left out")
    set(ZK_TESTS OFF)
    string(APPEND zk_skipped "Skipped: every test: GoogleTest was not found (Debian: libgtest-dev).\n")
  endif()
endif()
if(ZK_TESTS)
  enable_testing()
  include(GoogleTest)
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(VTERM QUIET IMPORTED_TARGET vterm)
  endif()
  if(NOT VTERM_FOUND)
    message(NOTICE "libvterm not found (Debian: libvterm-dev): the end-to-end tests are left out")
    string(APPEND zk_skipped
           "Skipped: the end-to-end tests (tests/e2e): libvterm was not found (Debian: libvterm-dev).\n")
  endif()
endif()

set(zk_skipped_file "${PROJECT_BINARY_DIR}/skipped-tests.txt")
if(zk_skipped)
  file(WRITE "${zk_skipped_file}" "${zk_skipped}")
else()
  file(REMOVE "${zk_skipped_file}")
endif()
