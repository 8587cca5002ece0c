#pragma once
// Some GL drivers compile a shader again for each combination of blending, texture and target
// format it is drawn with, and only at the first draw of that combination (Mesa's llvmpipe takes
// tens of milliseconds for one). The renderer's changed-area frames draw in two such states: the
// items into its kept picture, and the kept picture copied onto the screen. This makes the copy
// once, from a scratch picture of the kept picture's size into the framebuffer bound, so that
// a driver keeping its compiled shaders (Mesa does, in its shader cache folder) has the copy's
// ready when the renderer first needs it, even when that is in another context.
#include <string>

namespace Platform::Gles {

// In the current context, over whatever the bound framebuffer holds (which stays bound). False,
// with the reason, when the scratch picture or the batch's program could not be made.
bool WarmUpScreenCopy(int width, int height, std::string* error);

}  // namespace Platform::Gles
