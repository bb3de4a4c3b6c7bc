# The set-group-id game as a package installs it, run as another user: the same game
# built with a table directory of the test's own, under a base directory named after
# this build tree, so that builds side by side never share it. Its tests run one at a
# time, since they all lay that one directory out anew.
string(MD5 zk_build_hash "${PROJECT_BINARY_DIR}")
string(SUBSTRING "${zk_build_hash}" 0 12 zk_build_hash)
set(zk_shared_base "/tmp/zephyrkin-shared-${zk_build_hash}")

zk_add_game(zephyrkin_shared_game "${zk_shared_base}/table")

add_executable(shared_table_tests game_session.cpp shared_table_test.cpp)
target_link_libraries(shared_table_tests PRIVATE e2e_harness GTest::gtest_main)
target_compile_definitions(shared_table_tests PRIVATE
  ZK_PROGRAM="$<TARGET_FILE:zephyrkin_shared_game>" ZK_SHARED_BASE="${zk_shared_base}")
add_dependencies(shared_table_tests zephyrkin_shared_game)
gtest_discover_tests(shared_table_tests NO_PRETTY_VALUES
                     PROPERTIES RESOURCE_LOCK zephyrkin_shared_base)
