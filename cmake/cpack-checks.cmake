# Read by cpack before each generator runs. Without dpkg-shlibdeps CPack would quietly
# build a .deb with no dependencies at all, which installs and then cannot start.
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(ZK_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(NOT ZK_DPKG_SHLIBDEPS)
    message(FATAL_ERROR "dpkg-shlibdeps is needed to work out the package's dependencies "
                        "(Debian: apt-get install dpkg-dev)")
  endif()
endif()
