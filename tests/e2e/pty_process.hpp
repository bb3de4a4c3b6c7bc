// A program started in a pseudo-terminal of its own, as a job of a small keeper process
// that stands in for the shell: the keeper leads the terminal's session and the program
// runs in its own foreground process group, so job control (Ctrl-Z, SIGCONT) and hangups
// behave as they do under a real shell: when the program stops, the keeper takes the
// terminal back and writes a line, and resume() is the shell's fg. The keeper reports
// every change of the program's state (stopped, continued, ended) through a pipe.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace zk::e2e {

using Environment = std::map<std::string, std::string>;

// TERM=xterm-256color, LANG and LC_ALL C.UTF-8, PATH and the sanitizers' options as the
// caller has them; nothing else (so no LINES or COLUMNS overrides the window size).
Environment defaultEnvironment();

struct LaunchOptions {
  std::string program;
  std::vector<std::string> args;
  int cols = 80;
  int rows = 25;
  Environment env = defaultEnvironment();  // the program's whole environment
  std::string cwd;                         // empty: the caller's
  bool utf8 = true;                        // the emulator decodes UTF-8
  bool forwardHangup = true;               // the keeper passes SIGHUP on, as a shell does
  bool stdinFromNull = false;              // standard input from /dev/null instead of the terminal
  bool captureStdout = false;              // standard output to a pipe instead of the terminal
  bool captureStderr = false;
  long fileSizeLimit = -1;  // RLIMIT_FSIZE in bytes, set just before exec; -1: the caller's
};

// The usual launch: the program in a window of this size, working in `cwd`.
LaunchOptions standardLaunch(const std::string& program, const std::string& cwd, int cols = 80,
                             int rows = 25);

struct ExitStatus {
  enum class Kind { Exited, Signalled };
  Kind kind = Kind::Exited;
  int value = 0;  // exit code or signal number

  static ExitStatus exited(int code) { return {Kind::Exited, code}; }
  static ExitStatus killedBy(int signal) { return {Kind::Signalled, signal}; }
  static ExitStatus fromWaitStatus(int status);
  bool operator==(const ExitStatus&) const = default;
  std::string describe() const;
};
std::ostream& operator<<(std::ostream& out, const ExitStatus& status);

// The termios fields that make up the terminal's settings, in the form of `stty -g`.
std::string describeSettings(const termios& settings);

class PtyProcess {
 public:
  explicit PtyProcess(const LaunchOptions& options);  // throws std::runtime_error
  ~PtyProcess();
  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;

  // Waits up to `wait` for anything to happen (output, a state change), then takes all
  // that is there. Returns what the program wrote to the terminal.
  std::string poll(std::chrono::milliseconds wait);
  // Nothing more can arrive: the program ended and every output has been read.
  bool quiet() const;

  void write(std::string_view bytes);
  void setSize(int cols, int rows);
  void signal(int signal);
  // As fg: the program's process group gets the terminal back and is continued.
  void resume();
  void closeTerminal();

  pid_t pid() const { return pid_; }
  bool terminalOpen() const { return master_ >= 0; }
  std::optional<termios> settings() const;
  const termios& initialSettings() const { return initial_; }
  bool stopped() const { return stopped_; }
  const std::optional<ExitStatus>& exitStatus() const { return exit_; }
  const std::string& capturedStdout() const { return stdout_; }
  const std::string& capturedStderr() const { return stderr_; }

 private:
  std::string openTerminal(int cols, int rows);
  void startKeeper(const LaunchOptions& options, const std::string& slaveName);
  void awaitProgram();
  void readStatus();
  void finish();

  int master_ = -1;
  bool masterEnded_ = false;
  int status_ = -1;
  int stdoutPipe_ = -1;
  int stderrPipe_ = -1;
  pid_t keeper_ = -1;
  pid_t pid_ = -1;
  termios initial_{};
  bool stopped_ = false;
  std::optional<ExitStatus> exit_;
  std::string statusBytes_;
  std::string stdout_;
  std::string stderr_;
};

struct DetachedResult {
  ExitStatus status;
  std::string out;
  std::string err;
  bool timedOut = false;
};

// Runs the program with no terminal at all: a new session without a controlling
// terminal, standard input from /dev/null, standard output and error to pipes.
DetachedResult runDetached(const LaunchOptions& options,
                           std::chrono::milliseconds timeout = std::chrono::seconds(5));

}  // namespace zk::e2e
