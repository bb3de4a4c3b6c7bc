/* The floor a frame is measured against: waits for each deadline with ppoll on the
   keyboard, as the game does, and writes a frame of the game's bytes (a head moving
   left along row 12 and its tail erased). Argument: the period in microseconds. */
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>

static void advance(struct timespec* t, long ns) {
  t->tv_nsec += ns;
  while (t->tv_nsec >= 1000000000L) {
    t->tv_nsec -= 1000000000L;
    t->tv_sec += 1;
  }
}

static struct timespec until(const struct timespec* deadline) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  long long left = (deadline->tv_sec - now.tv_sec) * 1000000000LL + deadline->tv_nsec - now.tv_nsec;
  if (left < 0) left = 0;
  struct timespec span = {(time_t)(left / 1000000000LL), (long)(left % 1000000000LL)};
  return span;
}

int main(int argc, char** argv) {
  const long periodNs = (argc > 1 ? atol(argv[1]) : 10000) * 1000L;
  prctl(PR_SET_TIMERSLACK, 1UL);
  struct timespec deadline;
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  char frame[64];
  for (int head = 30;; head = head == 11 ? 30 : head - 1) {
    advance(&deadline, periodNs);
    for (;;) {
      struct timespec left = until(&deadline);
      if (left.tv_sec == 0 && left.tv_nsec == 0) break;
      struct pollfd keys = {STDIN_FILENO, POLLIN, 0};
      if (ppoll(&keys, 1, &left, NULL) > 0) {
        char discard[64];
        if (read(STDIN_FILENO, discard, sizeof discard) <= 0) return 0;
      }
    }
    // Bounded by its size; the check would have snprintf_s, which glibc does not have.
    // NOLINTNEXTLINE(clang-analyzer-security.insecureAPI.DeprecatedOrUnsafeBufferHandling)
    const int length = snprintf(frame, sizeof frame,
                                "\x1b[12;%dH\xe2\x95\x90\xe2\x95\x90\x1b[18C  ", 2 * head - 1);
    if (write(STDOUT_FILENO, frame, (size_t)length) < 0) return 0;
  }
}
