#pragma once
// The gallery screen of the menu: the saved paintings as thumbnails, newest first; one opens
// large with its level and date, and can be deleted after a confirmation.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Paintings.h"
#include "platform/SceneObject.h"
#include "platform/UiPicture.h"
#include "platform/UiText.h"

namespace pindrelle {

class PaintingGallery : public pd::BehaviourOf<PaintingGallery> {
 public:
  static constexpr const char* kTypeName = "PaintingGallery";

  pd::Ref<pd::SceneObject> galleryPanel;       ///< the whole screen, inactive until opened
  pd::Ref<pd::SceneObject> thumbnailGrid;      ///< parent of the thumbnails (a grid layout)
  pd::Ref<pd::SceneObject> thumbnailTemplate;  ///< one thumbnail: a Picture, a GalleryThumbnail, a "Caption" label
  pd::Ref<pd::Text> emptyNote;                 ///< shown when there is no painting yet
  pd::Ref<pd::SceneObject> largeView;          ///< the large view, inactive until a thumbnail is pressed
  pd::Ref<pd::Picture> largePicture;           ///< the painting in the large view
  pd::Ref<pd::Text> largeCaption;              ///< its level and date
  pd::Ref<pd::SceneObject> deleteConfirm;      ///< "Delete this painting?", inactive until asked
  std::int32_t thumbnailWidth = 384;           ///< pixels a thumbnail keeps of a painting's width
  std::int32_t maxThumbnails = 12;             ///< the newest this many are shown (the card holds three rows)
  std::int32_t shownIndex = -1;                ///< the painting in the large view (-1: none)

  static void Describe(pd::Fields<PaintingGallery>& f);

  /// Shows the screen with a thumbnail per saved painting, newest first.
  void OpenGallery();
  /// Hides the screen.
  void CloseGallery();
  /// Shows painting `index` (0: the newest) large.
  void ShowPainting(std::int32_t index);
  /// Back from the large view to the thumbnails.
  void CloseLargeView();
  /// Asks whether the painting in the large view should go.
  void AskToDelete();
  /// Deletes the painting in the large view and lists the rest again.
  void ConfirmDelete();
  /// Keeps the painting.
  void CancelDelete();

  /// The paintings listed when the screen was last filled.
  const std::vector<pd::PaintingFile>& Listed() const { return listed_; }

 private:
  void FillThumbnails();
  std::vector<pd::PaintingFile> listed_;
};

/// On each thumbnail: which painting it shows, and the press that opens it.
class GalleryThumbnail : public pd::BehaviourOf<GalleryThumbnail> {
 public:
  static constexpr const char* kTypeName = "GalleryThumbnail";

  std::int32_t index = 0;

  static void Describe(pd::Fields<GalleryThumbnail>& f);
  /// Opens this painting in the gallery's large view.
  void OpenPainting();
};

/// "Level8 · 2026-06-01 12:00" for a painting's label.
std::string CaptionOf(const pd::PaintingFile& painting);

}  // namespace pindrelle
