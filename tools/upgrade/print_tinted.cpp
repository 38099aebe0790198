#include "tools/upgrade/print_tinted.h"

#include "tools/frame/colour_writer.h"

namespace upgrade {

void PrintTinted(std::string_view text) { exitart::WriteTinted(text); }

}  // namespace upgrade
