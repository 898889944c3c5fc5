/*
 * Holds one texture level's pixels as a shared array that is replaced whole.
 */
#include "m3g/TextureImage2D.h"

#include <utility>

#include "base/Errors.h"

namespace m3g {

TextureImage2D::TextureImage2D(Pixels p) {
    setImage(std::move(p));
}

const TextureImage2D::Pixels& TextureImage2D::getPixels() const {
    return pixels;
}

void TextureImage2D::setImage(Pixels p) {
    // Tested before the assignment, so a refused call keeps the old pixels.
    if (!p) {
        throw base::RuntimeException("null pixels!");
    }
    pixels = std::move(p);
}

}  // namespace m3g
