#pragma once
// The game controllers plugged in: each is opened as SDL announces it (those present at start
// are announced too) so its buttons and stick send events, and closed when it is pulled out.
#include <memory>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace pd::sdl {

class GameControllers {
 public:
  /// Starts SDL's game controller support; without it the game plays on without controllers.
  GameControllers();
  ~GameControllers();
  GameControllers(const GameControllers&) = delete;
  GameControllers& operator=(const GameControllers&) = delete;

  /// Opens or closes a controller on SDL's device events; other events are left alone.
  void Handle(const SDL_Event& event);
  /// Closes every controller and SDL's controller support (before SDL itself quits).
  void CloseAll();
  /// How many controllers are open.
  std::size_t Count() const { return open_.size(); }

 private:
  struct Closer {
    void operator()(_SDL_GameController* controller) const;
  };
  std::vector<std::unique_ptr<_SDL_GameController, Closer>> open_;
  bool started_ = false;
};

}  // namespace pd::sdl
