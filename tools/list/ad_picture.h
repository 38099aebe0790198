// An advertisement as a picture: its ANSI screen rendered to a PNG as an
// 80-column CP437 text screen shows it (libansilove, the PC's 8x16 font).
#pragma once

#include <string>

namespace listtool {

// The PNG of the ANSI file at `path`; false (and why) when it cannot be
// rendered.
bool RenderAdPng(const std::string& path, std::string& png, std::string& why);

}  // namespace listtool
