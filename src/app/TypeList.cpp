// Every component type the scene files may name: the engine's, then the game's, one line each.
#include "ads/GetCFRewardVideoAdImplementation.h"
#include "ads/GetGemsRewardVideoAdImplementation.h"
#include "ads/OnLossInterstitial.h"
#include "ads/OnRetryInterstitial.h"
#include "ads/OnWinInterstitial.h"
#include "ads/OpenIAP.h"
#include "ads/Purchaser.h"
#include "ads/VideoAdImplementation.h"
#include "app/Runtime.h"
#include "app/demo/DemoBehaviours.h"
#include "audio/AdjustMusicVolume.h"
#include "audio/AdjustSFXVolume.h"
#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "canvas/HideScorePreview.h"
#include "canvas/LevelScore.h"
#include "canvas/MoveAndFadeScorePopup.h"
#include "canvas/Points.h"
#include "canvas/ScoreCounter.h"
#include "canvas/ShowObjectPoints.h"
#include "effects/EnableObjectsOneByOne.h"
#include "effects/LettersWrittenWithBalls.h"
#include "effects/OneLetterAtAtime.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/audio/components/AudioTypes.h"
#include "engine/physics_components/PhysicsSystem.h"
#include "engine/render/components/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "gallery/PaintingGallery.h"
#include "level/GOSButtons.h"
#include "level/HighScore.h"
#include "level/LevelWinPoint.h"
#include "level/LevelWon.h"
#include "level/PauseMenuButton.h"
#include "level/PlayerStats.h"
#include "level/VictoryTextHandler.h"
#include "navigation/BackKeyInLevel.h"
#include "navigation/BackKeyToMenu.h"
#include "navigation/ColourSymbolsSwitch.h"
#include "navigation/LevelList.h"
#include "navigation/LevelSelect.h"
#include "navigation/LoadingSceneManagerScript.h"
#include "navigation/LoadingScreen.h"
#include "navigation/LoadingScreenTipsManager.h"
#include "navigation/LongAimLineSwitch.h"
#include "navigation/MenuButtons.h"
#include "navigation/MustHaveParameterValues.h"
#include "navigation/PersistantGameControlls.h"
#include "platform/Fields.h"
#include "playerdata/GemManager.h"
#include "playerdata/GemsOrLife.h"
#include "playerdata/MoneyManagement.h"
#include "playerdata/NoAdsHandler.h"
#include "playerdata/RewardTimer.h"
#include "playerdata/SetTheTimer.h"
#include "shop/ActionIndicatorManager.h"
#include "shop/BallUpgradesManager.h"
#include "shop/IsColorLocked.h"
#include "shop/ListOfSelectableColors.h"
#include "shop/ShowColorsToChoose.h"
#include "shop/TrailSelection.h"
#include "shop/UpgradesList.h"
#include "shot/BallContorller.h"
#include "shot/BallCounter.h"
#include "shot/BallMotor.h"
#include "shot/ChooseThisColor.h"
#include "shot/ExplosionBallParticleMotor.h"
#include "shot/PaintExplosion.h"
#include "shot/SpawnBall.h"
#include "shot/TubeSizeController.h"
#include "social/CrossPromoManager.h"
#include "social/LogInOrOutOfGPG.h"
#include "social/NotifyPlayerMessage.h"
#include "social/RateTheGameManager.h"
#include "social/ShareOnFbActions.h"
#include "social/SocialButtonActions.h"
#include "tutorials/EnableTutorialPanelAfterStart.h"
#include "tutorials/FifthTutorialManager.h"
#include "tutorials/FirstTutorialManager.h"
#include "tutorials/ForthTutoarialManager.h"
#include "tutorials/SeamlessBuyColorTutorial.h"
#include "tutorials/SeamlessFirstTutorialManager.h"
#include "tutorials/SeamlessSecondTutorialManager.h"
#include "tutorials/SecondTutorailManager.h"
#include "tutorials/ThirdTutorialManager.h"

namespace pd::app {

namespace {
// Each engine area registers its own types behind one call, so a new component in one of these
// areas belongs in that area's function, and only a whole new area needs a line here.
void RegisterEngineTypes() {
  engine::RegisterPhysicsTypes();
  engine::RegisterRenderTypes();
  engine::RegisterAnimationTypes();
  engine::RegisterUiTypes();
  engine::RegisterAudioTypes();
}

// Registers the game's types one at a time. Nothing ties this list to the classes at compile time:
// a class left out still builds, and the gap shows only at run time when its type is looked up. To
// add a component, include its header above and give it a line here. The includes are sorted by
// folder and this list is only loosely grouped, so search by name when comparing the two.
void RegisterGameTypes() {
  pd::RegisterType(pd::TypeOf<pindrelle::SoundManager>());
  pd::RegisterType(pd::TypeOf<pindrelle::MusicManager>());
  pd::RegisterType(pd::TypeOf<pindrelle::AdjustMusicVolume>());
  pd::RegisterType(pd::TypeOf<pindrelle::AdjustSFXVolume>());
  // The eight types from the shot headers stand together here, up to ChooseThisColor. The class
  // names are identifiers and must be spelled exactly as their headers have them, odd spellings
  // such as BallContorller included.
  pd::RegisterType(pd::TypeOf<pindrelle::BallContorller>());
  pd::RegisterType(pd::TypeOf<pindrelle::SpawnBall>());
  pd::RegisterType(pd::TypeOf<pindrelle::BallCounter>());
  pd::RegisterType(pd::TypeOf<pindrelle::TubeSizeController>());
  pd::RegisterType(pd::TypeOf<pindrelle::BallMotor>());
  pd::RegisterType(pd::TypeOf<pindrelle::PaintExplosion>());
  pd::RegisterType(pd::TypeOf<pindrelle::ExplosionBallParticleMotor>());
  pd::RegisterType(pd::TypeOf<pindrelle::ChooseThisColor>());
  pd::RegisterType(pd::TypeOf<pindrelle::Points>());
  pd::RegisterType(pd::TypeOf<pindrelle::LevelScore>());
  pd::RegisterType(pd::TypeOf<pindrelle::ScoreCounter>());
  pd::RegisterType(pd::TypeOf<pindrelle::MoveAndFadeScorePopup>());
  pd::RegisterType(pd::TypeOf<pindrelle::HideScorePreview>());
  pd::RegisterType(pd::TypeOf<pindrelle::ShowObjectPoints>());
  // The types from the level and navigation headers are spread over several places from here on,
  // down to PauseMenuButton, so a missing neighbour does not mean a missing type.
  pd::RegisterType(pd::TypeOf<pindrelle::PlayerStats>());
  pd::RegisterType(pd::TypeOf<pindrelle::LoadingSceneManagerScript>());
  pd::RegisterType(pd::TypeOf<pindrelle::LoadingScreen>());
  pd::RegisterType(pd::TypeOf<pindrelle::LoadingScreenTipsManager>());
  pd::RegisterType(pd::TypeOf<pindrelle::MenuButtons>());
  pd::RegisterType(pd::TypeOf<pindrelle::MustHaveParameterValues>());
  pd::RegisterType(pd::TypeOf<pindrelle::LevelList>());
  pd::RegisterType(pd::TypeOf<pindrelle::LevelSelect>());
  pd::RegisterType(pd::TypeOf<pindrelle::GOSButtons>());
  pd::RegisterType(pd::TypeOf<pindrelle::LevelWinPoint>());
  pd::RegisterType(pd::TypeOf<pindrelle::LevelWon>());
  pd::RegisterType(pd::TypeOf<pindrelle::PaintingGallery>());
  pd::RegisterType(pd::TypeOf<pindrelle::ColourSymbolsSwitch>());
  pd::RegisterType(pd::TypeOf<pindrelle::LongAimLineSwitch>());
  // The one entry without a header of its own name above; keep that in mind when checking this
  // list against the includes.
  pd::RegisterType(pd::TypeOf<pindrelle::GalleryThumbnail>());
  pd::RegisterType(pd::TypeOf<pindrelle::HighScore>());
  pd::RegisterType(pd::TypeOf<pindrelle::VictoryTextHandler>());
  pd::RegisterType(pd::TypeOf<pindrelle::NoAdsHandler>());
  pd::RegisterType(pd::TypeOf<pindrelle::MoneyManagement>());
  pd::RegisterType(pd::TypeOf<pindrelle::PersistantGameControlls>());
  pd::RegisterType(pd::TypeOf<pindrelle::BackKeyToMenu>());
  pd::RegisterType(pd::TypeOf<pindrelle::BackKeyInLevel>());
  // All nine tutorial types run from here to SeamlessBuyColorTutorial. The seamless ones are
  // separate classes with their own entries, so registering FirstTutorialManager does not cover
  // SeamlessFirstTutorialManager.
  pd::RegisterType(pd::TypeOf<pindrelle::FirstTutorialManager>());
  pd::RegisterType(pd::TypeOf<pindrelle::SecondTutorailManager>());
  pd::RegisterType(pd::TypeOf<pindrelle::ThirdTutorialManager>());
  pd::RegisterType(pd::TypeOf<pindrelle::ForthTutoarialManager>());
  pd::RegisterType(pd::TypeOf<pindrelle::FifthTutorialManager>());
  pd::RegisterType(pd::TypeOf<pindrelle::EnableTutorialPanelAfterStart>());
  pd::RegisterType(pd::TypeOf<pindrelle::SeamlessFirstTutorialManager>());
  pd::RegisterType(pd::TypeOf<pindrelle::SeamlessSecondTutorialManager>());
  pd::RegisterType(pd::TypeOf<pindrelle::SeamlessBuyColorTutorial>());
  pd::RegisterType(pd::TypeOf<pindrelle::LettersWrittenWithBalls>());
  pd::RegisterType(pd::TypeOf<pindrelle::OneLetterAtAtime>());
  pd::RegisterType(pd::TypeOf<pindrelle::EnableObjectsOneByOne>());
  // Four of the six playerdata types; the other two, NoAdsHandler and MoneyManagement, are
  // registered further up.
  pd::RegisterType(pd::TypeOf<pindrelle::GemManager>());
  pd::RegisterType(pd::TypeOf<pindrelle::GemsOrLife>());
  pd::RegisterType(pd::TypeOf<pindrelle::RewardTimer>());
  pd::RegisterType(pd::TypeOf<pindrelle::SetTheTimer>());
  pd::RegisterType(pd::TypeOf<pindrelle::PauseMenuButton>());
  pd::RegisterType(pd::TypeOf<pindrelle::BallUpgradesManager>());
  pd::RegisterType(pd::TypeOf<pindrelle::ActionIndicatorManager>());
  pd::RegisterType(pd::TypeOf<pindrelle::UpgradesList>());
  pd::RegisterType(pd::TypeOf<pindrelle::IsColorLocked>());
  pd::RegisterType(pd::TypeOf<pindrelle::ListOfSelectableColors>());
  pd::RegisterType(pd::TypeOf<pindrelle::ShowColorsToChoose>());
  pd::RegisterType(pd::TypeOf<pindrelle::TrailSelection>());
  // The eight types from the ads headers, the two purchase ones included. They are registered
  // whatever the run's mode, since this function takes no options: whether ads or purchases are
  // scripted is settled in WireServices.
  pd::RegisterType(pd::TypeOf<pindrelle::OnLossInterstitial>());
  pd::RegisterType(pd::TypeOf<pindrelle::OnRetryInterstitial>());
  pd::RegisterType(pd::TypeOf<pindrelle::OnWinInterstitial>());
  pd::RegisterType(pd::TypeOf<pindrelle::VideoAdImplementation>());
  pd::RegisterType(pd::TypeOf<pindrelle::GetCFRewardVideoAdImplementation>());
  pd::RegisterType(pd::TypeOf<pindrelle::GetGemsRewardVideoAdImplementation>());
  pd::RegisterType(pd::TypeOf<pindrelle::Purchaser>());
  pd::RegisterType(pd::TypeOf<pindrelle::OpenIAP>());
  pd::RegisterType(pd::TypeOf<pindrelle::NotifyPlayerMessage>());
  pd::RegisterType(pd::TypeOf<pindrelle::LogInOrOutOfGPG>());
  pd::RegisterType(pd::TypeOf<pindrelle::SocialButtonActions>());
  pd::RegisterType(pd::TypeOf<pindrelle::ShareOnFbActions>());
  pd::RegisterType(pd::TypeOf<pindrelle::RateTheGameManager>());
  pd::RegisterType(pd::TypeOf<pindrelle::CrossPromoManager>());
}
}  // namespace

// The single entry point for the type list. It has to run before a scene naming any of these types
// is loaded, as the names can be resolved only once their types are registered.
void RegisterAllTypes() {
  RegisterEngineTypes();
  // The demo types are registered in every run as well, between the engine's and the game's, with
  // no switch to leave them out.
  RegisterDemoTypes();
  RegisterGameTypes();
}

}  // namespace pd::app
