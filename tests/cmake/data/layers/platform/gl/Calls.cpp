#include <GL/gl.h>
#include <EGL/egl.h>
