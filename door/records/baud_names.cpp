#include "door/records/baud_names.h"

namespace store {

std::string BaudName(int index) {
  static const char* const kNames[kBaudCount] = {"2400", "9600", "14.4", "16.8", "19.2", "21.6",
                                                 "26.4", "28.8", "31.2", "33.6", "38.4"};
  if (index < 1 || index > kBaudCount) return "";
  return kNames[index - 1];
}

}  // namespace store
