// MusicManager: music begins at the first frame and the per-frame check chains the songs,
// drawn at random from the playlist, each played to its end.
#include "AudioFixture.h"

namespace {

using pindrelle::MusicManager;

// Steps a loaded scene frame by frame and reads from the recording device which songs the manager
// started and when. Set-up loads the scene without running a frame, so a test can still replace
// the playlist before the first song is drawn. The spacing between starts is then compared with
// the clips' lengths counted in frames.
class MusicManagerTest : public AudioFixture {
 protected:
  void SetUp() override {
    AudioFixture::SetUp();
    Load("AudioFirst");
    music = MusicManager::instance();
    ASSERT_NE(music, nullptr);
  }
  /// Runs `frames` frames and notes the frame of every song start (effects play none here).
  std::vector<std::pair<int, std::string>> SongStarts(int frames) {
    std::vector<std::pair<int, std::string>> starts;
    for (int frame = 0; frame < frames; ++frame) {
      Frames(1);
      // Drained after each single frame, so that a play is noted under the frame it happened in.
      for (const auto& play : device.DrainPlays()) starts.emplace_back(frame, play.clip);
    }
    return starts;
  }
  MusicManager* music = nullptr;
};

TEST_F(MusicManagerTest, MusicBeginsAtTheFirstFrameAndIsRecordedByTheSongsName) {
  // Throws away what loading logged, leaving only the music event to compare below.
  pd::engine::EventLog::Drain();
  EXPECT_TRUE(PlayedClips().empty()) << "nothing plays before the first frame";
  Frames(1);
  EXPECT_EQ(PlayedClips(), std::vector<std::string>{"Song0"});
  EXPECT_EQ(pd::engine::EventLog::Drain(), (nlohmann::json{{{"kind", "music"}, {"clip", "Song0"}}}));
  Frames(60);
  EXPECT_TRUE(PlayedClips().empty()) << "a song plays to its end before the next is drawn";
}

TEST_F(MusicManagerTest, AOneSongPlaylistRepeatsWithAGapOfAtMostOneFrame) {
  music->songs = {pd::AudioClip::Named("Tube")};  // 0.32 s: 20 frames
  const auto starts = SongStarts(100);
  // At 20 frames a song, 100 frames hold starts at about 0, 20, 40, 60 and 80; four are enough to
  // compare gaps.
  ASSERT_GE(starts.size(), 4u);
  for (size_t i = 1; i < starts.size(); ++i) {
    EXPECT_EQ(starts[i].second, "Tube");
    EXPECT_EQ(starts[i].first - starts[i - 1].first, 20) << "the song's 20 frames, then one check";
  }
}

TEST_F(MusicManagerTest, WhenASongEndsTheNextIsDrawnFromThePlaylistAtRandom) {
  const std::vector<std::string> playlist{"Tube", "Pick", "LastBall"};
  music->songs.clear();
  for (const std::string& name : playlist) music->songs.push_back(pd::AudioClip::Named(name));
  const auto starts = SongStarts(600);
  ASSERT_GE(starts.size(), 20u);
  std::set<std::string> heard;
  for (size_t i = 0; i < starts.size(); ++i) {
    ASSERT_NE(std::find(playlist.begin(), playlist.end(), starts[i].second), playlist.end()) << starts[i].second;
    heard.insert(starts[i].second);
    if (i == 0) continue;
    // Rounded up because a song ending within a frame is noticed at the next check: 0.32 s is 19.2
    // frames, so the next song starts after 20.
    const int length = static_cast<int>(std::ceil(pd::AudioClip::Named(starts[i - 1].second).Length() / kFrame));
    EXPECT_EQ(starts[i].first - starts[i - 1].first, length) << "chained when " << starts[i - 1].second << " ended";
  }
  EXPECT_EQ(heard.size(), playlist.size()) << "every song of the playlist comes up";
}

}  // namespace
