# For the libFuzzer projects (scores/fuzz, console/fuzz), each a project of its own so
# that it builds with clang whatever the main build uses; their run.sh builds and runs
# them through tools/fuzz.sh.
# zk_add_fuzzer(name source...): a fuzzer over the sources, paths from the repository's
# root, with AddressSanitizer and UndefinedBehaviorSanitizer.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "libFuzzer needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

set(zk_root ${CMAKE_CURRENT_LIST_DIR}/..)

function(zk_add_fuzzer name)
  list(TRANSFORM ARGN PREPEND ${zk_root}/)
  add_executable(${name} ${ARGN})
  target_include_directories(${name} PRIVATE ${zk_root})
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
endfunction()
