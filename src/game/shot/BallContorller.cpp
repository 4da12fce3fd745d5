/*
 * Turns a drag by finger, keys or simulated touch into an aim, and a release into a shot. Each
 * source sets mousePos2D, has MouseButtonDownActions test and fix the starting point, and then
 * runs HoldStep to update the drag, the hold timer and the dots. HandleRelease fires when
 * ReleaseFires allows it, and ThingsToDoOnRelease then clears the aim. OnFrame handles input only
 * while canYouStartAiming is set: SetUp opens it and a shot closes it. The predicted path runs
 * opposite to the drag.
 */
#include "shot/BallContorller.h"

#include <algorithm>
#include <string>

#include "audio/SoundManager.h"
#include "canvas/LevelScore.h"
#include "common/ActiveInstances.h"
#include "common/BallSupply.h"
#include "common/ColourSymbols.h"
#include "common/StoredKeys.h"
#include "platform/BackKey.h"
#include "platform/Input.h"
#include "platform/Layers.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/UiScrollbar.h"
#include "platform/World.h"
#include "shop/BallUpgrades.h"
#include "shot/KeyAim.h"
#include "shot/SpawnBall.h"
#include "shot/TrajectoryPathController.h"

namespace pindrelle {

namespace {
// Launch speed per unit of drag for a ball of mass 1 (the dots' prediction).
constexpr float kLaunchSpeedFactor = 15.6f;
// The keys' launch point stays this far inside the aim zone's ends (world units).
constexpr float kLaunchMargin = 0.5f;
// The dots shrink along the path: dot i is the ball's scale over (i + 7).
constexpr int kFirstDotDivisor = 7;

pd::SpriteRenderer* SpriteOf(const pd::SceneObject& object) {
  return object.GetComponentInChildren<pd::SpriteRenderer>(true);
}
}  // namespace

void BallContorller::Describe(pd::Fields<BallContorller>& f) {
  f.Field("mainCamera", &BallContorller::mainCamera)
      .Field("mousePos", &BallContorller::mousePos)
      .Field("mousePos2D", &BallContorller::mousePos2D);
  // Ray-cast results show as whether they hit something; writing false forgets the aim-zone hit.
  f.Property<bool>(
      "hit", [](const BallContorller& c) { return static_cast<bool>(c.hit); },
      [](BallContorller& c, bool h) {
        if (!h) c.hit = {};
      });
  f.Property<bool>("obstacleHit", [](const BallContorller& c) { return static_cast<bool>(c.obstacleHit_); });
  f.Property<bool>("quitAimingHit", [](const BallContorller& c) { return static_cast<bool>(c.quitAimingHit_); });
  f.Field("clickTimer", &BallContorller::clickTimer)
      .Field("_canShoot", &BallContorller::_canShoot)
      .Field("startingTouchPosition", &BallContorller::startingTouchPosition)
      .Field("ballDirection", &BallContorller::ballDirection);
  f.Static("pointsOfTrajectory", &pointsOfTrajectory)
      .Static("pointsOfTrajectorySpriteRenderer", &pointsOfTrajectorySpriteRenderer)
      .Static("ballColor", &ballColor)
      .Static("bally", &bally)
      .Static("startingPointRenderer", &startingPointRenderer);
  f.Field("spawn", &BallContorller::spawn)
      .Field("playerStats", &BallContorller::playerStats)
      .Field("rb", &BallContorller::rb)
      .Field("ball", &BallContorller::ball)
      .Field("mask", &BallContorller::mask)
      .Field("obstacleLayerMask", &BallContorller::obstacleLayerMask)
      .Field("quitAimingLayerMask", &BallContorller::quitAimingLayerMask)
      .Field("torque", &BallContorller::torque)
      .Field("isTorqueLeft", &BallContorller::isTorqueLeft)
      .Field("isTorqueRight", &BallContorller::isTorqueRight)
      .Field("holdTime", &BallContorller::holdTime)
      .Field("holdTimeForTrajectory", &BallContorller::holdTimeForTrajectory)
      .Field("force", &BallContorller::force)
      .Field("minimumTorque", &BallContorller::minimumTorque)
      .Field("numberOfStepsForTrajectory", &BallContorller::numberOfStepsForTrajectory)
      .Field("maximumDrag", &BallContorller::maximumDrag);
  f.Static("canYouStartAiming", &canYouStartAiming);
  f.Field("torqueRightSlider", &BallContorller::torqueRightSlider)
      .Field("torqueLeftSlider", &BallContorller::torqueLeftSlider)
      .Field("trajectoryIndicator", &BallContorller::trajectoryIndicator)
      .Field("startingPoint", &BallContorller::startingPoint)
      .Field("startingPointColor", &BallContorller::startingPointColor)
      .Field("_ballMaterial", &BallContorller::_ballMaterial)
      .Field("quitAimingAnimator", &BallContorller::quitAimingAnimator)
      .Field("myArrayOfMaterialArray", &BallContorller::myArrayOfMaterialArray)
      .Field("aimZone", &BallContorller::aimZone);
  f.Property<std::vector<pd::TrailMaterial>>("ballTrailMaterials",
                                             [](const BallContorller& c) { return c.ballTrailMaterials(); });
  f.Operation("MouseButtonHoldActions", &BallContorller::MouseButtonHoldActions)
      .Operation("MouseButtonDownActions", &BallContorller::MouseButtonDownActions)
      .Operation("ThingsToDoOnRelease", &BallContorller::ThingsToDoOnRelease)
      .Operation("SpawnTheBall", &BallContorller::SpawnTheBall)
      .Operation("ThrowBall", &BallContorller::ThrowBall)
      .Operation("TroqueLeftSlider", &BallContorller::TroqueLeftSlider)
      .Operation("TroqueRightSlider", &BallContorller::TroqueRightSlider)
      .Operation("TorqueLeftButton", &BallContorller::TorqueLeftButton)
      .Operation("TorqueRightButton", &BallContorller::TorqueRightButton)
      .Operation("ChangeColorOfPathIndicators", &BallContorller::ChangeColorOfPathIndicators);
}

// ---- set-up at creation --------------------------------------------------------------------

void BallContorller::OnEnable() { ActiveInstances<BallContorller>::Join(*this); }

void BallContorller::OnDisable() { ActiveInstances<BallContorller>::Leave(*this); }

// Relies on OnEnable and OnDisable keeping the list current, so a disabled controller is not
// handed out.
BallContorller* BallContorller::Active() { return ActiveInstances<BallContorller>::First(); }

void BallContorller::OnWake() {
  BuildLayerMasks();
  mainCamera = pd::MainCamera();
  // The score state does not belong to this object, so it has to be cleared by hand when a new
  // controller wakes.
  LevelScore::score = 0;
  LevelScore::settled = false;
  bally = SpawnBall::ball;
  ballDirection = {};
  startingPointRenderer = startingPointColor ? startingPointColor->GetComponent<pd::SpriteRenderer>() : nullptr;
  // The dot lists are static and may still hold an earlier controller's entries.
  // MakeTrajectoryDots inserts from the front, so those entries would otherwise stay behind the
  // new ones.
  pointsOfTrajectory = {};
  pointsOfTrajectorySpriteRenderer = {};
  playerStats = Object().GetComponent<BallSupply>();
  // Needs bally and startingPointRenderer, both set above; with either one null, the matching part
  // of the colouring is skipped.
  TakeBallColor();
  ParkStartingPoint();
  canYouStartAiming = false;
  if (!aimZone) pd::Log::Warning("BallContorller on " + Object().Name() + ": no aimZone, the keys cannot aim");
  StartRoutine(SetUp());
}

void BallContorller::BuildLayerMasks() {
  mask = pd::Layers::Mask("Water");
  obstacleLayerMask = pd::Layers::Mask("Obstacles");
  quitAimingLayerMask = pd::Layers::Mask("QuitAiming");
}

void BallContorller::TakeBallColor() {
  if (bally) {
    if (const pd::SpriteRenderer* sprite = SpriteOf(*bally)) ballColor = sprite->color;
  }
  if (startingPointRenderer) startingPointRenderer->color = ballColor;
  ShowMarkerSymbol();
  // The marker keeps a transparent colour; the dots, painted later, show opaque black instead.
  if (ballColor == pd::Color{0.0f, 0.0f, 0.0f, 0.0f}) ballColor = {0.0f, 0.0f, 0.0f, 1.0f};
}

void BallContorller::ParkStartingPoint() {
  if (startingPoint) startingPoint->GetTransform().SetPosition(kParked);
}

// The waits add up: the dots are made after 0.5 seconds, painted after 1.0, and aiming opens after
// 1.7. Painting has to follow making, because the list of dot renderers is empty until then.
pd::Routine BallContorller::SetUp() {
  co_await pd::WaitSeconds(0.5);
  MakeTrajectoryDots();
  co_await pd::WaitSeconds(0.5);
  ChangeColorOfPathIndicators();
  co_await pd::WaitSeconds(0.7);
  canYouStartAiming = true;
}

void BallContorller::MakeTrajectoryDots() {
  if (!trajectoryIndicator) {
    pd::Log::Warning("BallContorller on " + Object().Name() + ": no trajectoryIndicator, the aim shows no dots");
    return;
  }
  for (int index = 0; index < numberOfStepsForTrajectory; ++index) {
    pd::SceneObject& dot = pd::Instantiate(*trajectoryIndicator);
    dot.SetName("Indicator" + std::to_string(index));
    dot.SetActive(false);
    // Both lists are filled at the same index, so dot i and renderer i belong together. A dot
    // without a renderer still takes up a slot, as a null entry.
    pointsOfTrajectory.insert(pointsOfTrajectory.begin() + index, pd::Ref<pd::SceneObject>(dot));
    pointsOfTrajectorySpriteRenderer.insert(pointsOfTrajectorySpriteRenderer.begin() + index,
                                            pd::Ref<pd::SpriteRenderer>(dot.GetComponent<pd::SpriteRenderer>()));
    dot.GetTransform().SetPosition(kParked);
  }
  longAimLine_.Make(*trajectoryIndicator);
}

// ---- every frame ---------------------------------------------------------------------------

void BallContorller::OnFrame() {
  if (!canYouStartAiming) {
    if (keyAiming_) EndKeyAim();
    return;
  }
  // The release frame counts as busy although the pointer is no longer held. Otherwise a key step
  // could run first and change the aim that HandleRelease is about to fire.
  const bool fingerBusy = pd::Input::PointerHeld() || pd::Input::PointerReleased();
  // Ending the key aim also resets clickTimer, so time spent aiming with the keys does not count
  // towards the finger's hold.
  if (fingerBusy && keyAiming_) EndKeyAim();  // the finger takes the aim over
  if (!fingerBusy) KeyAimStep();
  if (pd::Input::PointerHeld()) {
    // NOTE: the camera may wake after this object in a scene; it is found again when missing.
    if (!mainCamera) mainCamera = pd::MainCamera();
    if (mainCamera) mousePos = pd::ToVec3(mainCamera->ScreenToWorld(pd::Input::PointerScreenPosition()));
    mousePos2D = mousePos.XY();
    MouseButtonHoldActions();
  }
  if (pd::Input::PointerReleased()) HandleRelease();
}

// The shot has to come before ThingsToDoOnRelease, which zeroes the timer that ReleaseFires checks
// and parks the marker that carries SpawnBall.
void BallContorller::HandleRelease() {
  if (ReleaseFires()) {
    SpawnTheBall();
    canYouStartAiming = false;
  }
  if (quitAimingAnimator) quitAimingAnimator->SetTrigger("HideQuitAiming");
  ThingsToDoOnRelease();
}

// Three conditions must hold: the hold lasted longer than holdTime, the touch-down was accepted,
// and the last hold step did not find the pointer over the quit area. A hold of exactly holdTime
// does not fire.
bool BallContorller::ReleaseFires() const { return clickTimer > holdTime && _canShoot && !quitAimingHit_; }

void BallContorller::MouseButtonHoldActions() { HoldStep(pd::Input::PointerWentDown()); }

// One step of an aim, whichever source drives it. Only the real pointer passes true; the keys and
// the simulated finger call MouseButtonDownActions themselves and pass false.
void BallContorller::HoldStep(bool touchWentDown) {
  // Runs first because the mass used below and the scale of the dots come from the ball set up
  // here.
  ConfigureBallTemplate();
  ballDirection = mousePos2D - startingTouchPosition;
  if (touchWentDown) {
    if (bally) {
      if (const pd::SpriteRenderer* sprite = SpriteOf(*bally)) ballColor = sprite->color;
    }
    MouseButtonDownActions();
  }
  ClampDrag();
  const float mass = rb ? rb->Mass() : Read(kBallMass);
  // A drag of (0, -2) gives a velocity of (0, 31.2) at mass 1 and (0, 15.6) at mass 2: pulling
  // down aims up, and a heavier ball starts slower.
  const pd::Vec2 velocity = -ballDirection * kLaunchSpeedFactor / mass;
  if (startingPoint) startingPoint->GetTransform().SetUp(-ballDirection);
  quitAimingHit_ = CastAt(quitAimingLayerMask);
  // The path starts at the marker, which stays where the touch-down put it, and not at the moving
  // pointer.
  if (rb && startingPoint) {
    const pd::Vec2 from = startingPoint->GetTransform().Position().XY();
    PlaceDots(TrajectoryPathController::Plot(*rb, from, velocity, numberOfStepsForTrajectory));
    if (DotsShown() && LongAimLineOn()) DrawLongAimLine(from, velocity);
  }
  // Added after the dots are placed, so they appear on the step after the one in which the timer
  // passes its threshold.
  clickTimer += pd::Time::DeltaTime();
}

// Repeated on every hold step, so a changed ball or upgrade shows in the prediction at once. rb is
// the body of SpawnBall::ball and becomes null when there is no ball.
void BallContorller::ConfigureBallTemplate() {
  bally = SpawnBall::ball;
  rb = bally ? bally->GetComponent<pd::Rigidbody2D>() : nullptr;
  ApplyBallUpgrades(bally.Get(), _ballMaterial.get());
}

// Shortens the drag but keeps its direction: with maximumDrag 5, a drag of (6, 8) has length 10
// and becomes (3, 4). Shorter drags pass unchanged, so a zero drag is not divided by its length.
void BallContorller::ClampDrag() {
  const float length = ballDirection.Length();
  const float longest = static_cast<float>(maximumDrag);
  if (length > longest) ballDirection = ballDirection / length * longest;
}

pd::Physics2D::RayHit BallContorller::CastAt(std::uint32_t layerMask) const {
  // The controller's forward axis reduced to x and y is (0, 0): the cast reports what lies under the point.
  return pd::Physics2D::Raycast(mousePos2D, GetTransform().Forward().XY(), 1.0f, layerMask);
}

// The dots have their own threshold, holdTimeForTrajectory, separate from the holdTime that a shot
// needs. They also stay hidden when no ball is left to fire.
bool BallContorller::DotsShown() const {
  return clickTimer > holdTimeForTrajectory && playerStats && playerStats->currentNumberOfBalls() >= 1 &&
         numberOfStepsForTrajectory >= 1;
}

// Walks the configured step count, not the number of dots made. If the count is raised after
// set-up, PlaceDot logs each index that has no dot and skips it.
void BallContorller::PlaceDots(const std::vector<pd::Vec2>& points) {
  if (!DotsShown()) return;
  for (int i = 0; i < numberOfStepsForTrajectory; ++i) PlaceDot(i, points);
}

// The long line follows the ball's width to its first contact; the short dots past that contact
// are hidden, so nothing drawn passes through an object.
void BallContorller::DrawLongAimLine(pd::Vec2 from, pd::Vec2 velocity) {
  const pd::CircleCollider2D* collider = bally ? bally->GetComponent<pd::CircleCollider2D>() : nullptr;
  const pd::Vec3 ballScale = bally ? bally->GetTransform().LocalScale() : pd::Vec3{1.0f, 1.0f, 1.0f};
  // The absolute value keeps the radius positive for a mirrored ball: radius 0.5 at x scale -0.4
  // gives 0.2. Without a circle collider the radius is 0.
  const float radius = (collider ? static_cast<float>(collider->radius) : 0.0f) * std::abs(ballScale.x);
  // rb is used without a test here because HoldStep calls this method only when rb is set.
  const TracedPath path = TracePathToContact(from, velocity, pd::Physics2D::Gravity() * rb->GravityScale(),
                                             rb->LinearDrag(), radius, pd::Layers::Mask("Default") | obstacleLayerMask);
  if (path.contact) {
    const float step = TrajectoryPathController::StepSeconds();
    // Dot i stands at (i + 1) steps of time. With a step of 0.1 seconds and contact at 0.35, dots
    // 0 to 2 stay and dot 3, at 0.4, is hidden. PlaceDots must have run before, since it switches
    // the dots on again at each step.
    for (std::size_t i = 0; i < pointsOfTrajectory.size(); ++i)
      if (pointsOfTrajectory[i] && static_cast<float>(i + 1) * step > path.contactSeconds)
        pointsOfTrajectory[i]->SetActive(false);
  }
  // A fourteenth of the ball's scale is also the size of dot 7, whose divisor is 7 + 7.
  longAimLine_.Draw(path, radius, ballScale / 14.0f, ballColor);
}

void BallContorller::PlaceDot(int index, const std::vector<pd::Vec2>& points) {
  const auto at = static_cast<std::size_t>(index);
  if (at >= pointsOfTrajectory.size() || !pointsOfTrajectory[at] || at >= points.size()) {
    pd::Log::Error("Out of bounds error" + std::string("Index ") + std::to_string(index) +
                   " is outside the trajectory (" + std::to_string(pointsOfTrajectory.size()) + " dots, " +
                   std::to_string(points.size()) + " points)");
    return;
  }
  pd::SceneObject& dot = *pointsOfTrajectory[at];
  dot.SetActive(true);
  const pd::Vec3 ballScale = bally ? bally->GetTransform().LocalScale() : pd::Vec3{1.0f, 1.0f, 1.0f};
  dot.GetTransform().SetLocalScale(ballScale / static_cast<float>(index + kFirstDotDivisor));
  dot.GetTransform().SetPosition({points[at].x, points[at].y, 0.0f});
}

// ---- the keys' aim ----------------------------------------------------------------------------

// While a panel is open, the game stands still or the level is over (its panel shows), the keys
// move the focus instead.
bool BallContorller::AimOpenForKeys() const {
  const bool over = playerStats && playerStats->LevelOver();
  // A running key aim is itself registered with BackKey, so AnyOpen alone would end the aim on the
  // frame after it began.
  return !over && pd::Time::TimeScale() > 0.0f && (keyAiming_ || !pd::BackKey::AnyOpen());
}

void BallContorller::KeyAimStep() {
  if (!AimOpenForKeys()) {
    if (keyAiming_) EndKeyAim();
    return;
  }
  pd::Input::OpenAim();
  const pd::Vec2 axes = pd::Input::AimAxes();
  if (!keyAiming_) {
    // The launch point slides only before an aim begins; from then on the start is fixed and the
    // axes change the drag.
    if (const float slide = pd::Input::LaunchSlide(); slide != 0.0f) SlideKeyLaunch(slide);
    if (axes.Length() <= 0.0f) return;
    BeginKeyAim();
    if (!keyAiming_) return;
  }
  keyDrag_ = StepKeyDrag(keyDrag_, axes, pd::Time::DeltaTime(), static_cast<float>(maximumDrag));
  // Acts as a pointer placed at start plus drag, so HoldStep gets keyDrag_ back when it subtracts
  // the start.
  mousePos2D = startingTouchPosition + keyDrag_;
  mousePos = pd::ToVec3(mousePos2D);
  HoldStep(false);
  // A press that comes too early, or over the quit area, leaves the key aim running, whereas
  // lifting a finger ends its aim either way.
  if (pd::Input::ShootPressed() && ReleaseFires()) {
    HandleRelease();
    keyAiming_ = false;
    pd::BackKey::Closed(Object());
  }
}

// The keys' aim starts as a touch at the aim zone's centre would.
void BallContorller::BeginKeyAim() {
  if (!aimZone) return;  // said at wake
  mousePos2D = KeyLaunchPoint();
  mousePos = pd::ToVec3(mousePos2D);
  if (bally) {
    if (const pd::SpriteRenderer* sprite = SpriteOf(*bally)) ballColor = sprite->color;
  }
  ConfigureBallTemplate();
  _canShoot = false;  // only this touch-down's tests open it
  MouseButtonDownActions();
  if (!_canShoot) {  // an obstacle covers the centre: no aim starts there, as for a finger
    ThingsToDoOnRelease();
    return;
  }
  keyAiming_ = true;
  keyDrag_ = {};
  // Lets the back key cancel the aim. Both ways out of it, EndKeyAim and a fired shot, call
  // BackKey::Closed to match.
  pd::BackKey::Opened(Object(), [this] { EndKeyAim(); });
}

// The launch marker shows where the next aim of the keys will start.
void BallContorller::SlideKeyLaunch(float slide) {
  if (!aimZone) return;
  const pd::Transform& zone = aimZone->GetTransform();
  const pd::BoxCollider2D* box = aimZone->GetComponent<pd::BoxCollider2D>();
  // A box 10 wide at scale 0.8 gives 10 * 0.8 * 0.5 - 0.5 = 3.5 units to each side of the centre.
  // Without a box the half width is 0.
  const float halfWidth = box ? box->size.Get().x * std::abs(zone.LossyScale().x) * 0.5f - kLaunchMargin : 0.0f;
  keyLaunchX_ = SlideLaunchX(KeyLaunchPoint().x, slide, pd::Time::DeltaTime(), zone.Position().x, halfWidth);
  if (startingPoint) startingPoint->GetTransform().SetPosition(pd::ToVec3(KeyLaunchPoint()));
}

// Until the first slide keyLaunchX_ is empty and the zone's centre is used. A slid position is
// kept for later aims, and the height is that of the zone.
pd::Vec2 BallContorller::KeyLaunchPoint() const {
  const pd::Vec2 centre = aimZone ? aimZone->GetTransform().Position().XY() : pd::Vec2{};
  return {keyLaunchX_.value_or(centre.x), centre.y};
}

// Ends the aim without firing. The slid launch position survives, while BeginKeyAim resets the
// drag.
void BallContorller::EndKeyAim() {
  keyAiming_ = false;
  pd::BackKey::Closed(Object());
  if (quitAimingAnimator) quitAimingAnimator->SetTrigger("HideQuitAiming");
  ThingsToDoOnRelease();
}

// ---- touch-down, release, firing -----------------------------------------------------------

void BallContorller::MouseButtonDownActions() {
  ChangeColorOfPathIndicators();
  hit = CastAt(mask);
  obstacleHit_ = CastAt(obstacleLayerMask);
  // A refused touch-down leaves the start, the marker and _canShoot as they were. _canShoot must
  // therefore already be false, which ThingsToDoOnRelease and BeginKeyAim see to.
  if (!hit || obstacleHit_) return;
  startingTouchPosition = mousePos2D;
  if (startingPoint) startingPoint->GetTransform().SetPosition(pd::ToVec3(mousePos2D));
  _canShoot = true;
  if (quitAimingAnimator) quitAimingAnimator->SetTrigger("ShowQuitAiming");
}

// Also works when no aim was running, so a refused start and a cancelled aim can both end here.
// quitAimingHit_ is left alone because the next hold step casts again.
void BallContorller::ThingsToDoOnRelease() {
  clickTimer = 0.0f;
  _canShoot = false;
  ParkStartingPoint();
  for (const pd::Ref<pd::SceneObject>& dot : pointsOfTrajectory)
    if (dot) dot->SetActive(false);
  longAimLine_.Hide();
}

// ---- a simulated finger ---------------------------------------------------------------------

void BallContorller::SimulateTouchDown(pd::Vec2 at) {
  if (keyAiming_) EndKeyAim();  // the shown aim starts over; the keys take it over again
  mousePos2D = at;
  MouseButtonDownActions();
  // MouseButtonDownActions may just have set this. Clearing it lets the simulated aim be shown
  // while ReleaseFires stays false.
  _canShoot = false;
}

// Each call adds one frame's time to clickTimer, so the dots appear only after the call has been
// repeated over enough frames.
void BallContorller::SimulateHold(pd::Vec2 at) {
  mousePos2D = at;
  HoldStep(false);
}

void BallContorller::EndSimulatedTouch() {
  if (quitAimingAnimator) quitAimingAnimator->SetTrigger("HideQuitAiming");
  ThingsToDoOnRelease();
}

void BallContorller::SpawnTheBall() {
  // Zero stands for no spin chosen. The minimum is written into torque itself, so later shots keep
  // it until a spin control changes it.
  if (torque == 0.0f) torque = minimumTorque;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayTubeSound();
  spawn = startingPoint ? startingPoint->GetComponent<SpawnBall>() : nullptr;
  if (!spawn) {
    pd::Log::Warning("BallContorller on " + Object().Name() + ": no SpawnBall on startingPoint, no ball fired");
    return;
  }
  // Passes the clamped drag itself, not the velocity worked out for the dots.
  spawn->SpawnTheBall(ballDirection, torque, force);
}

// Fires with whatever ballDirection the last hold step left, without asking ReleaseFires, and only
// if an object tagged "Ball" exists.
void BallContorller::ThrowBall() {
  ball = pd::FindWithTag("Ball");
  if (ball) SpawnTheBall();
}

// ---- spin controls -------------------------------------------------------------------------

void BallContorller::TroqueLeftSlider() {
  // The opposite slider is zeroed first and torque is set last, so this slider alone decides the
  // result: half way gives -500.
  SetSliderValue(torqueRightSlider, 0.0f);
  // Time spent on the slider must not count as holding an aim, or letting go of it could pass the
  // holdTime test.
  clickTimer = 0.0f;
  torque = SliderValue(torqueLeftSlider) * -1000.0f;
}

void BallContorller::TroqueRightSlider() {
  SetSliderValue(torqueLeftSlider, 0.0f);
  clickTimer = 0.0f;
  torque = SliderValue(torqueRightSlider) * 1000.0f;
}

void BallContorller::TorqueLeftButton() {
  // The two buttons exclude each other, and a second press of the same one sets 10. As that is not
  // zero, SpawnTheBall does not replace it with minimumTorque.
  isTorqueLeft = !isTorqueLeft;
  if (isTorqueLeft) {
    isTorqueRight = false;
    torque = 300.0f;
  } else {
    torque = 10.0f;
  }
}

void BallContorller::TorqueRightButton() {
  isTorqueRight = !isTorqueRight;
  if (isTorqueRight) {
    isTorqueLeft = false;
    torque = -300.0f;
  } else {
    torque = 10.0f;
  }
}

void BallContorller::SetSliderValue(const pd::Ref<pd::SceneObject>& slider, float value) {
  if (pd::Scrollbar* bar = slider ? slider->GetComponent<pd::Scrollbar>() : nullptr) bar->SetValue(value);
}

// A missing slider or scrollbar reads as 0, which SpawnTheBall later turns into minimumTorque.
float BallContorller::SliderValue(const pd::Ref<pd::SceneObject>& slider) const {
  const pd::Scrollbar* bar = slider ? slider->GetComponent<pd::Scrollbar>() : nullptr;
  return bar ? bar->value : 0.0f;
}

// ---- colours and trails --------------------------------------------------------------------

void BallContorller::ChangeColorOfPathIndicators() {
  // Called again at each touch-down, so the dots take on the ball colour picked up just before.
  for (const pd::Ref<pd::SpriteRenderer>& sprite : pointsOfTrajectorySpriteRenderer)
    if (sprite) sprite->color = ballColor;
  if (startingPointRenderer) startingPointRenderer->color = ballColor;
  ShowMarkerSymbol();
}

void BallContorller::ShowMarkerSymbol() {
  if (!startingPointRenderer) return;
  const pd::SpriteRenderer& marker = *startingPointRenderer;
  // The symbol takes 0.6 of the marker's shorter side, so a marker of 2 by 1 gets 0.6. The sorting
  // order one higher draws it over the marker.
  ShowColourSymbol(marker.Object(), ballColor, 0.6f * std::min(marker.size.x, marker.size.y), marker.sortingOrder + 1);
}

std::vector<pd::TrailMaterial> BallContorller::ballTrailMaterials() const {
  return GetMaterialValue(Read(kChosenBallTrail)).trailMaterialArray;
}

MaterialArrayC BallContorller::GetMaterialValue(int index) const {
  // The index comes from the store while the array is set up on this object, so the two may
  // disagree. A default-made entry is then returned instead of reading outside the array.
  if (index < 0 || static_cast<std::size_t>(index) >= myArrayOfMaterialArray.size()) {
    pd::Log::Warning("BallContorller: trail " + std::to_string(index) + " is not among the " +
                     std::to_string(myArrayOfMaterialArray.size()) + " trails of myArrayOfMaterialArray");
    return {};
  }
  return myArrayOfMaterialArray[static_cast<std::size_t>(index)];
}

}  // namespace pindrelle
