#include "door/browser/text_helpers.h"

namespace browser {

std::string PadRight(const std::string& text, int width) {
  if (width <= 0) return "";
  std::string result = text.substr(0, static_cast<std::size_t>(width));
  result.resize(static_cast<std::size_t>(width), ' ');
  return result;
}

std::string RepeatChar(char c, int count) {
  return count > 0 ? std::string(static_cast<std::size_t>(count), c) : std::string();
}

std::string UpperCase(const std::string& text) {
  std::string result = text;
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

std::string ThousandsText(std::int32_t n) {
  std::string text;
  while (n >= 1000) {
    std::string group = std::to_string(n % 1000);
    text = "," + std::string(3 - group.size(), '0') + group + text;
    n /= 1000;
  }
  return std::to_string(n) + text;
}

}  // namespace browser
