#include "Planted.h"

namespace planted {

// Left out by the configuration: neighbouring parameters of one type.
int area(int width, int height) {
    return width * height;
}

}  // namespace planted
