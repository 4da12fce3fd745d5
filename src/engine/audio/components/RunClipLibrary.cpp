/*
 * Holds the clip library in a function-local static, so even concurrent first calls build it once.
 */
#include "engine/audio/components/RunClipLibrary.h"

namespace pd::engine {

const ClipLibrary& RunClipLibrary() {
  static const ClipLibrary library;
  return library;
}

}  // namespace pd::engine
