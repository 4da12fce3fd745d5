#include "tutorials/AimHold.h"

#include "shot/BallContorller.h"

namespace pindrelle {

pd::Routine AimHold::Hold(double delaySeconds, Form form) {
  holdPending_ = true;
  co_await pd::WaitSeconds(delaySeconds);
  if (!holdPending_) co_return;  // a release started before the hold landed: it wins
  holdPending_ = false;
  BallContorller::canYouStartAiming = false;
  if (form == Form::Single) co_return;
  // The shot controller may open the gate in the frame of the hold or in the next one.
  co_await pd::EndOfFrame();
  BallContorller::canYouStartAiming = false;
  co_await pd::EndOfFrame();
  BallContorller::canYouStartAiming = false;
}

pd::Routine AimHold::Release(double delaySeconds, Clock clock, std::function<void()> then) {
  holdPending_ = false;
  if (clock == Clock::Game) {
    co_await pd::WaitSeconds(delaySeconds);
  } else {
    co_await pd::WaitRealSeconds(delaySeconds);
  }
  BallContorller::canYouStartAiming = true;
  if (then) then();
}

}  // namespace pindrelle
