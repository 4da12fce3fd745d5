// The shared hold: a re-closing hold undoes an opening in its frame and the next one, and
// nothing later; a single hold closes once.
#include "TutorialWorld.h"
#include "tutorials/AimHold.h"

namespace tutorials_test {
namespace {

using pindrelle::AimHold;
using pindrelle::BallContorller;

class Holder : public pd::BehaviourOf<Holder> {
 public:
  static constexpr const char* kTypeName = "TestHolder";
  AimHold hold;
  void Begin(AimHold::Form form) { StartRoutine(hold.Hold(0.5, form)); }
};

class AimHoldTest : public TutorialWorld {
 protected:
  void RegisterTestTypes() override { pd::RegisterType(pd::TypeOf<Holder>()); }
};

TEST_F(AimHoldTest, AReclosingHoldUndoesOpeningsInItsFrameAndTheNextButNoLaterOne) {
  struct Case {
    AimHold::Form form;
    bool closedAfterNextFrame;
  };
  for (const Case& c : {Case{AimHold::Form::WithReclosures, true}, Case{AimHold::Form::Single, false}}) {
    LoadLevel();
    Frames(FramesIn(2.0));  // the controller has opened the gate
    ASSERT_TRUE(GateOpen());
    pd::CreateObject("Holder").AddComponent<Holder>().Begin(c.form);
    ASSERT_GT(FramesUntil([] { return !GateOpen(); }, 60), 0);
    BallContorller::canYouStartAiming = true;  // an opening just after the hold, before the next frame ends
    Frames(1);
    EXPECT_EQ(!GateOpen(), c.closedAfterNextFrame);
    BallContorller::canYouStartAiming = true;
    Frames(3);
    EXPECT_TRUE(GateOpen()) << "the hold is over";
  }
}

}  // namespace
}  // namespace tutorials_test
