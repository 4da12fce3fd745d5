// PNG files through libpng, and the saved paintings: names, newest first, foreign and damaged
// files skipped with a warning, deletion kept inside the paintings folder.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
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
#include "engine/pictures/ShrinkingPngReader.h"
#include "platform/Paintings.h"

namespace pd::engine {
namespace {

namespace fs = std::filesystem;

// Builds a picture whose bytes depend only on position and size, so a test can call it again to
// get the expected pixels. The channels wrap at 256: red is 252 at x = 36 and 3 at x = 37, while
// alpha falls from 255 to 0 and starts over at x = 256.
std::shared_ptr<const Picture> Gradient(int width, int height) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Four bytes per pixel, rows stored one after another: in a picture 37 wide, x = 2 and y = 1
      // start at byte (37 + 2) * 4 = 156.
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      p[0] = static_cast<std::uint8_t>(x * 7);
      p[1] = static_cast<std::uint8_t>(y * 13);
      p[2] = static_cast<std::uint8_t>(x + y);
      p[3] = static_cast<std::uint8_t>(255 - x);
    }
  return MakePicture(width, height, std::move(rgba));
}

// Gives each test an empty data folder, a clock standing still and an event log holding nothing
// from before. The data folder, clock, canvas capture and picture cache are reached through free
// functions, so whatever a test sets there would reach the next one unless TearDown puts it back.
class PicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders. An
    // earlier run may have had the same id, hence the removal before use.
    folder_ = fs::temp_directory_path() / ("pindrelle-pictures-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    SetDataFolder(folder_);
    // File names and order in the list come from this clock. Standing still, it makes names
    // predictable and lets two saves fall in the same second.
    SetClockOverride(ParseLocalDateTime("2026-03-04T05:06:07"));
    EventLog::SetEnabled(true);
    EventLog::Drain();
  }
  void TearDown() override {
    EventLog::SetEnabled(false);
    // A capture may hold references to locals of the test body, which are gone by now, so it must
    // not stay set.
    SetCanvasCapture(nullptr);
    ClearClockOverride();
    ClearPictureCache();
    SetDataFolder({});
    fs::remove_all(folder_);
  }
  // Draining empties the log, so each call gives only the warnings since the last one and drops
  // the other events with them. Tests also call it just to discard what their preparation logged.
  std::vector<std::string> Warnings() {
    std::vector<std::string> out;
    for (const auto& e : EventLog::Drain())
      if (e.value("kind", "") == "log" && e.value("level", "") == "warning") out.push_back(e.value("text", ""));
    return out;
  }
  // Ignores the size asked for and always delivers the given one.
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
  // The id belongs to the picture object, not to its pixels: equal content loaded again gets
  // another id.
  EXPECT_NE(back->id, picture->id);
}

TEST_F(PicturesTest, MissingForeignAndDamagedFilesFailNamingTheFile) {
  const auto picture = Gradient(64, 64);
  std::string error;
  ASSERT_TRUE(SavePngFile(folder_ / "whole.png", *picture, error)) << error;
  const auto size = fs::file_size(folder_ / "whole.png");
  // Half the file still holds the signature and header, so loading gets as far as the pixels and
  // must say damaged, not that it is no PNG.
  fs::copy_file(folder_ / "whole.png", folder_ / "cut.png");
  fs::resize_file(folder_ / "cut.png", size / 2);
  std::ofstream(folder_ / "notes.png") << "not a picture at all";
  {  // an unknown chunk before the header: libpng would skip it, the listing's header read would not
    std::ifstream whole(folder_ / "whole.png", std::ios::binary);
    // The first 8 bytes are the PNG signature. The inserted chunk takes 13: 4 for the length (1),
    // 4 for the type, 1 of data and 4 for the checksum. That count is passed explicitly because
    // the literal contains zero bytes, at which a plain C string would end.
    const std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    std::ofstream(folder_ / "late-header.png", std::ios::binary)
        << bytes.substr(0, 8) << std::string("\0\0\0\1mmmmx\0\0\0\0", 13) << bytes.substr(8);
  }
  struct Case {
    const char* file;
    const char* says;
  };
  for (const Case& c : {Case{"absent.png", "cannot read"}, Case{"notes.png", "is not a PNG"},
                        Case{"late-header.png", "is not a PNG"}, Case{"cut.png", "is damaged"}}) {
    SCOPED_TRACE(c.file);
    // Without this, a message left by the case before could satisfy the checks below.
    error.clear();
    EXPECT_EQ(LoadPngFile(folder_ / c.file, error), nullptr);
    EXPECT_NE(error.find(c.file), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  // Saving does not create a missing folder; it fails and names the path.
  EXPECT_FALSE(SavePngFile(folder_ / "no-such-folder" / "x.png", *picture, error));
  EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
}

TEST_F(PicturesTest, AThumbnailIsTheAverageOfEachBlock) {
  // Four pixels make one block of factor 2. Red is (0 + 100 + 50 + 10) / 4 = 40, green (0 + 200 +
  // 50 + 30) / 4 = 70, blue (0 + 40 + 50 + 70) / 4 = 40, and alpha stays 255.
  std::vector<std::uint8_t> rgba = {0, 0, 0, 255, 100, 200, 40, 255, 50, 50, 50, 255, 10, 30, 70, 255};
  const auto shrunk = Shrunk(*MakePicture(2, 2, rgba), 2);
  ASSERT_EQ(shrunk->width, 1);
  EXPECT_EQ(shrunk->rgba, (std::vector<std::uint8_t>{40, 70, 40, 255}));
}

// Read a few rows at a time and shrunk as they come, any kind of PNG gives what shrinking its
// whole decode gives; a file cut short or smaller than one block is refused, naming it.
TEST_F(PicturesTest, AThumbnailReadAFewRowsAtATimeIsTheWholeDecodeShrunk) {
  std::string error;
  ASSERT_TRUE(SavePngFile(folder_ / "gradient.png", *Gradient(64, 48), error)) << error;
  const fs::path data = PINDRELLE_TEST_DATA_DIR "/png";
  // Reads three rows per call while a block is two rows high, so blocks straddle calls and the
  // reader has to carry a half-filled one over. The first failed read ends it with null and leaves
  // the reason in error; Result is asked only once Done is true. The file handle is closed by the
  // deleter passed with it.
  auto readStepped = [&](const fs::path& file, int factor) {
    ShrinkingPngReader reader({std::fopen(file.c_str(), "rb"), &std::fclose}, file.filename().string(), factor);
    while (!reader.Done())
      if (!reader.Read(3, error)) return std::shared_ptr<const Picture>{};
    return reader.Result();
  };
  // 64x48 divides evenly by 2, the sizes with a 5 or 7 leave a rest at the edge. Interlaced files
  // spread the picture over several passes, so their rows are not final when first read.
  for (const fs::path& file : {folder_ / "gradient.png", data / "gray-5x5.png", data / "palette-5x6.png",
                               data / "rgb16-interlaced-7x7.png", data / "rgba-6x5.png"}) {
    SCOPED_TRACE(file.filename().string());
    const auto whole = LoadPngFile(file, error);
    ASSERT_TRUE(whole) << error;
    const auto stepped = readStepped(file, 2);
    ASSERT_TRUE(stepped) << error;
    const auto expected = Shrunk(*whole, 2);
    EXPECT_EQ(stepped->width, expected->width);
    EXPECT_EQ(stepped->height, expected->height);
    EXPECT_EQ(stepped->rgba, expected->rgba);
  }
  fs::copy_file(folder_ / "gradient.png", folder_ / "cut.png");
  fs::resize_file(folder_ / "cut.png", fs::file_size(folder_ / "gradient.png") / 2);
  struct Case {
    fs::path file;
    int factor;
    const char* says;
  };
  // The cut file fails while its rows are read; the 5x5 one has no whole block of 6 in either
  // direction.
  for (const Case& c : {Case{folder_ / "cut.png", 2, "cut.png is damaged"},
                        Case{data / "gray-5x5.png", 6, "gray-5x5.png has a size or format a painting cannot have"}}) {
    SCOPED_TRACE(c.says);
    error.clear();
    EXPECT_EQ(readStepped(c.file, c.factor), nullptr);
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST_F(PicturesTest, APaintingIsSavedByLevelAndDateAtItsFullSize) {
  int askedWidth = 0, askedHeight = 0;
  // Records the size SaveCanvas asks for, which shows that the full size comes from the saving
  // code and not from the capture.
  SetCanvasCapture([&](int w, int h) {
    askedWidth = w;
    askedHeight = h;
    return Gradient(w, h);
  });
  const PaintingFile first = Paintings::SaveCanvas("Level8");
  const PaintingFile second = Paintings::SaveCanvas("Level8");  // the same second: a second file
  EXPECT_EQ(askedWidth, 1920);
  EXPECT_EQ(askedHeight, 1080);
  EXPECT_EQ(fs::path(first.path).filename(), "Level8_2026-03-04_05-06-07.png");
  EXPECT_EQ(fs::path(second.path).filename(), "Level8_2026-03-04_05-06-07_2.png");
  // The same moment in two spellings: the list shows a space and colons, the file name has an
  // underscore and dashes.
  EXPECT_EQ(first.savedAt, "2026-03-04 05:06:07");
  std::string error;
  const auto back = LoadPngFile(first.path, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width, 1920);
  EXPECT_EQ(back->height, 1080);
}

TEST_F(PicturesTest, SavingWithoutAWayToDrawOrWithAFailedDrawingSaysSo) {
  // No capture is set at this point, since SetUp sets none and TearDown clears the last one. The
  // second attempt has a capture that returns no picture.
  EXPECT_THROW(Paintings::SaveCanvas("Level1"), std::runtime_error);
  SetCanvasCapture([](int, int) { return std::shared_ptr<const Picture>(); });
  EXPECT_THROW(Paintings::SaveCanvas("Level1"), std::runtime_error);
  EXPECT_TRUE(Paintings::List().empty());
}

TEST_F(PicturesTest, TheListIsNewestFirstAndSkipsWhatIsNotAPaintingWithAWarning) {
  CaptureCanvasOf(1920, 1080);
  Paintings::SaveCanvas("Level3");
  // The clock goes forward, then back, so the order of saving (3, 12, 1) differs from the order by
  // date (12, 3, 1), and neither is the order of the names.
  SetClockOverride(ParseLocalDateTime("2026-03-05T09:00:00"));
  Paintings::SaveCanvas("Level12");
  SetClockOverride(ParseLocalDateTime("2026-03-01T23:59:59"));
  Paintings::SaveCanvas("Level1");
  const fs::path paintings = folder_ / "paintings";
  std::ofstream(paintings / "holiday.jpg") << "someone else's";
  // From here on the names are all well formed, so each file has to be judged by its content:
  // broken bytes, a 40x30 picture, a directory, and a painting with half its pixels missing.
  std::ofstream(paintings / "Level4_2026-03-09_10-00-00.png") << "\x89PNG but broken";
  std::string error;
  ASSERT_TRUE(SavePngFile(paintings / "Level5_2026-03-09_10-00-00.png", *Gradient(40, 30), error));
  fs::create_directory(paintings / "Level6_2026-03-09_10-00-00.png");
  fs::copy_file(paintings / "Level3_2026-03-04_05-06-07.png", paintings / "Level7_2026-03-09_10-00-00.png");
  fs::resize_file(paintings / "Level7_2026-03-09_10-00-00.png",
                  fs::file_size(paintings / "Level7_2026-03-09_10-00-00.png") / 2);  // a valid header, pixels cut short
  Warnings();

  std::vector<std::string> order;
  for (const PaintingFile& p : Paintings::List()) order.push_back(p.level + " " + p.savedAt);
  // Level7's header is whole: it is listed (its thumbnail cannot be made), so that it can be deleted.
  EXPECT_EQ(order, (std::vector<std::string>{"Level7 2026-03-09 10:00:00", "Level12 2026-03-05 09:00:00",
                                             "Level3 2026-03-04 05:06:07", "Level1 2026-03-01 23:59:59"}));
  const std::vector<std::string> warnings = Warnings();
  ASSERT_EQ(warnings.size(), 1u) << "one line for all skipped files";
  // The four are the jpg, Level4, Level5 and Level6. Three are named in the line, which leaves the
  // jpg as the one more.
  EXPECT_NE(warnings[0].find("skipped 4 files"), std::string::npos) << warnings[0];
  for (const char* skipped : {"Level4_", "Level5_", "Level6_"})
    EXPECT_NE(warnings[0].find(skipped), std::string::npos) << skipped;
  EXPECT_NE(warnings[0].find("and 1 more"), std::string::npos) << warnings[0];
  // The front entry is Level7. Making a thumbnail decodes the pixels, so it fails where the
  // listing, content with the header, did not.
  EXPECT_EQ(Paintings::MakeThumbnail(Paintings::List().front(), error), "");
  EXPECT_NE(error.find("Level7_2026-03-09_10-00-00.png is damaged"), std::string::npos) << error;
  EXPECT_TRUE(Paintings::Delete(Paintings::List().front().path));
}

TEST_F(PicturesTest, ThirtyThousandJunkFilesGiveOneWarningWithTheirCount) {
  fs::create_directories(folder_ / "paintings");
  // Each temporary stream closes at the end of its statement, so the loop never holds more than
  // one file open.
  for (int i = 0; i < 30000; ++i) std::ofstream(folder_ / "paintings" / ("junk" + std::to_string(i) + ".txt"));
  Warnings();
  EXPECT_TRUE(Paintings::List().empty());
  const std::vector<std::string> warnings = Warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("skipped 30000 files"), std::string::npos) << warnings[0];
  // The line must not grow with the number of files: 30000 names would take far more than 1000
  // characters.
  EXPECT_LT(warnings[0].size(), 1000u);
}

TEST_F(PicturesTest, DeletingRemovesOnlyPaintingsOfTheFolder) {
  CaptureCanvasOf(1920, 1080);
  const PaintingFile saved = Paintings::SaveCanvas("Level2");
  // Inside the data folder but beside the paintings folder, so the .png ending alone must not be
  // enough for deletion.
  std::ofstream(folder_ / "prefs-lookalike.png") << "x";
  EXPECT_FALSE(Paintings::Delete((folder_ / "prefs-lookalike.png").string()));
  EXPECT_TRUE(fs::exists(folder_ / "prefs-lookalike.png"));
  EXPECT_FALSE(Paintings::Delete((folder_ / "paintings" / "gone.png").string()));
  // One for the file outside the paintings folder, one for the file that does not exist.
  EXPECT_EQ(Warnings().size(), 2u);
  EXPECT_TRUE(Paintings::Delete(saved.path));
  EXPECT_FALSE(fs::exists(saved.path));
  EXPECT_TRUE(Paintings::List().empty());
}

// Pixels that do not compress: a painting's PNG of several megabytes.
std::shared_ptr<const Picture> Noise(int width, int height) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  std::uint32_t state = 12345;
  for (std::uint8_t& byte : rgba) {
    // Unsigned arithmetic wraps at 2^32 by definition, and the fixed start gives the same bytes on
    // every run. The top byte is taken because the low bits of such a generator repeat after short
    // periods.
    state = state * 1664525u + 1013904223u;
    byte = static_cast<std::uint8_t>(state >> 24);
  }
  return MakePicture(width, height, std::move(rgba));
}

// Directory order is unspecified, hence the sorting. Names starting with a dot and subfolders are
// included, so leftovers of either kind show up in a comparison.
std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(PicturesTest, APaintingThatCannotBeWrittenWholeLeavesNoFileBehind) {
  SetCanvasCapture([](int w, int h) { return Noise(w, h); });
  fs::create_directories(folder_ / "paintings");
  // A nearly full disk: no file of this process may grow past 100 kB.
  ::signal(SIGXFSZ, SIG_IGN);
  // Going over the limit raises SIGXFSZ, which would end the process by default; ignored, the
  // write fails with an error the saving code can handle.
  rlimit before{};
  ::getrlimit(RLIMIT_FSIZE, &before);
  // Copying keeps the hard limit. Only the soft one is lowered, and a process may raise that again
  // up to the hard one.
  rlimit small = before;
  small.rlim_cur = 100 * 1024;
  ::setrlimit(RLIMIT_FSIZE, &small);
  // EXPECT rather than ASSERT: a failure here must not leave the test before the limit is restored
  // on the next line.
  EXPECT_THROW(Paintings::SaveCanvas("Level2"), std::runtime_error);
  ::setrlimit(RLIMIT_FSIZE, &before);
  EXPECT_EQ(NamesIn(folder_ / "paintings"), std::vector<std::string>{}) << "no partial painting, no temporary file";
}

TEST_F(PicturesTest, TemporaryFilesOfAKilledSaveAndThumbnailsWithoutAPaintingAreTidiedAtListing) {
  CaptureCanvasOf(1920, 1080);
  const PaintingFile kept = Paintings::SaveCanvas("Level2");
  const fs::path paintings = folder_ / "paintings";
  // Left by a killed game (no process has that id).
  std::ofstream(paintings / ".partial-2147483646-1-Level2_2026-03-04_05-06-08.png") << "\x89PNG cut";
  std::ofstream(paintings / "thumbnails" / ".partial-2147483646-2-Level2_2026-03-04_05-06-08.png") << "\x89PNG cut";
  std::ofstream(paintings / "thumbnails" / "Level9_2026-01-01_00-00-00.png") << "its painting is gone";
  Warnings();
  // This call does the tidying, so it has to come before the checks of both folders.
  ASSERT_EQ(Paintings::List().size(), 1u);
  EXPECT_TRUE(Warnings().empty()) << "leftovers of our own are no foreign files";
  const std::string name = fs::path(kept.path).filename().string();
  EXPECT_EQ(NamesIn(paintings), (std::vector<std::string>{name, "thumbnails"}));
  // A thumbnail has the file name of its painting, which is how one without a painting is
  // recognised.
  EXPECT_EQ(NamesIn(paintings / "thumbnails"), std::vector<std::string>{name});
}

TEST_F(PicturesTest, AThumbnailIsMadeAtSavingOrLaterAndGoesWithItsPainting) {
  CaptureCanvasOf(1920, 1080);
  const PaintingFile saved = Paintings::SaveCanvas("Level4");
  const std::string thumbnail = Paintings::ThumbnailOf(saved);
  ASSERT_FALSE(thumbnail.empty());
  std::string error;
  auto small = LoadPngFile(thumbnail, error);
  ASSERT_TRUE(small) << error;
  EXPECT_EQ(small->width, 1920 / Paintings::kThumbnailFactor);
  EXPECT_EQ(small->height, 1080 / Paintings::kThumbnailFactor);
  // A thumbnail cut short (they are not synced) counts as none.
  std::ofstream(thumbnail, std::ios::trunc) << "\x89PNG";
  EXPECT_EQ(Paintings::ThumbnailOf(saved), "");
  // A painting of an older build has none until the gallery makes it.
  fs::remove(thumbnail);
  EXPECT_EQ(Paintings::ThumbnailOf(saved), "");
  const auto making = Paintings::StartThumbnail(saved);
  // Starts at 1 because the last Step, the one that returns false, does not enter the loop body.
  int steps = 1;
  while (making->Step()) ++steps;
  EXPECT_GE(steps, 5) << "a painting is read a part at a time";
  EXPECT_EQ(making->Finish(error), thumbnail) << error;
  small = LoadPngFile(thumbnail, error);
  ASSERT_TRUE(small) << error;
  // Made in steps from the saved file, the thumbnail equals the one shrunk from the whole picture
  // in one go.
  EXPECT_EQ(small->rgba, Shrunk(*Gradient(1920, 1080), Paintings::kThumbnailFactor)->rgba);
  EXPECT_TRUE(Paintings::Delete(saved.path));
  EXPECT_FALSE(fs::exists(thumbnail));
}

// A thumbnail that cannot be stored is no damaged painting: it is shown from memory.
TEST_F(PicturesTest, AThumbnailThatCannotBeStoredIsShownFromMemory) {
  CaptureCanvasOf(1920, 1080);
  const std::shared_ptr<const Picture> expected = Shrunk(*Gradient(1920, 1080), Paintings::kThumbnailFactor);
  const fs::path thumbnails = folder_ / "paintings" / "thumbnails";
  // At saving: a folder stands where the thumbnail goes.
  fs::create_directories(thumbnails / "Level4_2026-03-04_05-06-07.png");
  const PaintingFile saved = Paintings::SaveCanvas("Level4");
  // Makes sure the folder created above really stands in the way. It also shows that a blocked
  // thumbnail does not change the painting's own name.
  ASSERT_EQ(fs::path(saved.path).filename(), "Level4_2026-03-04_05-06-07.png");
  const std::vector<std::string> warned = Warnings();
  ASSERT_EQ(warned.size(), 1u);
  EXPECT_NE(warned[0].find("no thumbnail stored"), std::string::npos) << warned[0];
  // The painting's path behind this prefix is the key under which CachedPicture finds the
  // thumbnail.
  EXPECT_EQ(Paintings::ThumbnailOf(saved), "memory:" + saved.path);
  std::shared_ptr<const Picture> shown = CachedPicture(Paintings::ThumbnailOf(saved), 384);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->rgba, expected->rgba);

  // In the gallery of a later run, on a full disk: no file of this process may grow past 1 kB.
  ClearPictureCache();
  fs::remove_all(thumbnails);
  // Both sources are gone, the picture in the cache and the folder on disk, so what follows must
  // come from MakeThumbnail.
  ASSERT_EQ(Paintings::ThumbnailOf(saved), "");
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit before{};
  ::getrlimit(RLIMIT_FSIZE, &before);
  rlimit small = before;
  small.rlim_cur = 1024;
  ::setrlimit(RLIMIT_FSIZE, &small);
  std::string error;
  // The limit applies to writing only, so the painting can still be read. Unlike with a damaged
  // painting, error is filled although a usable name comes back.
  const std::string file = Paintings::MakeThumbnail(saved, error);
  ::setrlimit(RLIMIT_FSIZE, &before);
  EXPECT_EQ(file, "memory:" + saved.path);
  EXPECT_NE(error.find("cannot be stored"), std::string::npos) << error;
  EXPECT_EQ(Paintings::ThumbnailOf(saved), file);
  shown = CachedPicture(file, 384);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->rgba, expected->rgba);
  EXPECT_EQ(NamesIn(thumbnails), std::vector<std::string>{}) << "no temporary file left";
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(PicturesTest, LinksInThePaintingsFolderAreNeverWrittenThroughReadOrDeleted) {
  CaptureCanvasOf(1920, 1080);
  // A sibling of the data folder, which TearDown does not remove, so the test clears it before and
  // after use.
  const fs::path outside = folder_.string() + "-outside";
  fs::remove_all(outside);
  fs::create_directories(outside);
  fs::create_directories(folder_ / "paintings");
  // A dangling link under the name the next save takes.
  fs::create_symlink(outside / "written-through.png", folder_ / "paintings" / "Level1_2026-03-04_05-06-07.png");
  const PaintingFile saved = Paintings::SaveCanvas("Level1");
  // A plain existence check follows links and reports a dangling one as free; the name has to
  // count as taken all the same.
  EXPECT_EQ(fs::path(saved.path).filename(), "Level1_2026-03-04_05-06-07_2.png");
  EXPECT_FALSE(fs::exists(outside / "written-through.png"));
  EXPECT_TRUE(fs::is_symlink(folder_ / "paintings" / "Level1_2026-03-04_05-06-07.png"));
  // A link to a painting outside: not listed, not deleted.
  std::string error;
  // A copy of a real painting, so only its being a link can keep it off the list.
  fs::copy_file(saved.path, outside / "mine.png");
  fs::create_symlink(outside / "mine.png", folder_ / "paintings" / "Level3_2026-03-04_05-06-07.png");
  EXPECT_EQ(Paintings::List().size(), 1u);
  EXPECT_FALSE(Paintings::Delete((folder_ / "paintings" / "Level3_2026-03-04_05-06-07.png").string()));
  EXPECT_TRUE(fs::exists(outside / "mine.png"));
  // A paintings folder that is a link: nothing in it is listed, saved or deleted.
  fs::remove_all(folder_ / "paintings");
  // Removing the paintings folder deleted the links themselves, not their targets, so mine.png is
  // still there to copy. The well-formed name makes the link the only reason for the empty list.
  fs::copy_file(outside / "mine.png", outside / "Level5_2026-03-04_05-06-07.png");
  fs::create_directory_symlink(outside, folder_ / "paintings");
  Warnings();
  EXPECT_TRUE(Paintings::List().empty());
  EXPECT_EQ(Warnings().size(), 1u);
  EXPECT_FALSE(Paintings::Delete((folder_ / "paintings" / "Level5_2026-03-04_05-06-07.png").string()));
  EXPECT_TRUE(fs::exists(outside / "Level5_2026-03-04_05-06-07.png"));
  EXPECT_THROW(Paintings::SaveCanvas("Level6"), std::runtime_error);
  // Nothing was added or removed through the linked folder, neither by the refused deletion nor by
  // the failed save.
  EXPECT_EQ(NamesIn(outside), (std::vector<std::string>{"Level5_2026-03-04_05-06-07.png", "mine.png"}));
  fs::remove_all(outside);
}

}  // namespace
}  // namespace pd::engine
