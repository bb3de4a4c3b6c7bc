// Writes the fresh table, the bytes the game writes where it finds no table, to the
// file named on the command line: the build's copy for a package to install.
#include <cstdio>
#include <fstream>

#include "scores/score_table.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: zephyrkin_fresh_table_writer FILE\n", stderr);
    return 2;
  }
  const zk::TableImage image = zk::encodeTable(zk::freshTable());
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(image.data()),
            static_cast<std::streamsize>(image.size()));
  out.close();
  if (out) return 0;
  std::fprintf(stderr, "zephyrkin_fresh_table_writer: cannot write %s\n", argv[1]);
  return 1;
}
