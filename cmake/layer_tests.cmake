# zk_add_layer_tests(layer [LIBS lib...] TESTS source...): the layer's test sources as
# one GoogleTest executable <layer>_tests on the in-memory console, registered with
# ctest.
function(zk_add_layer_tests layer)
  if(NOT ZK_TESTS)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LIBS;TESTS")
  if(arg_UNPARSED_ARGUMENTS OR NOT arg_TESTS)
    message(FATAL_ERROR "zk_add_layer_tests(${layer} [LIBS lib...] TESTS source...)")
  endif()
  add_executable(${layer}_tests ${arg_TESTS})
  target_link_libraries(${layer}_tests PRIVATE ${arg_LIBS} console_memory test_support
                                               GTest::gtest_main)
  gtest_discover_tests(${layer}_tests NO_PRETTY_VALUES)
endfunction()
