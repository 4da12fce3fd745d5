#pragma once
// The shot controller: turns the primary pointer into an aim inside the aim zone, draws the
// predicted path as dots, and on release fires a ball through the launch point's spawner.
// The arrow keys and a game controller aim too: a drag from the aim zone's centre, fired by
// Space / Enter / A and cancelled by the back key.
// Lives on the level's "GameController" object next to the level state.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Animator.h"
#include "platform/Behaviour.h"
#include "platform/Camera.h"
#include "platform/Math.h"
#include "platform/Physics2D.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/TrailRenderer.h"
#include "shot/LongAimLine.h"
#include "shot/MaterialArrayC.h"

namespace pindrelle {

class SpawnBall;
class BallSupply;

class BallContorller : public pd::BehaviourOf<BallContorller> {
 public:
  static constexpr const char* kTypeName = "BallContorller";

  pd::Ref<pd::Camera> mainCamera;    ///< turns the pointer's window position into world units
  pd::Vec3 mousePos{};               ///< pointer in world units, refreshed every held frame
  pd::Vec2 mousePos2D{};             ///< x, y of mousePos; tutorials write it to simulate a touch
  pd::Physics2D::RayHit hit;         ///< aim-zone test of the last touch-down
  float clickTimer = 0.0f;           ///< seconds of game time the current touch has been held
  bool _canShoot = false;            ///< the current touch began in the aim zone, off obstacles
  pd::Vec2 startingTouchPosition{};  ///< world point where the current aim began
  pd::Vec2 ballDirection{};          ///< drag vector (world units), clamped to maximumDrag; the ball flies opposite
  static inline std::vector<pd::Ref<pd::SceneObject>> pointsOfTrajectory;  ///< the dots, 0 nearest the launch point
  static inline std::vector<pd::Ref<pd::SpriteRenderer>>
      pointsOfTrajectorySpriteRenderer;                       ///< the dots' sprites, same order
  static inline pd::Color ballColor{0.0f, 0.0f, 0.0f, 0.0f};  ///< colour of the chosen ball; dots and marker show it
  static inline pd::Ref<pd::SceneObject> bally;  ///< the chosen colour's ball template (from SpawnBall::ball)
  static inline pd::Ref<pd::SpriteRenderer> startingPointRenderer;  ///< sprite of startingPointColor
  pd::Ref<SpawnBall> spawn;                                         ///< the spawner on startingPoint at the last shot
  pd::Ref<BallSupply> playerStats;                                  ///< level state on the same object
  pd::Ref<pd::Rigidbody2D> rb;                                      ///< rigid body of the ball template
  pd::Ref<pd::SceneObject> ball;                                    ///< a launched ball found by ThrowBall
  std::uint32_t mask = 0;                                           ///< layer "Water": the aim zone
  std::uint32_t obstacleLayerMask = 0;                              ///< layer "Obstacles"
  std::uint32_t quitAimingLayerMask = 0;                            ///< layer "QuitAiming": releasing there cancels
  float torque = 0.0f;                                              ///< spin handed to the spawner with the next shot
  bool isTorqueLeft = false;                                        ///< left spin button is on
  bool isTorqueRight = false;                                       ///< right spin button is on
  float holdTime = 0.15f;                                           ///< seconds of game time a hold must exceed to fire
  float holdTimeForTrajectory = 0.1f;  ///< seconds of game time a hold must exceed to show the dots
  /// Launch force factor for the ball motor; 1040 × 0.75 × 0.02 s = 15.6, so the ball flies the dots' path.
  float force = 1040.0f;
  float minimumTorque = 20.0f;                   ///< spin used when torque is exactly 0 at the shot
  std::int32_t numberOfStepsForTrajectory = 16;  ///< dots, and prediction steps
  std::int32_t maximumDrag = 10;                 ///< longest drag vector, world units
  static inline bool canYouStartAiming = false;  ///< the aiming gate: while false touches are ignored entirely
  pd::Ref<pd::SceneObject> torqueRightSlider;    ///< object with the right spin Scrollbar
  pd::Ref<pd::SceneObject> torqueLeftSlider;     ///< object with the left spin Scrollbar
  pd::Ref<pd::SceneObject> trajectoryIndicator;  ///< template of one dot (with a sprite)
  pd::Ref<pd::SceneObject> startingPoint;        ///< the launch point (carries SpawnBall); parked at (100, 100, 0)
  pd::Ref<pd::SceneObject> startingPointColor;   ///< marker with a sprite showing the ball colour
  std::shared_ptr<pd::PhysicsMaterial2D> _ballMaterial;  ///< the balls' shared material; bounciness from the upgrade
  pd::Ref<pd::Animator> quitAimingAnimator;              ///< "ShowQuitAiming" / "HideQuitAiming"
  std::vector<MaterialArrayC> myArrayOfMaterialArray;    ///< one entry per selectable trail
  pd::Ref<pd::SceneObject> aimZone;                      ///< the aim zone; the keys' aim starts at its centre

  /// Obstacle test of the last touch-down.
  const pd::Physics2D::RayHit& obstacleHit() const { return obstacleHit_; }
  /// Quit-zone test of the last held frame.
  const pd::Physics2D::RayHit& quitAimingHit() const { return quitAimingHit_; }
  /// The chosen trail's materials (entry "ChosenBallTrail" of myArrayOfMaterialArray; empty when out of range).
  std::vector<pd::TrailMaterial> ballTrailMaterials() const;
  /// Entry `index` of myArrayOfMaterialArray (an empty set, with a warning, when out of range).
  MaterialArrayC GetMaterialValue(int index) const;

  /// One held frame: configures the template, drag, quit test, prediction, dots, timer.
  void MouseButtonHoldActions();
  /// Touch-down tests at mousePos2D; starts the aim when they pass.
  void MouseButtonDownActions();
  /// Ends an aim: timer, flag, launch point parked, dots hidden.
  void ThingsToDoOnRelease();
  /// Fires one ball through the spawner on startingPoint (tube sound first).
  void SpawnTheBall();
  /// Fires one ball if any object tagged "Ball" exists.
  void ThrowBall();
  /// Spin from the left slider (value × −1000); the right slider goes to 0.
  void TroqueLeftSlider();
  /// Spin from the right slider (value × 1000); the left slider goes to 0.
  void TroqueRightSlider();
  /// Toggles left spin: on gives 300, off gives 10.
  void TorqueLeftButton();
  /// Toggles right spin: on gives −300, off gives 10.
  void TorqueRightButton();
  /// Paints every dot, then the launch marker, in ballColor.
  static void ChangeColorOfPathIndicators();
  /// The chosen colour's symbol on the aiming marker, while colour symbols are on.
  static void ShowMarkerSymbol();

  // A simulated finger, for the tutorials that show an aim before the player makes one.
  /// Touch-down step at the world point `at`; the aim it starts cannot fire.
  void SimulateTouchDown(pd::Vec2 at);
  /// One held frame of the simulated finger at the world point `at` (never a touch-down).
  void SimulateHold(pd::Vec2 at);
  /// The player's own touch takes over the aim: its release may fire.
  void HandOverToPlayer() { _canShoot = true; }
  /// Ends the simulated aim as a release would, without firing.
  void EndSimulatedTouch();
  /// The keys or a game controller hold an aim now.
  bool KeyAiming() const { return keyAiming_; }
  /// The last touch-down test (simulated or real) was inside the aim zone.
  bool TouchDownInAimZone() const { return static_cast<bool>(hit); }

  void OnWake() override;
  /// Joins and leaves the list that balls and paint balls find the controller in.
  void OnEnable() override;
  void OnDisable() override;
  /// The enabled controller of the loaded scenes, or nullptr (no world scan).
  static BallContorller* Active();
  void OnFrame() override;

  static void Describe(pd::Fields<BallContorller>& f);

 private:
  void BuildLayerMasks();
  bool AimOpenForKeys() const;
  void KeyAimStep();
  void BeginKeyAim();
  void SlideKeyLaunch(float slide);
  pd::Vec2 KeyLaunchPoint() const;
  void EndKeyAim();
  void TakeBallColor();
  void ParkStartingPoint();
  pd::Routine SetUp();
  void MakeTrajectoryDots();
  void HandleRelease();
  bool ReleaseFires() const;
  void HoldStep(bool touchWentDown);
  void ConfigureBallTemplate();
  void ClampDrag();
  pd::Physics2D::RayHit CastAt(std::uint32_t layerMask) const;
  bool DotsShown() const;
  void PlaceDots(const std::vector<pd::Vec2>& points);
  void DrawLongAimLine(pd::Vec2 from, pd::Vec2 velocity);
  void PlaceDot(int index, const std::vector<pd::Vec2>& points);
  void SetSliderValue(const pd::Ref<pd::SceneObject>& slider, float value);
  float SliderValue(const pd::Ref<pd::SceneObject>& slider) const;

  pd::Physics2D::RayHit obstacleHit_;
  pd::Physics2D::RayHit quitAimingHit_;
  LongAimLine longAimLine_;          ///< drawn while the "Long aim line" option is on
  bool keyAiming_ = false;           // the keys hold the aim (a finger takes it over)
  pd::Vec2 keyDrag_{};               // their drag from the launch point, world units
  std::optional<float> keyLaunchX_;  // where the keys' launch point was slid to (none: the zone's centre)
};

}  // namespace pindrelle
