#pragma once
// The ball spawner on the launch point: holds one ball template per colour, copies the chosen
// one into the scene on each shot, hands the shot to the new ball through shared statics and
// takes one ball from the level's supply.
#include <cstdint>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/TrailRenderer.h"

namespace pindrelle {

class BallCounter;
class BallSupply;

class SpawnBall : public pd::BehaviourOf<SpawnBall> {
 public:
  static constexpr const char* kTypeName = "SpawnBall";

  std::vector<pd::Ref<pd::SceneObject>> BallList;  ///< one ball template per colour, in colour-number order
  pd::Ref<pd::SceneObject> ballCounter;            ///< object carrying the BallCounter
  pd::Ref<pd::SceneObject> startingPoint;          ///< where a launched ball is placed
  static inline pd::Ref<pd::SceneObject> ball;     ///< the chosen colour's template; kept across levels
  static inline pd::Vec2 moveDirection{};          ///< direction of the last shot (opposite of the drag)
  static inline float spin = 0.0f;                 ///< spin of the last shot; nothing reads it
  static inline float power = 0.0f;                ///< force factor of the last shot
  pd::Ref<BallSupply> playerStats;                 ///< level state on the "GameController" object
  pd::Ref<BallCounter> bc;                         ///< the counter on ballCounter
  pd::Ref<pd::SceneObject> currentBall;            ///< template whose trail order was last set
  pd::Ref<pd::TrailRenderer> trailRenderer;        ///< trail of the current template
  std::int32_t trailLayerOrder = 6;                ///< rendering order of the current template's trail

  /// Fires one ball along −directionOfPointer (when a template is set and a ball is left),
  /// then updates the counter in every case.
  void SpawnTheBall(pd::Vec2 directionOfPointer, float torque, float force);
  /// Re-reads the chosen colour; a new colour's trails draw above the earlier ones.
  void ChangeChosenColor();

  void OnStart() override;

  static void Describe(pd::Fields<SpawnBall>& f);

 private:
  pd::Ref<pd::SceneObject> ChosenTemplate() const;
  void SetTrailOrderOf(const pd::Ref<pd::SceneObject>& ballTemplate);
  void LaunchCopy();
};

}  // namespace pindrelle
