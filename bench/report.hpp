// The figures as a table beside their targets, and as JSON.
#pragma once

#include <cstdio>
#include <string>

#include "scenario.hpp"

namespace zk::bench {

void printTable(std::FILE* out, const Figures& figures);
// False when the file cannot be written.
bool writeJson(const std::string& path, const Figures& figures);

}  // namespace zk::bench
