// Rendering: background rectangles merged along rows and then down columns, characters
// grouped by colour, and line glyphs as stroked paths.
#include "svg.hpp"

#include <array>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "line_glyphs.hpp"

namespace zk::shots {

namespace {

// The PC's colours as the 256-colour table shows them, where the game draws them from,
// by their 16-colour numbers.
constexpr std::array<const char*, 16> kPalette = {
    "#000000", "#af0000", "#00af00", "#af5f00", "#0000af", "#af00af", "#00afaf", "#a8a8a8",
    "#585858", "#ff5f5f", "#5fff5f", "#ffff5f", "#5f5fff", "#ff5fff", "#5fffff", "#ffffff"};
constexpr int kDefaultForeground = 7;
constexpr int kDefaultBackground = 0;
// Where the baseline sits below a cell's top edge, for the font size below.
constexpr int kBaseline = 18;
constexpr int kFontSize = 19;

std::string hex(int colour) {
  if (colour < 0 || colour >= static_cast<int>(kPalette.size())) {
    throw std::runtime_error("colour " + std::to_string(colour) +
                             " is outside the 16-colour palette");
  }
  return kPalette[static_cast<std::size_t>(colour)];
}

struct Colours {
  std::string fg;
  std::string bg;
};

Colours coloursOf(const e2e::Cell& cell) {
  Colours c{hex(cell.fg == e2e::kDefaultColour ? kDefaultForeground : cell.fg),
            hex(cell.bg == e2e::kDefaultColour ? kDefaultBackground : cell.bg)};
  if (cell.reverse) {
    std::swap(c.fg, c.bg);
  }
  return c;
}

struct Rect {
  int col;
  int row;
  int cols;
  int rows;
  std::string fill;
};

// Runs of equal background along each row; a run exactly below one of the previous
// row's grows that rectangle instead of starting its own.
std::vector<Rect> backgroundRects(const e2e::Emulator& screen) {
  std::vector<Rect> rects;
  std::map<int, std::size_t> endingAbove;  // start column -> rectangle reaching the row above
  for (int row = 0; row < screen.rows(); ++row) {
    std::map<int, std::size_t> endingHere;
    for (int col = 0; col < screen.cols();) {
      const std::string fill = coloursOf(screen.cell(col, row)).bg;
      int end = col + 1;
      while (end < screen.cols() && coloursOf(screen.cell(end, row)).bg == fill) {
        ++end;
      }
      const auto above = endingAbove.find(col);
      if (above != endingAbove.end() && rects[above->second].cols == end - col &&
          rects[above->second].fill == fill) {
        ++rects[above->second].rows;
        endingHere[col] = above->second;
      } else {
        rects.push_back(Rect{col, row, end - col, 1, fill});
        endingHere[col] = rects.size() - 1;
      }
      col = end;
    }
    endingAbove = std::move(endingHere);
  }
  return rects;
}

std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

struct Foreground {
  std::map<std::string, std::string> texts;  // colour -> its characters' <text> elements
  std::map<std::string, std::string> paths;  // colour -> path data of its line glyphs
};

// A <text> of its own for each cell: renderers that ignore a list of x positions still
// put every character where it belongs.
void addCell(const e2e::Cell& cell, int col, int row, Foreground& out) {
  const std::string fg = coloursOf(cell).fg;
  const CellBox box{col * kCellWidth, row * kCellHeight, kCellWidth, kCellHeight};
  if (const auto path = linePath(cell.text, box)) {
    out.paths[fg] += *path;
  } else {
    out.texts[fg] += "<text x=\"" + std::to_string(box.x) + "\" y=\"" +
                     std::to_string(box.y + kBaseline) + "\">" + escaped(cell.text) + "</text>\n";
  }
}

}  // namespace

std::string renderSvg(const e2e::Emulator& screen) {
  const std::string width = std::to_string(screen.cols() * kCellWidth);
  const std::string height = std::to_string(screen.rows() * kCellHeight);
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" +
                    height + "\" viewBox=\"0 0 " + width + " " + height +
                    "\" font-family=\"DejaVu Sans Mono, Menlo, Consolas, monospace\" font-size=\"" +
                    std::to_string(kFontSize) + "\">\n";
  for (const Rect& r : backgroundRects(screen)) {
    svg += "<rect x=\"" + std::to_string(r.col * kCellWidth) + "\" y=\"" +
           std::to_string(r.row * kCellHeight) + "\" width=\"" +
           std::to_string(r.cols * kCellWidth) + "\" height=\"" +
           std::to_string(r.rows * kCellHeight) + "\" fill=\"" + r.fill + "\"/>\n";
  }
  Foreground fore;
  for (int row = 0; row < screen.rows(); ++row) {
    for (int col = 0; col < screen.cols(); ++col) {
      const e2e::Cell cell = screen.cell(col, row);
      if (!cell.text.empty() && cell.text != " ") {
        addCell(cell, col, row, fore);
      }
    }
  }
  for (const auto& [fill, texts] : fore.texts) {
    svg += "<g fill=\"" + fill + "\">\n" + texts + "</g>\n";
  }
  for (const auto& [stroke, d] : fore.paths) {
    svg += "<path d=\"" + d + "\" fill=\"none\" stroke=\"" + stroke + "\" stroke-width=\"2\"/>\n";
  }
  return svg + "</svg>\n";
}

}  // namespace zk::shots
