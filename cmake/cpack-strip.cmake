# Run by cpack on the staged files before it packs them: strips the binary as Debian's
# own packages are stripped, the compiler's .comment and .note sections included.
file(GLOB_RECURSE zk_binaries "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/zephyrkin")
foreach(binary IN LISTS zk_binaries)
  execute_process(COMMAND "${CPACK_ZK_STRIP}" --remove-section=.comment --remove-section=.note
                          --strip-unneeded "${binary}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
if(NOT zk_binaries)
  message(FATAL_ERROR "no zephyrkin binary staged in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
