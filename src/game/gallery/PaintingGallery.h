#pragma once
// The gallery screen of the menu: the saved paintings as thumbnails, newest first, a page of
// rows at a time that the scroll bar moves over all of them; one opens large with its level
// and date, and can be deleted after a confirmation. Only the shown thumbnails are read; a
// painting without one (saved by an older build) gets it made, a part of it read a frame.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Paintings.h"
#include "platform/SceneObject.h"
#include "platform/UiPicture.h"
#include "platform/UiScrollbar.h"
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
  pd::Ref<pd::Scrollbar> scrollbar;            ///< moves the shown rows over all paintings (top: newest)
  std::int32_t thumbnailWidth = 384;           ///< pixels a thumbnail keeps of a painting's width
  std::int32_t maxThumbnails = 12;             ///< thumbnails shown at once (the card holds three rows)
  std::int32_t columns = 4;                    ///< thumbnails a row
  std::int32_t firstRow = 0;                   ///< the top row shown
  std::int32_t shownIndex = -1;                ///< the painting in the large view (-1: none)
  std::string unreadableCaption = "cannot be read";  ///< after the caption of a damaged painting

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
  /// Shows the rows from `row` on (kept inside the list).
  void ScrollTo(std::int32_t row);

  /// Makes one missing thumbnail of the shown page a frame; follows the scroll bar.
  void OnFrame() override;

  /// The paintings listed when the screen was last filled.
  const std::vector<pd::PaintingFile>& Listed() const { return listed_; }

 private:
  void FillThumbnails();
  void ShowPage();
  std::int32_t Rows() const;
  std::int32_t LastFirstRow() const;
  std::vector<pd::PaintingFile> listed_;
  std::vector<pd::Ref<pd::SceneObject>> slots_;             // the shown thumbnails, reused as the page moves
  std::vector<std::size_t> unmade_;                         // indexes shown whose thumbnail is not made yet
  std::vector<bool> unreadable_;                            // by index: the painting could not be read
  float scrolledTo_ = -1.0f;                                // the scroll bar's value last followed
  bool pageJustShown_ = false;                              // a page filled this frame: no thumbnail made in it too
  std::unique_ptr<pd::Paintings::ThumbnailMaking> making_;  // the thumbnail being made, a part a frame
  std::size_t makingIndex_ = 0;                             // of this painting
  bool warnedUnstored_ = false;                             // this opening said thumbnails cannot be stored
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
