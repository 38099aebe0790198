#include "tests/browser/browser_fixture.h"

#include <cctype>
#include <fstream>

#include "door/browser/browse_list.h"
#include "door/term/input.h"
#include "tests/support/test_viewer.h"

namespace browsertest {

std::string Visible(const std::string& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      i += 2;
      while (i < bytes.size() && !std::isalpha(static_cast<unsigned char>(bytes[i]))) ++i;
      continue;
    }
    out.push_back(bytes[i]);
  }
  return out;
}

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

namespace {

testsupport::FakeLine* gLine = nullptr;
int gIdleRedraws = 0;

// The status-line redraw runs in the pass that reads a key, so the first
// redraw that finds no key left may belong to the last key; the caller
// hangs up at the second, in the wait for a key that never comes (a sysop
// watches, so the wait redraws the status line every second).
void HangUpWhenIdle() {
  if (gLine == nullptr) return;
  if (gLine->InputPending()) {
    gIdleRedraws = 0;
  } else if (++gIdleRedraws >= 2) {
    gLine->DropCarrier();
  }
}

const int kItemColumn[] = {0, 3, 17, 31, 40, 50, 60, 73};

}  // namespace

int BrowserTest::Run(const std::string& keys, const std::function<void()>& fn) {
  line.Type(keys);
  gLine = &line;
  gIdleRedraws = 0;
  session::WritableConfig().StatusLine = 1;
  session::WritableConfig().InactivityTimeout = 600;  // a safety net only
  term::SetStatusLineRedraw(HangUpWhenIdle);
  testsupport::WatchingSysop sysop;
  int code = testsupport::ExitCodeOf(fn);
  term::SetStatusLineRedraw(nullptr);
  gLine = nullptr;
  return code;
}

int BrowserTest::Browse(const std::string& keys) {
  return Run(keys, [] { browser::BrowseList(); });
}

int BrowserTest::MarkedLine() {
  for (int row = 5; row <= 20; ++row) {
    if (Cell(2, row).back == kHighlightBack) return std::stoi(Screen().Row(row).substr(1, 3));
  }
  return 0;
}

bool BrowserTest::ItemMarked(int item) { return Cell(kItemColumn[item] + 1, 22).back == kHighlightBack; }

bool BrowserTest::ItemDimmed(int item) { return Cell(kItemColumn[item] + 1, 22).fore == kDim; }

void BrowserTest::WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream(home + name, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace browsertest
