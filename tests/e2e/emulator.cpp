// The libvterm side of the harness: one VTerm with its screen layer, the alternate
// screen enabled, and the cursor-visibility and alternate-screen modes tracked.
#include "emulator.hpp"

#include <vterm.h>

#include <algorithm>
#include <array>
#include <utility>

#include "console/utf8.hpp"

namespace zk::e2e {

namespace {

int colourIndex(const VTermColor& colour, bool foreground) {
  // The default is tested first because libvterm marks it with a flag of its own, beside the
  // indexed or RGB kind, and a default colour would otherwise pass for an ordinary one.
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    return kDefaultColour;
  }
  if (!VTERM_COLOR_IS_INDEXED(&colour)) {
    return kOtherColour;
  }
  // The 256-colour entries nearest the PC's colours, by 16-colour number.
  static constexpr std::array<int, 16> kTable = {16,  124, 34, 130, 19, 127, 37, 248,
                                                 240, 203, 83, 227, 63, 207, 87, 231};
  const int index = colour.indexed.idx;
  if (index < 16) {
    return index;
  }
  // An entry's place in the table is the colour's number: 19 gives 4 and 227 gives 11. An index
  // found nowhere in it counts as another colour.
  const auto* entry = std::find(kTable.begin(), kTable.end(), index);
  return entry == kTable.end() ? kOtherColour : static_cast<int>(entry - kTable.begin());
}

VTermKey vtermKey(TermKey key) {
  switch (key) {
    case TermKey::Up:
      return VTERM_KEY_UP;
    case TermKey::Down:
      return VTERM_KEY_DOWN;
    case TermKey::Left:
      return VTERM_KEY_LEFT;
    case TermKey::Right:
      return VTERM_KEY_RIGHT;
    case TermKey::F1:
      return static_cast<VTermKey>(VTERM_KEY_FUNCTION(1));
    case TermKey::F2:
      return static_cast<VTermKey>(VTERM_KEY_FUNCTION(2));
    case TermKey::F5:
      return static_cast<VTermKey>(VTERM_KEY_FUNCTION(5));
    case TermKey::F10:
      return static_cast<VTermKey>(VTERM_KEY_FUNCTION(10));
    case TermKey::Home:
      return VTERM_KEY_HOME;
    case TermKey::End:
      return VTERM_KEY_END;
    case TermKey::PageUp:
      return VTERM_KEY_PAGEUP;
    case TermKey::PageDown:
      return VTERM_KEY_PAGEDOWN;
    case TermKey::Insert:
      return VTERM_KEY_INS;
    case TermKey::Delete:
      return VTERM_KEY_DEL;
    case TermKey::Enter:
      return VTERM_KEY_ENTER;
    case TermKey::Escape:
      return VTERM_KEY_ESCAPE;
    case TermKey::Tab:
      return VTERM_KEY_TAB;
    case TermKey::Backspace:
      return VTERM_KEY_BACKSPACE;
  }
  return VTERM_KEY_NONE;
}

}  // namespace

// Nested in Emulator so that these plain functions, which libvterm calls with the object as
// `user`, can reach its private members.
struct Emulator::Callbacks {
  static int settermprop(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<Emulator*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) {
      self->cursorVisible_ = value->boolean != 0;
    } else if (prop == VTERM_PROP_ALTSCREEN) {
      self->altScreen_ = value->boolean != 0;
    }
    return 1;
  }
  // Called from within feed() for replies to queries and from within keyBytes() for keys. It
  // appends, because one answer can come in several pieces.
  static void output(const char* bytes, size_t length, void* user) {
    static_cast<Emulator*>(user)->replies_.append(bytes, length);
  }
};

void Emulator::VTermDeleter::operator()(VTerm* vt) const { vterm_free(vt); }

// libvterm takes rows before columns, the reverse of this class's order. It is also given this
// object's address, so the emulator must stay where it was built.
Emulator::Emulator(int cols, int rows, bool utf8)
    : cols_(cols), rows_(rows), vt_(vterm_new(rows, cols)) {
  VTerm* vt = vt_.get();
  vterm_set_utf8(vt, utf8 ? 1 : 0);
  vterm_output_set_callback(vt, &Callbacks::output, this);
  // Value-initialised, then set: libvterm adds members between releases (sb_clear in
  // 0.3.3), and a designated list would have to name every one of them.
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks set{};
    set.settermprop = &Callbacks::settermprop;
    return set;
  }();
  VTermScreen* screen = vterm_obtain_screen(vt);
  // Without the second buffer the screen layer refuses the switch to the alternate screen, and
  // altScreen_ would stay false.
  vterm_screen_enable_altscreen(screen, 1);
  // libvterm keeps the pointer rather than a copy, so the callbacks must be static. They are set
  // before the reset, so that the modes it reports arrive here too.
  vterm_screen_set_callbacks(screen, &callbacks, this);
  vterm_screen_reset(screen, 1);
}

Emulator::~Emulator() = default;

// A sequence or a UTF-8 character may be split between two calls, since libvterm keeps its parser
// state. The callbacks run inside this call, so modes and replies are up to date when it returns.
void Emulator::feed(std::string_view bytes) {
  if (!bytes.empty()) {
    vterm_input_write(vt_.get(), bytes.data(), bytes.size());
  }
}

void Emulator::resize(int cols, int rows) {
  cols_ = cols;
  rows_ = rows;
  vterm_set_size(vt_.get(), rows, cols);
}

std::string Emulator::keyBytes(TermKey key) {
  // Replies still waiting go out ahead of the key's bytes, and replies_ ends up empty, so
  // takeReplies() cannot hand them out a second time.
  std::string pending = std::exchange(replies_, {});
  vterm_keyboard_key(vt_.get(), vtermKey(key), VTERM_MOD_NONE);
  return pending + std::exchange(replies_, {});
}

std::string Emulator::takeReplies() { return std::exchange(replies_, {}); }

Cell Emulator::cell(int col, int row) const {
  Cell result;
  result.text = " ";
  // cols_ and rows_ must follow each resize, as this check relies on them. It lets a view of a
  // window too small for the console read blanks outside it.
  if (col < 0 || row < 0 || col >= cols_ || row >= rows_) {
    return result;
  }
  VTermScreenCell raw{};
  vterm_screen_get_cell(vterm_obtain_screen(vt_.get()), VTermPos{row, col}, &raw);
  result.text.clear();
  if (raw.chars[0] == 0) {
    // A first character of 0 is a cell with nothing written in it. The value -1 marks the right
    // half of a wide glyph, whose text stays empty.
    result.text = " ";
  } else if (raw.chars[0] != static_cast<std::uint32_t>(-1)) {
    // Combining characters follow their base character in the same cell; the list ends at a 0 or
    // when the array is full.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && raw.chars[i] != 0; ++i) {
      utf8::append(result.text, raw.chars[i]);
    }
  }
  result.width = static_cast<unsigned char>(raw.width);
  // Reverse video does not swap the two colours here: they are reported as set, with `reverse`
  // beside them.
  result.fg = colourIndex(raw.fg, true);
  result.bg = colourIndex(raw.bg, false);
  result.bold = raw.attrs.bold != 0;
  result.reverse = raw.attrs.reverse != 0;
  return result;
}

std::string Emulator::rowText(int row) const {
  std::string out;
  for (int col = 0; col < cols_; ++col) {
    const Cell c = cell(col, row);
    out += c.text;
    // Steps over the right half. Trailing blanks are kept, so an empty row of an 80-column screen
    // is 80 spaces.
    if (c.width == 2) {
      ++col;
    }
  }
  return out;
}

std::string Emulator::text() const {
  std::string out;
  for (int row = 0; row < rows_; ++row) {
    if (row > 0) {
      out += '\n';
    }
    out += rowText(row);
  }
  return out;
}

Position Emulator::cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_.get()), &pos);
  return Position{pos.col, pos.row};
}

// Looks at the pen, which colours what is written next, and not at cells already on the screen.
bool Emulator::penIsReset() const {
  const VTermState* state = vterm_obtain_state(vt_.get());
  VTermValue value{};
  for (VTermAttr attr : std::array{VTERM_ATTR_BOLD, VTERM_ATTR_REVERSE, VTERM_ATTR_BLINK}) {
    vterm_state_get_penattr(state, attr, &value);
    if (value.boolean != 0) {
      return false;
    }
  }
  // Underline is a number in libvterm, for its several styles, so it cannot join the boolean
  // attributes above.
  vterm_state_get_penattr(state, VTERM_ATTR_UNDERLINE, &value);
  if (value.number != 0) {
    return false;
  }
  vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &value);
  // Only the terminal's own default passes; a colour set explicitly fails even if it looks the
  // same.
  if (!VTERM_COLOR_IS_DEFAULT_FG(&value.color)) {
    return false;
  }
  vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &value);
  return VTERM_COLOR_IS_DEFAULT_BG(&value.color);
}

}  // namespace zk::e2e
