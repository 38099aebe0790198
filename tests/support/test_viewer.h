// A console viewer for tests: it remembers the screen rows it was last
// refreshed with and hands over, as local keys, the DOS key bytes written
// into its pipe (what a spy viewer's socket would carry).
#pragma once

#include <string>
#include <vector>

#include "platform/console_viewer.h"

namespace testsupport {

class TestViewer : public platform::ConsoleViewer {
 public:
  TestViewer();
  ~TestViewer() override;

  void Refresh() override;
  int KeyFd() const override { return readFd_; }
  void TakeKeys() override;

  // The sysop at this viewer types DOS key bytes (0 + scan code for
  // extended keys).
  void Type(const std::string& dosKeys);
  // ... once the viewer has been refreshed: the sysop answers the screen.
  void TypeAfterRefresh(const std::string& dosKeys) { answer_ = dosKeys; }
  // The viewer's end of the pipe goes away: it offers no more keys.
  void Hangup();

  int refreshes = 0;
  std::vector<std::string> rows;  // rows 1-25 as at the last refresh
  std::string shown;              // every row of every refresh, one after the other

 private:
  int readFd_ = -1, writeFd_ = -1;
  std::string answer_;
};

// A sysop who only watches the console (the local screen of a local
// session): the status line counts as seen, so the key wait redraws its
// clock every second, and no keys come from here. Attached while it lives.
class WatchingSysop : public platform::ConsoleViewer {
 public:
  WatchingSysop() { platform::AttachViewer(this); }
  ~WatchingSysop() override { platform::DetachViewer(this); }
  WatchingSysop(const WatchingSysop&) = delete;
  WatchingSysop& operator=(const WatchingSysop&) = delete;

  void Refresh() override {}
  int KeyFd() const override { return -1; }
  void TakeKeys() override {}
};

}  // namespace testsupport
