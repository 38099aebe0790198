// The frame every download-format writer shares: the file is created
// first (a failure shows "Fail " in the formats box and is logged), the
// progress marks go to the cursor in the box's status column, and the
// bytes are written in one go when the last entry is done.
#pragma once

#include <cstdint>
#include <string>

#include "door/records/bbs_record.h"
#include "platform/dos_file.h"

namespace exporting {

class ListWriter {
 public:
  // Creates HomeDir + name; on failure shows "Fail " in blinking light red
  // and logs "Error creating " + path.
  explicit ListWriter(const std::string& name);
  ~ListWriter();
  ListWriter(const ListWriter&) = delete;
  ListWriter& operator=(const ListWriter&) = delete;

  bool Created() const { return file_.IsOpen(); }
  // The marks of a writer that counts `total` entries start in ColourPunct.
  void StartProgress(int total);
  // Before entry i (1-based): a mark when the count is below 5 or i is a
  // multiple of a fifth of it.
  void Progress(int i);
  // Writes the bytes, closes the file and tops a short count up to five
  // marks. A write error ends the door as a run-time fault.
  void Finish();

  std::string bytes;

 private:
  platform::DosFile file_;
  int total_ = 0;
};

// The phone as the dialing directories write it: with the short-phone
// switch on, only its last eight characters.
std::string PhoneText(const store::BbsRecord& entry);

// The entry's comment block from the whole of VELDRIX.DAT; an entry
// without a block has empty lines. The list's working comment, which
// belongs to the viewer and the editor, is left alone.
store::CommentBlock CommentOf(const std::string& datBytes, const store::BbsRecord& entry);
// VELDRIX.DAT whole; a file that cannot be read ends the door.
std::string ReadCommentFile(const char* where);

// The text cut to the width or filled with spaces on the right.
std::string Pad(const std::string& text, std::size_t width);

}  // namespace exporting
