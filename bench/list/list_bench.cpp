// veldrix-list's commands in process, on lists built for them:
//   veldrix-list-bench export RUNS       the JSON export of 500 boards with
//                                        five comment lines each
//   veldrix-list-bench import RUNS       an import of 500 boards, each a
//                                        newer version of one of the list's
//                                        500 with a new comment (the most
//                                        writing a merge can do)
//   veldrix-list-bench html ADS RUNS     the web page of 500 boards, ADS of
//                                        them with distinct ads of a full
//                                        80x24 screen
// Each run starts from the same files; the median, lowest and highest
// times go to standard output.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "door/records/bbs_record.h"
#include "door/records/hex_id.h"
#include "door/records/list_files.h"
#include "platform/crc32.h"
#include "tools/list/field_text.h"
#include "tools/list/list_run.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kBoards = 500;
constexpr std::int32_t kDay = 2460000;

std::string Name(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "Bench Board %03d", i);
  return name;
}

// A full screen of ANSI art, different for each i.
std::string Ad(int i) {
  std::string ad = "\x1B[2J";
  for (int row = 0; row < 24; ++row) {
    ad += "\x1B[" + std::to_string(30 + (row + i) % 8) + ";4" + std::to_string((row * 3 + i) % 8) + "m";
    for (int col = 0; col < 79; ++col) ad += static_cast<char>(0xB0 + (row + col + i) % 4);
    ad += "\r\n";
  }
  return ad + "\x1B[0m" + Name(i);
}

// The list of 500 boards in `home`, the first `ads` with an ad each.
void MakeList(const std::string& home, int ads) {
  fs::remove_all(home);
  fs::create_directories(home + "DATA");
  std::vector<store::BbsRecord> records(kBoards);
  std::vector<store::CommentBlock> blocks(kBoards);
  std::vector<const store::BbsRecord*> pointers;
  for (int i = 0; i < kBoards; ++i) {
    store::BbsRecord& r = records[static_cast<std::size_t>(i)];
    r.Name = Name(i);
    r.SysOp = "Sysop " + std::to_string(i);
    r.Phone = "555-" + std::to_string(1000 + i);
    r.Location = "Leeds, UK";
    r.Software = "Synchronet";
    r.Hours = "24 Hours";
    r.Networks = "FidoNet, VeldNet";
    r.MinBaud = 1;
    r.MaxBaud = 8;
    r.Verified = r.Created = kDay - 30;
    r.AddedBy = "Some Caller";
    r.CommentNo = static_cast<std::uint16_t>(i + 1);
    for (auto& line : blocks[static_cast<std::size_t>(i)].Lines)
      line = "A comment line of the board " + Name(i) + ", as long as callers write them.";
    if (i < ads) {
      std::string ad = Ad(i);
      r.AdId = platform::Crc32(ad);
      std::FILE* f = std::fopen(store::AdFileName(home, r.AdId).c_str(), "wb");
      std::fwrite(ad.data(), 1, ad.size(), f);
      std::fclose(f);
    }
    pointers.push_back(&r);
  }
  store::WriteIdxFile(home + "VELDRIX.IDX", pointers);
  store::WriteDatBlocks(home + "VELDRIX.DAT", 1, blocks);
}

int Run(const std::vector<std::string>& args, std::string& out) {
  listtool::ListIo io;
  io.Out = [&](const std::string& text) { out += text; };
  io.Err = [](const std::string& text) { std::fputs(text.c_str(), stderr); };
  return listtool::RunListTool(args, io);
}

void Report(const char* what, std::vector<double> times) {
  std::sort(times.begin(), times.end());
  std::printf("%-44s median %8.2f ms  (%.2f-%.2f, %zu runs)\n", what, times[times.size() / 2], times.front(),
              times.back(), times.size());
}

template <typename Body>
std::vector<double> Times(int runs, const std::function<void()>& prepare, Body body) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    prepare();
    auto start = Clock::now();
    body();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return times;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s export|import RUNS | html ADS RUNS\n", argv[0]);
    return 2;
  }
  const std::string what = argv[1];
  const char* tmp = std::getenv("TMPDIR");
  const std::string base = std::string(tmp ? tmp : "/tmp") + "/veldrix-list-bench-" + std::to_string(::getpid()) + "/";
  const std::string home = base + "home/";
  int code = 0;
  if (what == "export") {
    MakeList(home, 0);
    std::string out;
    Report("export of 500 boards as JSON",
           Times(std::atoi(argv[2]), [&] { out.clear(); },
                 [&] { code |= Run({"veldrix-list", "export", "--home", home}, out); }));
  } else if (what == "import") {
    MakeList(home, 0);
    std::string json;
    Run({"veldrix-list", "export", "--home", home}, json);
    // Every board a day newer, with a comment of its own.
    for (std::size_t p; (p = json.find("\"verified\": \"2023-01-25\"")) != std::string::npos;)
      json.replace(p, 24, "\"verified\": \"2023-02-24\"");
    for (std::size_t p; (p = json.find("as long as callers write them.")) != std::string::npos;)
      json.replace(p, 30, "and now a little longer, edited");
    std::FILE* f = std::fopen((base + "in.json").c_str(), "wb");
    std::fwrite(json.data(), 1, json.size(), f);
    std::fclose(f);
    std::string out;
    Report("import merging 500 boards into 500",
           Times(std::atoi(argv[2]), [&] { MakeList(home, 0); out.clear(); },
                 [&] { code |= Run({"veldrix-list", "import", base + "in.json", "--home", home}, out); }));
    if (out.find("0 added, 500 updated, 0 unchanged, 0 refused.") == std::string::npos) {
      std::fprintf(stderr, "the import did not update all 500 boards:\n%s", out.substr(out.size() - 200).c_str());
      code = 1;
    }
  } else if (what == "html" && argc >= 4) {
    int ads = std::atoi(argv[2]);
    MakeList(home, ads);
    std::string out;
    std::string label = "web page of 500 boards with " + std::to_string(ads) + " ads";
    Report(label.c_str(), Times(std::atoi(argv[3]), [&] { fs::remove_all(base + "web"); out.clear(); },
                                [&] { code |= Run({"veldrix-list", "html", base + "web", "--home", home}, out); }));
  } else {
    std::fprintf(stderr, "unknown benchmark %s\n", what.c_str());
    code = 2;
  }
  fs::remove_all(base);
  return code;
}
