// Bytes for the terminal, gathered and then sent with one write, so that a frame or a
// repaint reaches the terminal at once.
#pragma once

#include <string>

namespace zk::term {

class TerminalOutput {
 public:
  std::string& bytes() { return bytes_; }
  // Writes everything gathered to standard output, however many writes it takes.
  void send();
  // A write failed: the terminal has gone.
  bool failed() const { return failed_; }

 private:
  std::string bytes_;
  bool failed_ = false;
};

}  // namespace zk::term
