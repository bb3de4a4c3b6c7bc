// Whether the locale asked for is UTF-8, told from the environment as the C library
// would choose it (LC_ALL, else LC_CTYPE, else LANG), without loading the locale.
#pragma once

namespace zk {

bool localeIsUtf8();

}  // namespace zk
