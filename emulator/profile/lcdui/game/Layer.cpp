/*
 * Answers the layer queries with constants and ignores changes: after setPosition(5, 7), getX and
 * getY still return 0.
 */
#include "emulator/profile/lcdui/game/Layer.h"

namespace lcdui {

Layer::Layer() = default;

void Layer::move(int32_t, int32_t) {}
void Layer::setPosition(int32_t, int32_t) {}
void Layer::setVisible(bool) {}
int32_t Layer::getHeight() {
    return 0;
}
int32_t Layer::getWidth() {
    return 0;
}
int32_t Layer::getX() {
    return 0;
}
int32_t Layer::getY() {
    return 0;
}
bool Layer::isVisible() {
    return false;
}

}  // namespace lcdui
