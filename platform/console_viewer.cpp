#include "platform/console_viewer.h"

#include <algorithm>

namespace platform {

namespace {

struct ViewerList {
  std::vector<ConsoleViewer*> viewers;
};

ViewerList viewerList;

}  // namespace

void AttachViewer(ConsoleViewer* viewer) {
  if (viewer == nullptr || ViewerAttached(viewer)) return;
  viewerList.viewers.push_back(viewer);
}

void DetachViewer(ConsoleViewer* viewer) {
  std::vector<ConsoleViewer*>& list = viewerList.viewers;
  list.erase(std::remove(list.begin(), list.end(), viewer), list.end());
}

bool ViewerAttached(const ConsoleViewer* viewer) {
  const std::vector<ConsoleViewer*>& list = viewerList.viewers;
  return std::find(list.begin(), list.end(), viewer) != list.end();
}

void RefreshViewers() {
  // A viewer may detach itself while refreshing (its peer went away).
  std::vector<ConsoleViewer*> list = viewerList.viewers;
  for (ConsoleViewer* viewer : list)
    if (ViewerAttached(viewer)) viewer->Refresh();
}

void TakeViewerKeys() {
  std::vector<ConsoleViewer*> list = viewerList.viewers;
  for (ConsoleViewer* viewer : list)
    if (ViewerAttached(viewer)) viewer->TakeKeys();
}

bool ConsoleWatched() {
  for (const ConsoleViewer* viewer : viewerList.viewers)
    if (viewer->ShowsConsole()) return true;
  return false;
}

std::vector<int> ViewerKeyFds() {
  std::vector<int> fds;
  for (const ConsoleViewer* viewer : viewerList.viewers)
    if (viewer->KeyFd() >= 0) fds.push_back(viewer->KeyFd());
  return fds;
}

ShellOutcome RunShellAtViewer() {
  std::vector<ConsoleViewer*> list = viewerList.viewers;
  for (ConsoleViewer* viewer : list) {
    if (!ViewerAttached(viewer)) continue;
    ShellOutcome outcome = viewer->RunShell();
    if (outcome != ShellOutcome::NoTerminal) return outcome;
  }
  return ShellOutcome::NoTerminal;
}

}  // namespace platform
