// The colours a program's output sets, read from its SGR sequences in any of the
// forms terminals take: 30-37 and 90-97 (40-47, 100-107), 38;5;n, and RGB as 38;2;r;g;b,
// 38:2::r:g:b or 38:2:r:g:b (48 likewise).
#pragma once

#include <string_view>
#include <vector>

namespace zk::e2e {

struct ColourSet {
  enum class Form { Sixteen, Table256, Rgb };
  bool background = false;
  Form form = Form::Sixteen;
  int value = 0;  // 0-15, 0-255, or 0xRRGGBB
};

std::vector<ColourSet> coloursSet(std::string_view output);

}  // namespace zk::e2e
