# 64-bit file offsets, inode numbers and time on every architecture, not only where a
# packager's flags ask for them: a 32-bit build would otherwise refuse a table whose
# inode number is above 2^32 and seed the food from a clock that ends in 2038. On
# 64-bit systems they change nothing; console/type_widths.cpp stops a build without them.
add_compile_definitions(_FILE_OFFSET_BITS=64 _TIME_BITS=64)
