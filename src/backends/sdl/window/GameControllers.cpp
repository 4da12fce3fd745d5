/*
 * Keeps SDL's game controllers open from their added event to their removed event, each held by a
 * unique_ptr whose deleter closes it.
 */
#include "backends/sdl/window/GameControllers.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

namespace pd::sdl {

void GameControllers::Closer::operator()(_SDL_GameController* controller) const { SDL_GameControllerClose(controller); }

GameControllers::GameControllers() {
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!started_) std::fprintf(stderr, "pindrelle: game controllers cannot be used: %s\n", SDL_GetError());
}

GameControllers::~GameControllers() { CloseAll(); }

void GameControllers::CloseAll() {
  open_.clear();
  // Runs after the clear, since controllers must be closed while the subsystem lives; started_
  // then makes a second call, such as the destructor's, harmless.
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  started_ = false;
}

void GameControllers::Handle(const SDL_Event& event) {
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
      open_.emplace_back(controller);
    } else {
      std::fprintf(stderr, "pindrelle: a game controller cannot be opened: %s\n", SDL_GetError());
    }
  } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
    // A removal carries an instance id, whereas an arrival carries a device index.
    SDL_GameController* gone = SDL_GameControllerFromInstanceID(event.cdevice.which);
    std::erase_if(open_, [gone](const auto& controller) { return controller.get() == gone; });
  }
}

}  // namespace pd::sdl
