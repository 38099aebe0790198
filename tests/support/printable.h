// Bytes as a test prints them: printable ASCII as it is, everything else
// as \xNN, so a parameterised case shows its escape sequence or key bytes
// instead of GoogleTest's raw object dump.
#pragma once

#include <string>
#include <string_view>

namespace testsupport {

std::string Printable(std::string_view bytes);

}  // namespace testsupport
