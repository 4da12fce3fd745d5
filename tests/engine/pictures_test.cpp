// PNG files through libpng, and the saved paintings: names, newest first, foreign and damaged
// files skipped with a warning, deletion kept inside the paintings folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/device/ApplicationControl.h"
#include "engine/device/ClockControl.h"
#include "engine/device/DateTime.h"
#include "engine/events/EventLog.h"
#include "engine/pictures/CanvasCapture.h"
#include "engine/pictures/PictureCache.h"
#include "engine/pictures/PngFiles.h"
#include "platform/Paintings.h"

namespace pd::engine {
namespace {

namespace fs = std::filesystem;

// Every channel follows its own formula, so a picture that comes back with its axes swapped, its
// channels reordered or its alpha lost no longer compares equal. The casts keep the low eight
// bits: at x = 37 red is 259, stored as 3.
std::shared_ptr<const Picture> Gradient(int width, int height) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      p[0] = static_cast<std::uint8_t>(x * 7);
      p[1] = static_cast<std::uint8_t>(y * 13);
      p[2] = static_cast<std::uint8_t>(x + y);
      p[3] = static_cast<std::uint8_t>(255 - x);
    }
  return MakePicture(width, height, std::move(rgba));
}

// The tests write straight into folder_ without creating it, so it must exist once SetUp has named
// it as the data folder. The process id in its name keeps test processes that run at the same time
// apart.
class PicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("pindrelle-pictures-" + std::to_string(::getpid()));
    // Files left by an earlier process with the same id would show up in List and change the
    // numbering of file names.
    fs::remove_all(folder_);
    SetDataFolder(folder_);
    SetClockOverride(ParseLocalDateTime("2026-03-04T05:06:07"));
    EventLog::SetEnabled(true);
    EventLog::Drain();
  }
  void TearDown() override {
    EventLog::SetEnabled(false);
    // A capture may hold references to a test's local variables, which are gone by now, so it must
    // not outlive the test.
    SetCanvasCapture(nullptr);
    ClearClockOverride();
    ClearPictureCache();
    SetDataFolder({});
    fs::remove_all(folder_);
  }
  // Draining empties the log, so a call returns the warnings since the previous drain and also
  // discards the other events queued in between.
  std::vector<std::string> Warnings() {
    std::vector<std::string> out;
    for (const auto& e : EventLog::Drain())
      if (e.value("kind", "") == "log" && e.value("level", "") == "warning") out.push_back(e.value("text", ""));
    return out;
  }
  // The lambda ignores the size it is asked for and hands back a picture of the given one.
  void CaptureCanvasOf(int width, int height) {
    SetCanvasCapture([width, height](int, int) { return Gradient(width, height); });
  }
  fs::path folder_;
};

TEST_F(PicturesTest, APngWrittenReadsBackPixelForPixel) {
  const auto picture = Gradient(37, 21);
  std::string error;
  ASSERT_TRUE(SavePngFile(folder_ / "g.png", *picture, error)) << error;
  const auto back = LoadPngFile(folder_ / "g.png", error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width, 37);
  EXPECT_EQ(back->height, 21);
  EXPECT_EQ(back->rgba, picture->rgba);
  EXPECT_NE(back->id, picture->id);
}

TEST_F(PicturesTest, MissingForeignAndDamagedFilesFailNamingTheFile) {
  const auto picture = Gradient(64, 64);
  std::string error;
  ASSERT_TRUE(SavePngFile(folder_ / "whole.png", *picture, error)) << error;
  const auto size = fs::file_size(folder_ / "whole.png");
  fs::copy_file(folder_ / "whole.png", folder_ / "cut.png");
  // Half the file still starts with the PNG signature, so loading gets past the check that rejects
  // notes.png and fails later, in the data.
  fs::resize_file(folder_ / "cut.png", size / 2);
  std::ofstream(folder_ / "notes.png") << "not a picture at all";
  struct Case {
    const char* file;
    const char* says;
  };
  for (const Case& c : {Case{"absent.png", "cannot read"}, Case{"notes.png", "is not a PNG"}, Case{"cut.png", "is damaged"}}) {
    SCOPED_TRACE(c.file);
    error.clear();
    EXPECT_EQ(LoadPngFile(folder_ / c.file, error), nullptr);
    EXPECT_NE(error.find(c.file), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  EXPECT_FALSE(SavePngFile(folder_ / "no-such-folder" / "x.png", *picture, error));
  EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
}

// A factor of 2 folds the 2 by 2 picture into one pixel. Red is (0 + 100 + 50 + 10) / 4 = 40,
// green (0 + 200 + 50 + 30) / 4 = 70 and blue (0 + 40 + 50 + 70) / 4 = 40.
TEST_F(PicturesTest, AThumbnailIsTheAverageOfEachBlock) {
  std::vector<std::uint8_t> rgba = {0, 0, 0, 255, 100, 200, 40, 255, 50, 50, 50, 255, 10, 30, 70, 255};
  const auto shrunk = Shrunk(*MakePicture(2, 2, rgba), 2);
  ASSERT_EQ(shrunk->width, 1);
  EXPECT_EQ(shrunk->rgba, (std::vector<std::uint8_t>{40, 70, 40, 255}));
}

TEST_F(PicturesTest, APaintingIsSavedByLevelAndDateAtItsFullSize) {
  int askedWidth = 0, askedHeight = 0;
  SetCanvasCapture([&](int w, int h) {
    askedWidth = w;
    askedHeight = h;
    return Gradient(w, h);
  });
  const PaintingFile first = Paintings::SaveCanvas("Level8");
  const PaintingFile second = Paintings::SaveCanvas("Level8");  // the same second: a second file
  EXPECT_EQ(askedWidth, 1920);
  EXPECT_EQ(askedHeight, 1080);
  // The name joins level, date and time, with dashes in place of the colons that savedAt keeps; a
  // name already taken gets _2 before the extension.
  EXPECT_EQ(fs::path(first.path).filename(), "Level8_2026-03-04_05-06-07.png");
  EXPECT_EQ(fs::path(second.path).filename(), "Level8_2026-03-04_05-06-07_2.png");
  EXPECT_EQ(first.savedAt, "2026-03-04 05:06:07");
  std::string error;
  const auto back = LoadPngFile(first.path, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width, 1920);
  EXPECT_EQ(back->height, 1080);
}

TEST_F(PicturesTest, SavingWithoutAWayToDrawOrWithAFailedDrawingSaysSo) {
  // SetUp installs no capture, so this save has nothing to draw with; the next one has a capture
  // that returns a null picture. Both must throw and leave no file for List to find.
  EXPECT_THROW(Paintings::SaveCanvas("Level1"), std::runtime_error);
  SetCanvasCapture([](int, int) { return std::shared_ptr<const Picture>(); });
  EXPECT_THROW(Paintings::SaveCanvas("Level1"), std::runtime_error);
  EXPECT_TRUE(Paintings::List().empty());
}

TEST_F(PicturesTest, TheListIsNewestFirstAndSkipsWhatIsNotAPaintingWithAWarning) {
  CaptureCanvasOf(1920, 1080);
  // The three saves run middle, newest, oldest, so neither the order of saving nor that of the
  // names (Level1, Level12, Level3) gives the expected list.
  Paintings::SaveCanvas("Level3");
  SetClockOverride(ParseLocalDateTime("2026-03-05T09:00:00"));
  Paintings::SaveCanvas("Level12");
  SetClockOverride(ParseLocalDateTime("2026-03-01T23:59:59"));
  Paintings::SaveCanvas("Level1");
  const fs::path paintings = folder_ / "paintings";
  std::ofstream(paintings / "holiday.jpg") << "someone else's";
  // The files planted from here on carry a later date than the real paintings, so one wrongly
  // accepted would head the list. They fail in different ways: broken data, a size of 40 by 30, a
  // folder in place of a file, and pixels cut short.
  std::ofstream(paintings / "Level4_2026-03-09_10-00-00.png") << "\x89PNG but broken";
  std::string error;
  ASSERT_TRUE(SavePngFile(paintings / "Level5_2026-03-09_10-00-00.png", *Gradient(40, 30), error));
  fs::create_directory(paintings / "Level6_2026-03-09_10-00-00.png");
  fs::copy_file(paintings / "Level3_2026-03-04_05-06-07.png", paintings / "Level7_2026-03-09_10-00-00.png");
  fs::resize_file(paintings / "Level7_2026-03-09_10-00-00.png",
                  fs::file_size(paintings / "Level7_2026-03-09_10-00-00.png") / 2);  // a valid header, pixels cut short
  // Throws away what was logged so far, so the count below belongs to List alone.
  Warnings();

  std::vector<std::string> order;
  for (const PaintingFile& p : Paintings::List()) order.push_back(p.level + " " + p.savedAt);
  EXPECT_EQ(order, (std::vector<std::string>{"Level12 2026-03-05 09:00:00", "Level3 2026-03-04 05:06:07",
                                             "Level1 2026-03-01 23:59:59"}));
  const std::vector<std::string> warnings = Warnings();
  ASSERT_EQ(warnings.size(), 5u);
  for (const char* skipped : {"holiday.jpg", "Level4_", "Level5_", "Level6_", "Level7_"}) {
    bool named = false;
    for (const std::string& w : warnings) named = named || w.find(skipped) != std::string::npos;
    EXPECT_TRUE(named) << skipped;
  }
}

TEST_F(PicturesTest, DeletingRemovesOnlyPaintingsOfTheFolder) {
  CaptureCanvasOf(1920, 1080);
  const PaintingFile saved = Paintings::SaveCanvas("Level2");
  // This file exists but lies outside the paintings folder, while gone.png would lie inside and
  // does not exist. Each refusal returns false and logs one warning, hence the two counted below.
  std::ofstream(folder_ / "prefs-lookalike.png") << "x";
  EXPECT_FALSE(Paintings::Delete((folder_ / "prefs-lookalike.png").string()));
  EXPECT_TRUE(fs::exists(folder_ / "prefs-lookalike.png"));
  EXPECT_FALSE(Paintings::Delete((folder_ / "paintings" / "gone.png").string()));
  EXPECT_EQ(Warnings().size(), 2u);
  EXPECT_TRUE(Paintings::Delete(saved.path));
  EXPECT_FALSE(fs::exists(saved.path));
  EXPECT_TRUE(Paintings::List().empty());
}

}  // namespace
}  // namespace pd::engine
