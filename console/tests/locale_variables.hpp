// The locale's variables as a test sets them for one scope, put back as they were after
// it, so no other test in the same process sees them.
#pragma once

#include <stdlib.h>

#include <array>
#include <optional>
#include <string>

namespace zk::testing {

class LocaleVariables {
 public:
  // LC_ALL, LC_CTYPE and LANG, each set to its value or unset where it is null.
  LocaleVariables(const char* all, const char* ctype, const char* lang) {
    const std::array<const char*, 3> values{all, ctype, lang};
    for (std::size_t i = 0; i < kNames.size(); ++i) {
      if (const char* was = getenv(kNames[i])) saved_[i] = was;
      set(kNames[i], values[i]);
    }
  }
  ~LocaleVariables() {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
      set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }
  }
  LocaleVariables(const LocaleVariables&) = delete;
  LocaleVariables& operator=(const LocaleVariables&) = delete;

 private:
  static constexpr std::array<const char*, 3> kNames{"LC_ALL", "LC_CTYPE", "LANG"};

  static void set(const char* name, const char* value) {
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }

  std::array<std::optional<std::string>, 3> saved_;
};

}  // namespace zk::testing
