# zk_add_layer_tests(layer lib...): the layer's tests/*_test.cpp as one GoogleTest
# executable <layer>_tests on the in-memory console, registered with ctest.
function(zk_add_layer_tests layer)
  if(NOT ZK_TESTS)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp)
  add_executable(${layer}_tests ${sources})
  target_link_libraries(${layer}_tests PRIVATE ${ARGN} console_memory test_support GTest::gtest_main)
  gtest_discover_tests(${layer}_tests NO_PRETTY_VALUES)
endfunction()
