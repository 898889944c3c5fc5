// A reference program on the bare library.
#include <SDL.h>
