#pragma once
// Every behaviour type of the game, registered so that scene files may name it: a roster per
// folder (<folder>/<Folder>Roster.cpp), each a line per type.

namespace pindrelle {

/// The audio/ behaviours.
void RegisterAudioTypes();
/// The shot/ behaviours.
void RegisterShotTypes();
/// The canvas/ behaviours.
void RegisterCanvasTypes();
/// The effects/ behaviours.
void RegisterEffectsTypes();
/// The playerdata/ behaviours.
void RegisterPlayerDataTypes();
/// The shop/ behaviours.
void RegisterShopTypes();
/// The level/ behaviours.
void RegisterLevelTypes();
/// The gallery/ behaviours.
void RegisterGalleryTypes();
/// The navigation/ behaviours.
void RegisterNavigationTypes();
/// The tutorials/ behaviours.
void RegisterTutorialsTypes();
/// The ads/ behaviours.
void RegisterAdsTypes();
/// The social/ behaviours.
void RegisterSocialTypes();
/// Every roster above; once per run, after the engine's types.
void RegisterGameTypes();

}  // namespace pindrelle
