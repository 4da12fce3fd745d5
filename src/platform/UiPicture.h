#pragma once
// A UI picture: a PNG file stretched over its object's rect (gallery thumbnails, the large
// view of a painting). A file that cannot be read draws nothing, after one warning.
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace pd {

class Picture : public Registered<Picture, Component> {
 public:
  static constexpr const char* kTypeName = "Picture";

  std::string file;                    ///< a PNG file's path; empty shows nothing
  Color color{1.0f, 1.0f, 1.0f, 1.0f};  ///< multiplies the picture's pixels
  int maxWidth = 0;                     ///< kept at most this many pixels wide (thumbnails); 0: as it is

  static void Describe(Fields<Picture>& f) {
    f.Field("file", &Picture::file).Field("color", &Picture::color).Field("maxWidth", &Picture::maxWidth);
  }
};

}  // namespace pd
