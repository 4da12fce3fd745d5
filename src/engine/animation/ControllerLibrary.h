#pragma once
// Where Animators get their controllers: a named file is read once per run and shared by
// every animator that names it; an inline document is read for its animator.
#include <memory>
#include <string>

#include "engine/animation/AnimatorController.h"
#include "platform/Animator.h"

namespace pd::engine {

/// The controller a source names, or nullptr (nothing named, or a faulty file: logged as an
/// error once per file; `owner` names the animator's object in the log line).
std::shared_ptr<const AnimatorController> LoadController(const AnimatorControllerSource& source, const std::string& owner);
/// Forgets the controllers read so far (a test, or content that changed on disk).
void ClearControllerCache();

}  // namespace pd::engine
