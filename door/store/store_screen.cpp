#include "door/store/store_screen.h"

#include "platform/console.h"

namespace store {

void StoreClearScreen() { platform::ConsoleClrScr(); }

void StoreMessage(const std::string& text) { platform::ConsoleWriteText(text); }

void StoreTitleLine() {}

}  // namespace store
