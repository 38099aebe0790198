// The crunched form images, made from form_layout.cpp at build time.
#pragma once

#include <string_view>

namespace exitcfg {

std::string_view FormImage();         // the whole screen, drawn at column 1, row 1
std::string_view LabelColumnImage();  // drawn at column 3, row 7

}  // namespace exitcfg
