#include "tools/exitcfg/form_screen.h"

#include "platform/console.h"
#include "tools/exitcfg/crunched_image.h"
#include "tools/exitcfg/form_image.h"
#include "tools/exitcfg/form_layout.h"

namespace exitcfg {

namespace {

constexpr unsigned char kValueAttr = 11;
constexpr unsigned char kHighlightAttr = 0xF0;
constexpr unsigned char kHelpAttr = 15;
constexpr int kHelpColumn = 17, kHelpRow = 23, kHelpWidth = 46, kValueWidth = 40;

int RowOf(int field) { return kFirstFieldRow + field - 1; }

void PutValue(int field, const std::string& text) {
  std::string padded = text;
  if (padded.size() < kValueWidth) padded.resize(kValueWidth, ' ');
  platform::ConsolePutText(kValueColumn, RowOf(field), padded, kValueAttr);
}

}  // namespace

void DrawForm() {
  platform::ConsoleSetAttr(0x07);
  platform::ConsoleClrScr();
  platform::ConsoleSetBlink(false);
  DrawCrunched(FormImage(), 1, 1);
}

void DrawValues(const exitart::ExitArtConfig& cfg) {
  PutValue(1, cfg.ListDir.str());
  PutValue(2, cfg.OutputBase.str());
  PutValue(3, cfg.RandomMode != 0 ? "Random    " : "Sequential");
  for (int t = 0; t < exitart::kMaxTemplates; ++t) PutValue(4 + t, cfg.Templates[t].str());
}

void RedrawLabels() { DrawCrunched(LabelColumnImage(), kLabelColumn, kFirstFieldRow); }

void HighlightLabel(int field) {
  std::string label = " " + FieldLabel(field);
  label.resize(kLabelWidth, ' ');
  platform::ConsolePutText(kLabelColumn, RowOf(field), label, kHighlightAttr);
}

std::vector<std::string> HelpLines(int field) {
  switch (field) {
    case 1: return {"Directory where Veldrix can be found in."};
    case 2: return {"Full path and filename (minus .ANS/ASC", "extension) of output file."};
    case 3:
      return {"Should EXITART go sequentially through", "the list or select a random template",
              "file each time it is executed?"};
    default:
      return {"Template file #" + std::to_string(field - 3) + ".  Do not include",
              "a .ANS or .ASC extension."};
  }
}

std::string WidenHelp(std::string line) {
  bool right = true;
  while (line.size() < kHelpWidth) {
    line = right ? line + " " : " " + line;
    right = !right;
  }
  return line;
}

void ShowHelp(int field) {
  std::vector<std::string> lines = HelpLines(field);
  lines.resize(3);  // unused lines are blanked
  for (int i = 0; i < 3; ++i)
    platform::ConsolePutText(kHelpColumn, kHelpRow + i, WidenHelp(lines[static_cast<std::size_t>(i)]),
                             kHelpAttr);
}

}  // namespace exitcfg
