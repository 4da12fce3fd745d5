#pragma once
// The page around the game: the finger, the back key and pausing from the browser's events;
// the stored data folder kept in IndexedDB; messages on the page; frame timing.
#include <string>

#include "engine/input/DeviceInput.h"

namespace pd::web {

/// Pointer events on the canvas (mouse and touch alike, the first finger only), Escape,
/// Backspace and the browser's back button, the tab hidden and shown; input must outlive the page.
void ListenForInput(engine::DeviceInput& input);
/// Writes the data folder to IndexedDB when anything in it changed since the last time;
/// cheap when nothing did. Call after each frame and each command.
void SyncStoredDataWhenChanged();
/// Tells the player (once a visit) that progress cannot be saved when the browser refused the
/// store (private browsing, a full quota); called once the game is up and on a failed write.
void ReportRefusedStorage();
/// A message over the page when the game cannot run.
void ShowPageError(const std::string& message);
/// The game is up: the page's `pindrelle.ready` resolves.
void AnnounceReady();
/// The game's own time of a frame, from start to end, kept for the page's measurements.
void MeasureFrameStart();
void MeasureFrameEnd();

}  // namespace pd::web
