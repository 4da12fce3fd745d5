/*
 * Shows the saved paintings through a fixed set of thumbnail objects that are refilled as the page
 * moves. FillThumbnails takes a fresh listing and creates the slots, ShowPage binds them to
 * paintings from firstRow on, and OnFrame follows the scroll bar and builds missing thumbnails
 * step by step, calling ShowPage after each. Positions in listed_ tie the slots, unreadable_,
 * unmade_ and the large view together, so an index holds only until the next listing.
 */
#include "gallery/PaintingGallery.h"

#include <algorithm>
#include <cmath>
#include <utility>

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
      .Field("scrollbar", &PaintingGallery::scrollbar)
      .Field("thumbnailWidth", &PaintingGallery::thumbnailWidth)
      .Field("maxThumbnails", &PaintingGallery::maxThumbnails)
      .Field("columns", &PaintingGallery::columns)
      .Field("firstRow", &PaintingGallery::firstRow)
      .Field("shownIndex", &PaintingGallery::shownIndex)
      .Field("unreadableCaption", &PaintingGallery::unreadableCaption);
  f.Property<std::int32_t>("paintingCount",
                           [](const PaintingGallery& g) { return static_cast<std::int32_t>(g.listed_.size()); });
  f.Operation("OpenGallery", &PaintingGallery::OpenGallery)
      .Operation("CloseGallery", &PaintingGallery::CloseGallery)
      .Operation("ShowPainting", &PaintingGallery::ShowPainting)
      .Operation("CloseLargeView", &PaintingGallery::CloseLargeView)
      .Operation("AskToDelete", &PaintingGallery::AskToDelete)
      .Operation("ConfirmDelete", &PaintingGallery::ConfirmDelete)
      .Operation("CancelDelete", &PaintingGallery::CancelDelete)
      .Operation("ScrollTo", &PaintingGallery::ScrollTo);
}

std::string CaptionOf(const pd::PaintingFile& painting) {
  // "Level8" reads "Level 8"; the date without its seconds.
  std::string level = painting.level;
  if (level.rfind("Level", 0) == 0) level.insert(5, " ");
  // Sixteen characters keep "2026-06-01 12:00"; a shorter text stays whole.
  return level + "  \u00b7  " + painting.savedAt.substr(0, 16);
}

void PaintingGallery::OpenGallery() {
  if (galleryPanel) galleryPanel->SetActive(true);
  CloseLargeView();
  firstRow = 0;  // the newest first
  warnedUnstored_ = false;
  FillThumbnails();
}

void PaintingGallery::CloseGallery() {
  CloseLargeView();
  if (galleryPanel) galleryPanel->SetActive(false);
}

void PaintingGallery::FillThumbnails() {
  listed_ = pd::Paintings::List();
  // A new listing forgets earlier failures, so each painting gets another try.
  unreadable_.assign(listed_.size(), false);
  unmade_.clear();
  making_.reset();  // its painting may be gone or listed at another place
  if (thumbnailGrid) {
    const std::vector<pd::SceneObject*> old = thumbnailGrid->Children();
    for (pd::SceneObject* child : old) {
      child->SetActive(false);
      pd::Destroy(*child);
    }
  }
  slots_.clear();
  pageJustShown_ = true;  // the listing had this frame
  if (emptyNote) emptyNote->Object().SetActive(listed_.empty());
  if (!thumbnailGrid || !thumbnailTemplate) {
    pd::Log::Warning("PaintingGallery on " + Object().Name() + ": no thumbnail grid or template, nothing listed");
    return;
  }
  // A negative maxThumbnails becomes 0 before the cast, which would otherwise turn it into a huge
  // count.
  const std::size_t slots = std::min(listed_.size(), static_cast<std::size_t>(std::max(maxThumbnails, 0)));
  for (std::size_t i = 0; i < slots; ++i) slots_.emplace_back(&pd::Instantiate(*thumbnailTemplate, *thumbnailGrid));
  ShowPage();
}

std::int32_t PaintingGallery::Rows() const {
  // Rounds up, so a part-filled row counts: 13 paintings in 4 columns give (13 + 3) / 4 = 4 rows.
  const auto perRow = static_cast<std::size_t>(std::max(columns, 1));
  return static_cast<std::int32_t>((listed_.size() + perRow - 1) / perRow);
}

std::int32_t PaintingGallery::LastFirstRow() const {
  // With 12 thumbnails in 4 columns 3 rows show, so 4 rows in all leave 1 as the last top row; a
  // list that fits gives 0.
  const std::int32_t shownRows = std::max(maxThumbnails / std::max(columns, 1), 1);
  return std::max(Rows() - shownRows, 0);
}

void PaintingGallery::ShowPage() {
  // Callers may leave firstRow out of range, for example after a deletion shortened the list.
  firstRow = std::clamp(firstRow, 0, LastFirstRow());
  unmade_.clear();
  const std::size_t first = static_cast<std::size_t>(firstRow) * static_cast<std::size_t>(std::max(columns, 1));
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (!slots_[i]) continue;
    pd::SceneObject& thumbnail = *slots_[i];
    const std::size_t index = first + i;
    // The last page may be part-filled: with 13 paintings and firstRow 1, slots 0 to 8 show
    // paintings 4 to 12 and the other three hide.
    thumbnail.SetActive(index < listed_.size());
    if (index >= listed_.size()) continue;
    thumbnail.SetName("Painting" + std::to_string(index));
    if (auto* opener = thumbnail.GetComponent<GalleryThumbnail>()) opener->index = static_cast<std::int32_t>(index);
    std::string caption = CaptionOf(listed_[index]);
    if (unreadable_[index]) caption += "  \u00b7  " + unreadableCaption;
    if (pd::SceneObject* label = thumbnail.FindChild("Caption")) {
      if (auto* text = label->GetComponent<pd::Text>()) text->text = caption;
    }
    if (auto* picture = thumbnail.GetComponentInChildren<pd::Picture>(true)) {
      picture->file = pd::Paintings::ThumbnailOf(listed_[index]);
      picture->maxWidth = thumbnailWidth;
      // Queued for OnFrame. A painting that already failed is left out, or it would be tried again
      // without end.
      if (picture->file.empty() && !unreadable_[index]) unmade_.push_back(index);
    }
  }
  if (scrollbar) {
    const std::int32_t last = LastFirstRow();
    scrollbar->Object().SetActive(last > 0);
    // The handle covers the share of rows in view, 3 of 4 giving 0.75.
    scrollbar->size =
        Rows() > 0 ? std::min(1.0f, static_cast<float>(Rows() - last) / static_cast<float>(Rows())) : 1.0f;
    scrollbar->value = last > 0 ? static_cast<float>(firstRow) / static_cast<float>(last) : 0.0f;
    // Remembering the value set here keeps OnFrame from taking it for a move by the player.
    scrolledTo_ = scrollbar->value;
  }
}

void PaintingGallery::ScrollTo(std::int32_t row) {
  firstRow = row;
  ShowPage();
  pageJustShown_ = true;
}

void PaintingGallery::OnFrame() {
  // Nothing is made while the screen is hidden; OpenGallery lists again and drops a half-made
  // thumbnail.
  if (!galleryPanel || !galleryPanel->ActiveInHierarchy()) return;
  if (scrollbar && scrollbar->value != scrolledTo_) {
    // Rounds to a whole row: value 0.4 with last top row 3 gives 1.2, so row 1, and ShowPage then
    // moves the bar to 1/3.
    ScrollTo(static_cast<std::int32_t>(std::lround(std::clamp(scrollbar->value, 0.0f, 1.0f) * LastFirstRow())));
  }
  if (std::exchange(pageJustShown_, false)) return;
  // A part of one painting read a frame: a gallery of old paintings never stalls a frame long.
  if (!making_) {
    if (unmade_.empty()) return;
    // The index is kept apart from unmade_, which ShowPage rebuilds if the player scrolls during
    // the making.
    makingIndex_ = unmade_.front();
    unmade_.erase(unmade_.begin());
    making_ = pd::Paintings::StartThumbnail(listed_[makingIndex_]);
  }
  // True means parts remain, so Finish runs only after the last one.
  if (making_->Step()) return;
  std::string error;
  const std::string file = making_->Finish(error);
  making_.reset();
  // An empty file means no thumbnail could be made; a file together with an error means it was
  // made but not stored.
  if (file.empty()) {
    pd::Log::Warning("gallery: no thumbnail for " + listed_[makingIndex_].path + ": " + error);
    unreadable_[makingIndex_] = true;
  } else if (!error.empty() && !std::exchange(warnedUnstored_, true)) {
    // A full disk or a folder that cannot be written: the painting is fine; one warning an opening.
    pd::Log::Warning("gallery: " + error);
  }
  // Shows the new thumbnail or the unreadable caption, and rebuilds unmade_ from what the page
  // still lacks.
  ShowPage();
}

void PaintingGallery::ShowPainting(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= listed_.size()) return;
  shownIndex = index;
  const pd::PaintingFile& painting = listed_[static_cast<std::size_t>(index)];
  if (largePicture) largePicture->file = painting.path;
  if (largeCaption) largeCaption->text = CaptionOf(painting);
  if (deleteConfirm) deleteConfirm->SetActive(false);
  if (largeView) largeView->SetActive(true);
}

void PaintingGallery::CloseLargeView() {
  // With -1 AskToDelete and ConfirmDelete do nothing.
  shownIndex = -1;
  if (deleteConfirm) deleteConfirm->SetActive(false);
  if (largeView) largeView->SetActive(false);
  if (largePicture) largePicture->file.clear();
}

void PaintingGallery::AskToDelete() {
  if (shownIndex < 0) return;
  if (deleteConfirm) deleteConfirm->SetActive(true);
}

void PaintingGallery::ConfirmDelete() {
  if (shownIndex < 0 || static_cast<std::size_t>(shownIndex) >= listed_.size()) return;
  // Copied first, because CloseLargeView resets shownIndex and FillThumbnails replaces listed_.
  const std::string path = listed_[static_cast<std::size_t>(shownIndex)].path;
  CloseLargeView();
  pd::Paintings::Delete(path);
  // firstRow is kept, so the player stays at the same rows unless the list became too short.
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
  // ShowPage sets index whenever the slot gets another painting; without a gallery the press does
  // nothing.
  if (auto* gallery = pd::FindOfType<PaintingGallery>()) gallery->ShowPainting(index);
}

}  // namespace pindrelle
