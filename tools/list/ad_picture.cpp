#include "tools/list/ad_picture.h"

#include <ansilove.h>

#include "platform/dos_file.h"

namespace listtool {

bool RenderAdPng(const std::string& path, std::string& png, std::string& why) {
  ansilove_ctx ctx;
  ansilove_options options;
  if (ansilove_init(&ctx, &options) != 0) {
    why = "libansilove could not start";
    return false;
  }
  options.columns = 80;
  options.font = ANSILOVE_FONT_CP437;
  options.bits = 8;
  std::string resolved = platform::ResolvePath(path);
  bool ok = ansilove_loadfile(&ctx, resolved.data()) == 0 && ansilove_ansi(&ctx, &options) == 0;
  if (ok && ctx.png.buffer != nullptr && ctx.png.length > 0) {
    png.assign(reinterpret_cast<const char*>(ctx.png.buffer), static_cast<std::size_t>(ctx.png.length));
  } else {
    const char* error = ansilove_error(&ctx);
    why = error != nullptr ? error : "not rendered";
    ok = false;
  }
  ansilove_clean(&ctx);
  return ok;
}

}  // namespace listtool
