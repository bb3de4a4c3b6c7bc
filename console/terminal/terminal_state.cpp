// The record of what the terminal shows, and the strings that change it.
#include "console/terminal/terminal_state.hpp"

#include "console/terminal/terminal_terminfo.hpp"

namespace zk::term {

TerminalState::TerminalState() {
  const Capabilities& caps = capabilities();
  // A missing exit string would come out empty, and find() matches an empty string at position 0,
  // so the flag would wrongly turn true.
  if (caps.resetAttributes == nullptr || caps.exitLineDrawing == nullptr) return;
  std::string reset;
  std::string exit;
  // Both go through appendCapability so that padding cannot spoil the substring match.
  appendCapability(reset, caps.resetAttributes);
  appendCapability(exit, caps.exitLineDrawing);
  resetLeavesLineDrawing_ = reset.find(exit) != std::string::npos;
}

void TerminalState::forget() {
  // cursorShown keeps its old value; PlainOutput::resume() therefore sends the show string itself.
  cursor.known = false;
  penKnown = false;
  lineDrawing = LineDrawing::Unknown;
}

void TerminalState::appendReset(std::string& out) {
  appendCapability(out, capabilities().resetAttributes);
  noteReset();
}

void TerminalState::noteReset() {
  pen = Pen{};
  penKnown = true;
  lineDrawing = resetLeavesLineDrawing_ ? LineDrawing::Off : LineDrawing::Unknown;
}

void TerminalState::appendLineDrawing(std::string& out, bool on) {
  const LineDrawing want = on ? LineDrawing::On : LineDrawing::Off;
  // Unknown equals neither On nor Off, so after forget() the string goes out whichever is wanted.
  if (lineDrawing == want) return;
  const Capabilities& caps = capabilities();
  appendCapability(out, on ? caps.enterLineDrawing : caps.exitLineDrawing);
  lineDrawing = want;
}

void TerminalState::appendLeaveLineDrawing(std::string& out) {
  // Without an exit string nothing would be sent, yet the record would say Off.
  if (capabilities().exitLineDrawing != nullptr) appendLineDrawing(out, false);
}

void TerminalState::appendCursorShown(std::string& out, bool shown) {
  const Capabilities& caps = capabilities();
  appendCapability(out, shown ? caps.showCursor : caps.hideCursor);
  cursorShown = shown;
}

}  // namespace zk::term
