#include "door/browser/export_hooks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ExportHooksTest : public ::testing::Test {
 protected:
  void TearDown() override { browser::ResetExportHooks(); }
};

TEST_F(ExportHooksTest, UnsetHooksDoNothing) {
  store::BbsRecord entry;
  entry.AdId = 7;
  browser::CallDownloadList();
  EXPECT_EQ(browser::CallViewAd(entry), browser::AdScreen::kMessageRow);
  EXPECT_EQ(browser::CallUploadAd(entry), browser::AdScreen::kMessageRow);
  EXPECT_EQ(entry.AdId, 7u);
}

TEST_F(ExportHooksTest, SetHooksGetTheEntryAndResetUnsetsThem) {
  std::string calls;
  browser::ExportHooks hooks;
  hooks.DownloadList = [&] { calls += "download;"; };
  hooks.ViewAd = [&](const store::BbsRecord& e) {
    calls += "view " + e.Name.str() + ";";
    return browser::AdScreen::kWholeScreen;
  };
  hooks.UploadAd = [&](store::BbsRecord& e) {
    e.AdId = 0x1234;
    calls += "upload " + e.Name.str() + ";";
    return browser::AdScreen::kWholeScreen;
  };
  browser::SetExportHooks(hooks);
  store::BbsRecord entry;
  entry.Name = "Harbour Lights";
  browser::CallDownloadList();
  EXPECT_EQ(browser::CallViewAd(entry), browser::AdScreen::kWholeScreen);
  EXPECT_EQ(browser::CallUploadAd(entry), browser::AdScreen::kWholeScreen);
  EXPECT_EQ(entry.AdId, 0x1234u);
  EXPECT_EQ(calls, "download;view Harbour Lights;upload Harbour Lights;");

  browser::ResetExportHooks();
  browser::CallDownloadList();
  EXPECT_EQ(browser::CallUploadAd(entry), browser::AdScreen::kMessageRow);
  EXPECT_EQ(calls, "download;view Harbour Lights;upload Harbour Lights;");
}

}  // namespace
