// Build step: writes form_image.cpp, the crunched bytes of exitcfg's form
// images, as C++ arrays.
#include <cstdio>
#include <string>

#include "tools/exitcfg/crunched_image.h"
#include "tools/exitcfg/form_layout.h"

namespace {

std::string ArrayOf(const char* name, const std::string& bytes) {
  std::string text = "const unsigned char " + std::string(name) + "[] = {";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 16 == 0) text += "\n   ";
    text += " " + std::to_string(static_cast<unsigned char>(bytes[i])) + ",";
  }
  return text + "\n};\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: exitcfg_form_gen OUTPUT.cpp\n", stderr);
    return 2;
  }
  std::string form = exitcfg::CrunchImage(exitcfg::FormLayout(), true);
  std::string labels = exitcfg::CrunchImage(exitcfg::LabelColumnLayout(), false);
  std::string text =
      "// Made by exitcfg_form_gen from form_layout.cpp; do not edit.\n"
      "#include \"tools/exitcfg/form_image.h\"\n\n"
      "namespace exitcfg {\n\nnamespace {\n" +
      ArrayOf("kForm", form) + ArrayOf("kLabels", labels) +
      "}  // namespace\n\n"
      "std::string_view FormImage() {\n"
      "  return {reinterpret_cast<const char*>(kForm), sizeof kForm};\n}\n\n"
      "std::string_view LabelColumnImage() {\n"
      "  return {reinterpret_cast<const char*>(kLabels), sizeof kLabels};\n}\n\n"
      "}  // namespace exitcfg\n";
  FILE* out = std::fopen(argv[1], "wb");
  if (!out) return 1;
  bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  return std::fclose(out) == 0 && ok ? 0 : 1;
}
