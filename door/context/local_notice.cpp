#include "door/context/local_notice.h"

#include "door/context/activity_log.h"

#include "platform/console.h"
#include "platform/console_presenter.h"
#include "platform/console_viewer.h"
#include "platform/cp437.h"
#include "platform/fossil_driver.h"
#include "platform/stderr_writer.h"

namespace session {

NoticeState& TheNotice() {
  static NoticeState state;
  return state;
}

void SetNoticeToStderr(bool enabled) { TheNotice().ToStderr = enabled; }
void ResetNotice() { TheNotice() = NoticeState{}; }

void LocalNotice(const std::string& text) {
  platform::ConsoleWriteText(text);
  platform::ConsoleWriteText("\r\n");
  platform::RefreshViewers();
  if (TheNotice().ToStderr && !platform::PresenterActive())
    platform::WriteStderr(platform::Cp437ToUtf8(text) + "\n");
}

void HostNotice(const std::string& text) {
  if (TheNotice().ToStderr) return;
  // A home that cannot take the line (not writable, or the log disabled)
  // leaves standard error as the only trace.
  (void)WriteLog(text);
  if (!platform::StderrApartFromLine()) return;
  platform::WriteStderr("veldrix: " + platform::Cp437ToUtf8(text) + "\n");
}

}  // namespace session
