# Shared by the fuzzers' own projects (console/fuzz, scores/fuzz): clang and C++20, and
# zk_add_fuzzer(name source...), a libFuzzer target under the address and undefined
# behaviour sanitizers that reaches the tree's sources and tests/support by path, with
# the main build's 64-bit files and time and their check.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "libFuzzer needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

set(zk_root ${CMAKE_CURRENT_LIST_DIR}/..)
include(${CMAKE_CURRENT_LIST_DIR}/type_widths.cmake)

function(zk_add_fuzzer name)
  add_executable(${name} ${ARGN} ${zk_root}/console/type_widths.cpp)
  target_include_directories(${name} PRIVATE ${zk_root} ${zk_root}/tests/support)
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
endfunction()
