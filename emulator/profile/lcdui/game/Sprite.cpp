/*
 * Implements the sprite without any state: images, frames, reference pixels and transforms are
 * accepted and dropped, and the queries return constants.
 */
#include "emulator/profile/lcdui/game/Sprite.h"

namespace lcdui {

Sprite::Sprite(const std::shared_ptr<Image>&) {}
Sprite::Sprite(const std::shared_ptr<Image>&, int32_t, int32_t) {}
// Names the default Layer constructor because a copy has no layer state to carry over.
Sprite::Sprite(const Sprite&) : Layer() {}

void Sprite::paint(Graphics&) {}
void Sprite::defineCollisionRectangle(int32_t, int32_t, int32_t, int32_t) {}
void Sprite::defineReferencePixel(int32_t, int32_t) {}
int32_t Sprite::getFrameSequenceLength() {
    return 0;
}
// Zero even for a sprite built with frame sizes, so callers must not divide by it.
int32_t Sprite::getRawFrameCount() {
    return 0;
}
int32_t Sprite::getRefPixelX() {
    return 0;
}
int32_t Sprite::getRefPixelY() {
    return 0;
}
void Sprite::nextFrame() {}
void Sprite::prevFrame() {}
void Sprite::setFrame(int32_t) {}
void Sprite::setFrameSequence(const std::vector<int32_t>&) {}
void Sprite::setImage(const std::shared_ptr<Image>&, int32_t, int32_t) {}
void Sprite::setRefPixelPosition(int32_t, int32_t) {}
void Sprite::setTransform(int32_t) {}
bool Sprite::collidesWith(const std::shared_ptr<Image>&, int32_t, int32_t, bool) {
    return false;
}
// False whatever the positions, even for a sprite tested against itself.
bool Sprite::collidesWith(const Sprite&, bool) {
    return false;
}
bool Sprite::collidesWith(const TiledLayer&, bool) {
    return false;
}
int32_t Sprite::getFrame() {
    return 0;
}

}  // namespace lcdui
