// The build's 64-bit files and time (cmake/type_widths.cmake) checked where every
// build compiles it: the console library, which every target links, and each fuzzer.
// A 32-bit build that lost the definitions stops here rather than on a player's disk.
#include <sys/types.h>

#include <ctime>

static_assert(sizeof(off_t) == 8, "off_t is not 64 bits: define _FILE_OFFSET_BITS=64");
static_assert(sizeof(ino_t) == 8, "ino_t is not 64 bits: define _FILE_OFFSET_BITS=64");
static_assert(sizeof(std::time_t) == 8, "time_t is not 64 bits: define _TIME_BITS=64");
