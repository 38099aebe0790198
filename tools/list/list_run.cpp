#include "tools/list/list_run.h"

#include <CLI/CLI.hpp>
#include <sstream>

#include "door/records/day_number.h"
#include "platform/clock.h"
#include "platform/dos_file.h"
#include "platform/environment.h"
#include "platform/termination.h"
#include "tools/frame/tool_run.h"
#include "tools/list/board_csv.h"
#include "tools/list/board_json.h"
#include "tools/list/door_guard.h"
#include "tools/list/field_text.h"
#include "tools/list/html_page.h"
#include "tools/list/list_check.h"
#include "tools/list/list_merge.h"
#include "tools/list/list_write.h"
#include "tools/list/syncterm_list.h"

namespace listtool {

namespace {

constexpr std::size_t kImportLimit = 64u << 20;  // bytes of an import file

struct Options {
  std::string Home;
  std::string Format = "json", Output;
  std::string ImportFile;
  bool DryRun = false, Repair = false;
  std::string OutDir;
};

std::string Two(int v) { return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10); }

std::string NowIso() {
  platform::DateTime now = platform::Now();
  return std::to_string(now.year) + "-" + Two(now.month) + "-" + Two(now.day) + "T" + Two(now.hour) + ":" +
         Two(now.minute) + ":" + Two(now.second);
}

// "1 problem", "2 problems": the reports are read by sysops, not parsed.
std::string Counted(std::size_t n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string HomeOf(const Options& o) {
  if (o.Home.empty()) return platform::HomeDir();
  return o.Home.back() == '/' ? o.Home : o.Home + "/";
}

void Read(const std::string& home, bool withAds, ListSnapshot& snapshot) {
  platform::CheckIo(ReadSnapshot(home, withAds, snapshot), "veldrix-list");
}

int Export(const Options& o, const ListIo& io) {
  ListSnapshot snapshot;
  Read(HomeOf(o), o.Format == "json", snapshot);
  std::string document = o.Format == "csv"        ? ListCsv(snapshot)
                         : o.Format == "syncterm" ? SyncTermList(snapshot)
                                                  : ListJson(snapshot, NowIso());
  if (o.Format == "json")
    for (const ListBoard& b : snapshot.Boards)
      if (b.Record.AdId != 0 && !b.HasAd)
        io.Err("The ad of \"" + Printable(FieldUtf8(b.Record.Name.str())) + "\" is missing under DATA/; exported without it.\n");
  if (o.Output.empty()) {
    io.Out(document);
    return 0;
  }
  int rc = platform::ReplaceFile(o.Output, document);
  if (rc != 0) {
    io.Err("Cannot write " + o.Output + " (error " + std::to_string(rc) + ").\n");
    return 1;
  }
  return 0;
}

void ReportLines(const ListIo& io, const char* what, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) io.Out(std::string(what) + Printable(line) + "\n");
}

int Import(const Options& o, const ListIo& io) {
  std::string text;
  if (!platform::FileExists(o.ImportFile) || platform::ReadWholeFile(o.ImportFile, text, kImportLimit + 1) != 0) {
    io.Err("Cannot read " + o.ImportFile + ".\n");
    return 1;
  }
  if (text.size() > kImportLimit) {
    io.Err(o.ImportFile + " is larger than 64 MiB; refused.\n");
    return 1;
  }
  std::size_t first = text.find_first_not_of(" \t\r\n");
  IncomingList incoming = first != std::string::npos && text[first] == '{' ? ReadListJson(text) : ReadListCsv(text);
  if (!incoming.Error.empty()) {
    io.Err(o.ImportFile + ": " + incoming.Error + "; nothing imported.\n");
    return 1;
  }
  const std::string home = HomeOf(o);
  DoorGuard guard;
  if (!o.DryRun && !guard.Take(home)) {
    io.Err(std::string(kInUseMessage) + "\n");
    return kInUseExit;
  }
  ListSnapshot list;
  Read(home, false, list);
  MergePlan plan = PlanMerge(list, incoming, store::Today());
  if (!o.DryRun) {
    std::vector<std::uint32_t> oldAds;
    for (const ListBoard& b : list.Boards) oldAds.push_back(b.Record.AdId);
    WriteBoards(home, list.Blocks, plan.Boards, oldAds);
  }
  guard.Release();
  const MergeReport& r = plan.Report;
  if (o.DryRun) io.Out("Dry run: nothing is written.\n");
  ReportLines(io, "added:     ", r.Added);
  ReportLines(io, "updated:   ", r.Updated);
  ReportLines(io, "unchanged: ", r.Unchanged);
  ReportLines(io, "refused:   ", r.Refused);
  io.Out(std::to_string(r.Added.size()) + " added, " + std::to_string(r.Updated.size()) + " updated, " +
         std::to_string(r.Unchanged.size()) + " unchanged, " + std::to_string(r.Refused.size()) + " refused.\n");
  return r.Refused.empty() ? 0 : 1;
}

int Check(const Options& o, const ListIo& io) {
  const std::string home = HomeOf(o);
  DoorGuard guard;
  if (o.Repair && !guard.Take(home)) {
    io.Err(std::string(kInUseMessage) + "\n");
    return kInUseExit;
  }
  ListSnapshot list;
  Read(home, false, list);
  std::vector<std::string> problems = CheckList(home, list);
  ReportLines(io, "problem: ", problems);
  if (problems.empty()) {
    io.Out("The list is sound.\n");
    return 0;
  }
  if (!o.Repair) {
    io.Out(Counted(problems.size(), "problem", "problems") + "; check --repair mends what can be mended.\n");
    return 1;
  }
  ReportLines(io, "mended:  ", RepairList(home, list));
  Read(home, false, list);
  problems = CheckList(home, list);
  guard.Release();
  ReportLines(io, "left:    ", problems);
  io.Out(problems.empty() ? "The list is sound now.\n"
                          : Counted(problems.size(), "problem is", "problems are") + " left; they need the sysop.\n");
  return problems.empty() ? 0 : 1;
}

int Html(const Options& o, const ListIo& io) {
  const std::string home = HomeOf(o);
  ListSnapshot list;
  Read(home, false, list);
  auto progress = [&](int done, int total) {
    if (io.Terminal && total > 0) io.Err("\rRendering ads: " + std::to_string(done) + " of " + std::to_string(total) + (done == total ? "\n" : ""));
  };
  PageReport report = WritePage(home, list, o.OutDir, store::Today(), progress);
  for (const std::string& problem : report.Problems) io.Err(problem + "\n");
  io.Out("Wrote " + o.OutDir + "/index.html: " + Counted(list.Boards.size(), "board", "boards") + ", " +
         Counted(static_cast<std::size_t>(report.Pictures), "ad picture", "ad pictures") + ".\n");
  return report.Problems.empty() ? 0 : 1;
}

}  // namespace

int RunList(const std::vector<std::string>& args, const ListIo& io) {
  Options o;
  CLI::App app{"veldrix-list: export, import, check and publish the Veldrix BBS list", "veldrix-list"};
  app.require_subcommand(1, 1);
  app.fallthrough();
  // A mistyped home would otherwise read as an empty list, or take an
  // import somewhere no door looks.
  app.add_option("--home", o.Home, "The door's home directory (default: the directory of this program)")
      ->check(CLI::ExistingDirectory);
  CLI::App* exportCmd = app.add_subcommand("export", "Write the list as JSON, CSV or a SyncTERM dialing directory");
  exportCmd->add_option("--format", o.Format, "json (default), csv or syncterm")
      ->check(CLI::IsMember({"json", "csv", "syncterm"}));
  exportCmd->add_option("--output,-o", o.Output, "The file to write (default: standard output)");
  CLI::App* importCmd = app.add_subcommand("import", "Merge a JSON or CSV export into the list");
  importCmd->add_option("FILE", o.ImportFile, "The export to merge")->required();
  importCmd->add_flag("--dry-run", o.DryRun, "Report what would change; write nothing");
  CLI::App* checkCmd = app.add_subcommand("check", "Check the list files; exit 1 when they are not sound");
  checkCmd->add_flag("--repair", o.Repair, "Mend what can be mended without guessing");
  CLI::App* htmlCmd = app.add_subcommand("html", "Write the list as a web page with its ads as pictures");
  htmlCmd->add_option("OUTDIR", o.OutDir, "The directory for index.html and ads/")->required();

  std::vector<std::string> reversed(args.rbegin(), args.rend() - (args.empty() ? 0 : 1));
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    std::ostringstream out, err;
    int code = app.exit(e, out, err);
    io.Out(out.str());
    io.Err(err.str());
    return code == 0 ? 0 : 2;
  }
  if (*exportCmd) return Export(o, io);
  if (*importCmd) return Import(o, io);
  if (*checkCmd) return Check(o, io);
  return Html(o, io);
}

int RunListTool(const std::vector<std::string>& args, const ListIo& io) {
  return exitart::RunToolBody([&] { return RunList(args, io); });
}

}  // namespace listtool
