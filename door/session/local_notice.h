// Lines for the sysop only, written before the caller's line is open
// (configuration failures, the drop-file search). They go to the local
// console; when no presenter shows that console in a local session, they go
// to standard error instead so the sysop still reads them. In a remote
// session standard error may be the caller's line, so nothing goes there.
#pragma once

#include <string>

namespace session {

void LocalNotice(const std::string& text);  // the text and CR LF
void SetNoticeToStderr(bool enabled);
void ResetNotice();  // notices go to the console only

}  // namespace session
