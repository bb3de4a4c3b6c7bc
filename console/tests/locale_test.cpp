// Whether the locale is UTF-8, as the C library would choose the locale from the
// environment, and whatever the codeset's spelling.
#include "console/locale.hpp"

#include <gtest/gtest.h>

#include "locale_variables.hpp"

namespace zk::testing {
namespace {

TEST(Locale, ChosenByLcAllThenLcCtypeThenLang) {
  const char* const kUtf8 = "C.UTF-8";
  const struct {
    const char* all;
    const char* ctype;
    const char* lang;
    bool utf8;
  } cases[] = {
      {nullptr, nullptr, kUtf8, true},
      {nullptr, kUtf8, "C", true},
      {nullptr, "C", kUtf8, false},
      {"C", kUtf8, kUtf8, false},
      {kUtf8, "C", "C", true},
      // Set but empty counts as not set.
      {"", kUtf8, "C", true},
      {"", "", kUtf8, true},
      {nullptr, nullptr, nullptr, false},
  };
  for (const auto& c : cases) {
    const LocaleVariables env(c.all, c.ctype, c.lang);
    EXPECT_EQ(localeIsUtf8(), c.utf8) << "LC_ALL=" << (c.all ? c.all : "(unset)")
                                      << " LC_CTYPE=" << (c.ctype ? c.ctype : "(unset)")
                                      << " LANG=" << (c.lang ? c.lang : "(unset)");
  }
}

TEST(Locale, TheCodesetInAnySpelling) {
  const struct {
    const char* name;
    bool utf8;
  } cases[] = {
      {"de_DE.UTF-8", true},
      {"de_DE.utf8", true},
      {"sr_RS.UTF-8@latin", true},
      {"de_DE.ISO-8859-1", false},
      {"de_DE.ISO-8859-15@euro", false},
      {"en_US", false},
      {"C.UTF-16", false},
  };
  for (const auto& c : cases) {
    const LocaleVariables env(c.name, nullptr, nullptr);
    EXPECT_EQ(localeIsUtf8(), c.utf8) << c.name;
  }
}

}  // namespace
}  // namespace zk::testing
