// A terminal type's strings as the terminal database on this machine has them, for
// tests that check the bytes the program sends: what they expect is worked out from
// the description the program reads too, never written down from one release of the
// database, whose strings change (a colour string's semicolons become colons).
#pragma once

#include <string>

namespace zk::e2e {

class Description {
 public:
  // Throws std::runtime_error where the database has no such type.
  explicit Description(std::string term);

  // The string with its parameters worked out and its padding left out, as the
  // program sends it; empty where the type has none.
  std::string operator()(const char* name) const;
  std::string operator()(const char* name, int first) const;
  std::string operator()(const char* name, int first, int second) const;
  // A direct-colour setaf or setab as it sets an RGB value (0xRRGGBB). The string
  // itself turns the lowest values into indexed colours, so its form is read from a
  // value it does not, and filled with the components wanted.
  std::string rgb(const char* name, int value) const;

 private:
  std::string term_;
};

}  // namespace zk::e2e
