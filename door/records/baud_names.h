#pragma once

#include <string>

namespace store {

constexpr int kBaudCount = 11;

// "2400" for 1 up to "38.4" for 11; any other index has no name ("").
std::string BaudName(int index);

}  // namespace store
