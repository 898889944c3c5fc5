#include "platform/gl/Calls.h"
#include <GL/gl.h>
