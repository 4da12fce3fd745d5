/*
 * Lists the saved paintings as thumbnails and drives the large view and the delete question.
 * Opening and deleting both go through FillThumbnails, which reloads listed_ and builds the
 * thumbnails anew; each one carries its position in that list, and a press passes it to
 * ShowPainting. shownIndex ties the rest together: ShowPainting sets it, deletion depends on it,
 * and CloseLargeView puts it back to -1. Positions hold only until the next fill, so the
 * thumbnails and listed_ must be replaced together.
 */
#include "gallery/PaintingGallery.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/World.h"

namespace pindrelle {

void PaintingGallery::Describe(pd::Fields<PaintingGallery>& f) {
  f.Field("galleryPanel", &PaintingGallery::galleryPanel)
      .Field("thumbnailGrid", &PaintingGallery::thumbnailGrid)
      .Field("thumbnailTemplate", &PaintingGallery::thumbnailTemplate)
      .Field("emptyNote", &PaintingGallery::emptyNote)
      .Field("largeView", &PaintingGallery::largeView)
      .Field("largePicture", &PaintingGallery::largePicture)
      .Field("largeCaption", &PaintingGallery::largeCaption)
      .Field("deleteConfirm", &PaintingGallery::deleteConfirm)
      .Field("thumbnailWidth", &PaintingGallery::thumbnailWidth)
      .Field("maxThumbnails", &PaintingGallery::maxThumbnails)
      .Field("shownIndex", &PaintingGallery::shownIndex);
  f.Property<std::int32_t>("paintingCount",
                           [](const PaintingGallery& g) { return static_cast<std::int32_t>(g.listed_.size()); });
  f.Operation("OpenGallery", &PaintingGallery::OpenGallery)
      .Operation("CloseGallery", &PaintingGallery::CloseGallery)
      .Operation("ShowPainting", &PaintingGallery::ShowPainting)
      .Operation("CloseLargeView", &PaintingGallery::CloseLargeView)
      .Operation("AskToDelete", &PaintingGallery::AskToDelete)
      .Operation("ConfirmDelete", &PaintingGallery::ConfirmDelete)
      .Operation("CancelDelete", &PaintingGallery::CancelDelete);
}

std::string CaptionOf(const pd::PaintingFile& painting) {
  // "Level8" reads "Level 8"; the date without its seconds.
  std::string level = painting.level;
  // Only a leading "Level" gets the space, put in at position 5; other names stay as they are.
  if (level.rfind("Level", 0) == 0) level.insert(5, " ");
  // Sixteen characters reach through the minutes: "2026-06-01 12:00:30" gives "2026-06-01 12:00".
  return level + "  \u00b7  " + painting.savedAt.substr(0, 16);
}

void PaintingGallery::OpenGallery() {
  if (galleryPanel) galleryPanel->SetActive(true);
  CloseLargeView();
  FillThumbnails();
}

void PaintingGallery::CloseGallery() {
  CloseLargeView();
  if (galleryPanel) galleryPanel->SetActive(false);
}

void PaintingGallery::FillThumbnails() {
  listed_ = pd::Paintings::List();
  if (thumbnailGrid) {
    // The children are copied out first, so removing them cannot disturb the loop.
    const std::vector<pd::SceneObject*> old = thumbnailGrid->Children();
    for (pd::SceneObject* child : old) {
      child->SetActive(false);
      pd::Destroy(*child);
    }
  }
  // Set before the check below, so the note is right even when no thumbnails can be made.
  if (emptyNote) emptyNote->Object().SetActive(listed_.empty());
  if (!thumbnailGrid || !thumbnailTemplate) {
    pd::Log::Warning("PaintingGallery on " + Object().Name() + ": no thumbnail grid or template, nothing listed");
    return;
  }
  // The inner max keeps a negative limit from turning into a huge unsigned number. With 20
  // paintings and a limit of 12, 12 thumbnails are made while listed_ keeps all 20.
  const std::size_t shown = std::min(listed_.size(), static_cast<std::size_t>(std::max(maxThumbnails, 0)));
  for (std::size_t i = 0; i < shown; ++i) {
    pd::SceneObject& thumbnail = pd::Instantiate(*thumbnailTemplate, *thumbnailGrid);
    thumbnail.SetName("Painting" + std::to_string(i));
    thumbnail.SetActive(true);
    if (auto* picture = thumbnail.GetComponentInChildren<pd::Picture>(true)) {
      picture->file = listed_[i].path;
      picture->maxWidth = thumbnailWidth;
    }
    if (auto* opener = thumbnail.GetComponent<GalleryThumbnail>()) opener->index = static_cast<std::int32_t>(i);
    if (pd::SceneObject* caption = thumbnail.FindChild("Caption")) {
      if (auto* text = caption->GetComponent<pd::Text>()) text->text = CaptionOf(listed_[i]);
    }
  }
}

void PaintingGallery::ShowPainting(std::int32_t index) {
  // An index outside the current list changes nothing, so the view already open stays as it is.
  if (index < 0 || static_cast<std::size_t>(index) >= listed_.size()) return;
  shownIndex = index;
  const pd::PaintingFile& painting = listed_[static_cast<std::size_t>(index)];
  if (largePicture) largePicture->file = painting.path;
  if (largeCaption) largeCaption->text = CaptionOf(painting);
  if (deleteConfirm) deleteConfirm->SetActive(false);
  if (largeView) largeView->SetActive(true);
}

void PaintingGallery::CloseLargeView() {
  shownIndex = -1;
  if (deleteConfirm) deleteConfirm->SetActive(false);
  if (largeView) largeView->SetActive(false);
  // Drops the path so the hidden picture no longer names a file, which ConfirmDelete relies on
  // before it deletes that file.
  if (largePicture) largePicture->file.clear();
}

void PaintingGallery::AskToDelete() {
  if (shownIndex < 0) return;
  if (deleteConfirm) deleteConfirm->SetActive(true);
}

void PaintingGallery::ConfirmDelete() {
  if (shownIndex < 0 || static_cast<std::size_t>(shownIndex) >= listed_.size()) return;
  // The path is copied now because CloseLargeView resets shownIndex and FillThumbnails replaces
  // the list it comes from.
  const std::string path = listed_[static_cast<std::size_t>(shownIndex)].path;
  CloseLargeView();
  pd::Paintings::Delete(path);
  FillThumbnails();
}

void PaintingGallery::CancelDelete() {
  if (deleteConfirm) deleteConfirm->SetActive(false);
}

void GalleryThumbnail::Describe(pd::Fields<GalleryThumbnail>& f) {
  f.Field("index", &GalleryThumbnail::index);
  f.Operation("OpenPainting", &GalleryThumbnail::OpenPainting);
}

void GalleryThumbnail::OpenPainting() {
  if (auto* gallery = pd::FindOfType<PaintingGallery>()) gallery->ShowPainting(index);
}

}  // namespace pindrelle
