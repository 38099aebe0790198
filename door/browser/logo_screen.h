// The logo screen that greets the caller once after start-up: LOGO.ANS
// from the home directory when the sysop supplies one, otherwise the
// door's own block-letter banner and a few lines about it.
#pragma once

#include <string>
#include <vector>

namespace browser {

// The logo, ending with the Paused prompt.
void LogoScreen();

// The built-in banner: eleven rows of CP437 block characters from column
// 16 of row 3, and the colour each character is drawn in.
std::vector<std::string> BannerRows();
int BannerColour(char c);

}  // namespace browser
