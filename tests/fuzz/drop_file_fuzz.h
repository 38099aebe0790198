// The drop-file readers on a file of any bytes: the file is split into
// lines as the door reads it, then handed to one reader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "door/context/drop_file.h"
#include "platform/dos_file.h"
#include "tests/fuzz/fuzz_home.h"

namespace fuzz {

template <typename Reader>
int ReadDropFile(const std::uint8_t* data, std::size_t size, Reader reader) {
  FuzzHome home;
  home.Write("DROP.TXT", Bytes(data, size));
  std::vector<std::string> lines;
  if (platform::ReadTextLines(home / "DROP.TXT", lines, 200) != 0) __builtin_trap();
  session::DoorSession caller;
  reader(lines, caller);
  return 0;
}

}  // namespace fuzz
