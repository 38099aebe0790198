// Lines for the sysop only, written before the caller's line is open
// (configuration failures, the drop-file search). They go to the local
// console; when no presenter shows that console in a local session, they go
// to standard error instead so the sysop still reads them. In a remote
// session standard error may be the caller's line, so nothing goes there.
#pragma once

#include <string>

namespace session {

struct NoticeState {
  bool operator==(const NoticeState&) const = default;
  bool ToStderr = false;
};

NoticeState& TheNotice();

void LocalNotice(const std::string& text);  // the text and CR LF
void SetNoticeToStderr(bool enabled);
void ResetNotice();  // notices go to the console only

// A start-up failure in a remote session, for the sysop: a line in
// VELDRIX.LOG when the home takes it (under inetd or socat standard error
// is the caller's line, so the log is the one trace left), and one line on
// standard error when that is not the caller's line (a different file,
// pipe or terminal than the line), since hosts usually keep a door's
// standard error. Nothing in a local session, where LocalNotice reaches
// the sysop.
void HostNotice(const std::string& text);

}  // namespace session
