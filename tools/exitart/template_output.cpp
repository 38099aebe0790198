#include "tools/exitart/template_output.h"

#include <vector>

#include "platform/clock.h"
#include "platform/dos_file.h"
#include "platform/termination.h"
#include "tools/exitart/progress.h"
#include "tools/exitart/template_fill.h"
#include "tools/frame/colour_writer.h"

namespace exitart {

namespace {

constexpr std::size_t kBlockBytes = 2048;

void Flush(platform::DosFile& output, TemplateFiller& filler) {
  if (filler.out.empty()) return;
  platform::CheckIo(platform::FileWrite(output, filler.out.data(), filler.out.size()), output.path);
  filler.out.clear();
}

}  // namespace

void GenerateOutput(const std::string& templatePath, const std::string& outputPath,
                    const Entries& entries) {
  platform::DosFile input;
  if (platform::FileOpen(input, templatePath, platform::OpenMode::Read) != 0) {
    WriteLineBreak();
    WriteTinted("File Not Found: ");
    WriteColoured(kLightRed, templatePath);
    platform::SleepMs(500);
    return;
  }
  // Written beside the output and renamed over it at the end: the door
  // shows GOODBYE.ANS as it finds it, so a kill or a full disk must leave
  // the old screen, not part of the new one.
  platform::FileReplacement output;
  if (platform::BeginReplacement(output, outputPath) != 0) {
    platform::FileRelease(input);
    WriteTinted("Error creating file!|");
    return;
  }
  std::int64_t size = 0;
  platform::CheckIo(platform::FileSize(input, size), input.path);
  TemplateFiller filler;
  std::vector<unsigned char> block(kBlockBytes);
  std::int64_t done = 0;
  for (;;) {
    std::size_t got = 0;
    platform::CheckIo(platform::FileRead(input, block.data(), block.size(), got), input.path);
    if (got == 0) break;
    std::size_t step = got < 10 ? 1 : got / 10;
    for (std::size_t i = 0; i < got; ++i) {
      if (i % step == 0) ShowPercent(ProgressPercent(done + static_cast<std::int64_t>(i), size), kLightGreen);
      FillByte(filler, block[i], entries);
    }
    done += static_cast<std::int64_t>(got);
    Flush(output.file, filler);
  }
  FillFinish(filler);
  Flush(output.file, filler);
  platform::CheckIo(platform::CommitReplacement(output), outputPath);
  platform::FileRelease(input);
  ShowPercent(100, kLightCyan);
}

}  // namespace exitart
