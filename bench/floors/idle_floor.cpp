// The floor memory is measured against: a C++ program that does nothing but wait to be
// ended, linked against the same libraries as the game.
#include <unistd.h>

int main() {
  for (;;) pause();
}
