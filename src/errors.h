#pragma once

#include <string>

namespace gows {

// The system's message for an error number with its first letter in lower
// case ("no such file or directory"), or "errno N" where it has none.
std::string errnoText(int err);

}  // namespace gows
