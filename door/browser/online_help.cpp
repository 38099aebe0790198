#include "door/browser/online_help.h"

#include <string>

#include "door/browser/list_screen.h"
#include "door/browser/menu_bar.h"
#include "door/browser/screen_areas.h"
#include "door/browser/text_helpers.h"
#include "door/term/output.h"
#include "door/term/prompts.h"

namespace browser {

namespace {

struct HelpLine {
  int col, row;
  const char* text;  // nullptr: a rule of 78 line characters
};

const HelpLine kHelpLines[] = {
    {6, 8, "The program is almost completely run via lightbars, so all you must do"},
    {3, 9, "is press your cursor keys to move around.  If for some reason you can't"},
    {3, 10, "move the lightbar, press Ctrl-E, S, X, or D to navigate through the program."},
    {3, 11, "If you look on your keyboard, you'll see that they're all next to each"},
    {3, 12, "other.  From the main menu you can also press the first letter of each"},
    {3, 13, "option to activate it."},
    {2, 14, nullptr},
    {5, 15, "Symbols used when listing BBSs:"},
    {7, 17, "\xF8   Shows that an ANSI ad exists for this BBS."},
    {4, 18,
     "\xAF" "001" "\xAE" "  Shows that the BBS is a new addition since you last entered Veldrix."},
    {2, 19, nullptr},
};

void Rule(int col, int row, int length) {
  term::GotoXY(col, row);
  term::SendShimmer(RepeatChar('\xC4', length));
}

}  // namespace

void ShowHelp() {
  ClearContent();
  term::GotoXY(35, 4);
  term::SendTinted("Online Help");
  Rule(34, 5, 13);
  Rule(2, 7, 78);
  for (const HelpLine& line : kHelpLines) {
    if (line.text == nullptr) {
      Rule(line.col, line.row, 78);
      continue;
    }
    term::GotoXY(line.col, line.row);
    term::SendTinted(line.text);
  }
  term::GotoXY(36, 21);
  term::PausePrompt();
  DrawListScreen();
  DrawMenuBar();
}

}  // namespace browser
