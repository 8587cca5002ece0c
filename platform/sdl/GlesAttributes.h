#pragma once
// The GL context every SDL surface of the game asks for, before its window is made: OpenGL ES 2,
// 8 bits a colour channel, no depth buffer (a 2D painter: the tree's order is the depth). The
// window, the offscreen pictures and the GL tests all draw with the same renderer, so they ask
// for the same context.
#include <SDL.h>

namespace Platform::Sdl {

inline void AskForGles2Context() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

}  // namespace Platform::Sdl
