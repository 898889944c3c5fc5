#pragma once

#include "platform/gl/GLApi.h"

namespace m3g {

// The fixed-function GL calls the engine draws with.
using GLApi = platform::gl::GLApi;

}  // namespace m3g
