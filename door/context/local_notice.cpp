#include "door/context/local_notice.h"

#include "door/context/activity_log.h"

#include "platform/console.h"
#include "platform/console_presenter.h"
#include "platform/console_viewer.h"
#include "platform/cp437.h"
#include "platform/fossil_driver.h"
#include "platform/stderr_writer.h"

namespace session {

namespace {

struct NoticeState {
  bool ToStderr = false;
};

NoticeState state;

}  // namespace

void SetNoticeToStderr(bool enabled) { state.ToStderr = enabled; }
void ResetNotice() { state = NoticeState{}; }

void LocalNotice(const std::string& text) {
  platform::ConsoleWriteText(text);
  platform::ConsoleWriteText("\r\n");
  platform::RefreshViewers();
  if (state.ToStderr && !platform::PresenterActive())
    platform::WriteStderr(platform::Cp437ToUtf8(text) + "\n");
}

void HostNotice(const std::string& text) {
  if (state.ToStderr) return;
  // A home that cannot take the line (not writable, or the log disabled)
  // leaves standard error as the only trace.
  (void)WriteLog(text);
  if (!platform::StderrApartFromLine()) return;
  platform::WriteStderr("veldrix: " + platform::Cp437ToUtf8(text) + "\n");
}

}  // namespace session
