# Where the game keeps its table, chosen when it is configured, and the fresh table a
# package installs beside the game for its post-install step to put in place.
set(ZK_TABLE_DIR "" CACHE STRING
    "The directory of the machine's one high.dat (absolute); empty: the directory the game starts in")
if(ZK_TABLE_DIR AND NOT IS_ABSOLUTE "${ZK_TABLE_DIR}")
  # A relative directory would be found from the player's working directory, where a
  # set-group-id game would open whatever the player put there.
  message(FATAL_ERROR "ZK_TABLE_DIR must be an absolute directory, not '${ZK_TABLE_DIR}'")
endif()
if(ZK_TABLE_DIR MATCHES "[\"\\]")
  # It becomes a C string in main.cpp.
  message(FATAL_ERROR "ZK_TABLE_DIR may hold no quote or backslash: '${ZK_TABLE_DIR}'")
endif()

# zk_add_game(target table_dir): the game's executable keeping its table in table_dir
# (empty: the working directory). Only main.cpp knows the directory, so each such
# game differs from another in that one file.
function(zk_add_game target table_dir)
  add_executable(${target} "${PROJECT_SOURCE_DIR}/frontend/main.cpp")
  target_link_libraries(${target} PRIVATE frontend console_ncurses)
  target_compile_definitions(${target} PRIVATE ZK_TABLE_DIR="${table_dir}")
endfunction()

# Called once the game's targets exist.
function(zk_add_fresh_table)
  # The bytes come from the scores library, so they are those the game writes itself.
  add_executable(zephyrkin_fresh_table_writer "${PROJECT_SOURCE_DIR}/scores/write_fresh_table.cpp")
  target_link_libraries(zephyrkin_fresh_table_writer PRIVATE scores)
  set(zk_fresh_table "${PROJECT_BINARY_DIR}/high.dat.fresh")
  add_custom_command(OUTPUT "${zk_fresh_table}"
    COMMAND zephyrkin_fresh_table_writer "${zk_fresh_table}"
    DEPENDS zephyrkin_fresh_table_writer VERBATIM)
  add_custom_target(zephyrkin_fresh_table ALL DEPENDS "${zk_fresh_table}")
  if(TARGET scores_tests)
    add_dependencies(scores_tests zephyrkin_fresh_table)
    set_property(SOURCE "${PROJECT_SOURCE_DIR}/scores/tests/held_table_test.cpp"
                 TARGET_DIRECTORY scores_tests
                 APPEND PROPERTY COMPILE_DEFINITIONS ZK_FRESH_TABLE="${zk_fresh_table}")
  endif()

  if(ZK_TABLE_DIR)
    include(GNUInstallDirs)
    install(FILES "${zk_fresh_table}" DESTINATION "${CMAKE_INSTALL_DATADIR}/zephyrkin"
            RENAME high.dat)
    # Built with the game, so `cmake --install` works after building only the game.
    add_dependencies(zephyrkin zephyrkin_fresh_table)
  endif()
endfunction()
