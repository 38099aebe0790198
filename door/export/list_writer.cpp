#include "door/export/list_writer.h"

#include <algorithm>

#include "door/context/activity_log.h"
#include "door/context/config.h"
#include "door/export/export_state.h"
#include "door/records/list_files.h"
#include "door/store/list_store.h"
#include "door/term/output.h"
#include "platform/environment.h"
#include "platform/termination.h"

namespace exporting {

namespace {

constexpr char kMark[] = "\xFE";

}  // namespace

ListWriter::ListWriter(const std::string& name) {
  const std::string path = platform::HomeDir() + name;
  if (platform::FileCreate(file_, path) != 0) {
    term::SetFore(28);
    term::SendText("Fail ");
    session::WriteLog("Error creating " + path);
  }
}

ListWriter::~ListWriter() {
  if (file_.IsOpen()) platform::FileRelease(file_);
}

void ListWriter::StartProgress(int total) {
  total_ = total;
  term::SetFore(session::TheConfig().ColourPunct);
}

void ListWriter::Progress(int i) {
  if (total_ < 5 || i % (total_ / 5) == 0) term::SendText(kMark);
}

void ListWriter::Finish() {
  int rc = platform::FileWrite(file_, bytes.data(), bytes.size());
  int closed = platform::FileClose(file_);
  if (rc == 0) rc = closed;
  platform::CheckIo(rc, "WriteList " + file_.path);
  for (int i = total_; i < 5; ++i) term::SendText(kMark);
}

std::string PhoneText(const store::BbsRecord& entry) {
  std::string phone = entry.Phone.str();
  if (TheExport().ShortPhone && phone.size() > 8) phone = phone.substr(phone.size() - 8);
  return phone;
}

store::CommentBlock CommentOf(const std::string& datBytes, const store::BbsRecord& entry) {
  const std::size_t end = static_cast<std::size_t>(entry.CommentNo) * store::kCommentBytes;
  if (entry.CommentNo == 0 || end > datBytes.size()) return store::CommentBlock{};
  return store::DecodeComment(reinterpret_cast<const std::uint8_t*>(datBytes.data()) + end -
                              store::kCommentBytes);
}

std::string ReadCommentFile(const char* where) {
  // Only as far as the last block an entry names: the rest is never used,
  // and a huge file must not exhaust memory.
  int last = 0;
  const store::BbsList& list = store::TheList();
  for (int i = 1; i <= list.Count; ++i) last = std::max(last, static_cast<int>(list.Entries[i]->CommentNo));
  std::string bytes;
  platform::CheckIo(platform::ReadWholeFile(store::DatPath(), bytes,
                                            static_cast<std::size_t>(last) * store::kCommentBytes),
                    where);
  return bytes;
}

std::string Pad(const std::string& text, std::size_t width) {
  std::string out = text.substr(0, width);
  out.resize(width, ' ');
  return out;
}

}  // namespace exporting
