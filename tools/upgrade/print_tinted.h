// The upgraders' console writer: each character in the colour of its class,
// "|" ends the line, light green afterwards. The same writer as exitart's.
#pragma once

#include <string_view>

namespace upgrade {

void PrintTinted(std::string_view text);

}  // namespace upgrade
