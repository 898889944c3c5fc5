/*
 * Implements the tiled layer without a grid: the dimensions, image and cell contents are dropped,
 * and the queries return 0 for whatever indices they get.
 */
#include "emulator/profile/lcdui/game/TiledLayer.h"

namespace lcdui {

TiledLayer::TiledLayer(int32_t, int32_t, const std::shared_ptr<Image>&, int32_t, int32_t) {}

void TiledLayer::paint(Graphics&) {}
// Returns 0 on each call, so the result cannot tell one animated tile from another.
int32_t TiledLayer::createAnimatedTile(int32_t) {
    return 0;
}
void TiledLayer::fillCells(int32_t, int32_t, int32_t, int32_t, int32_t) {}
int32_t TiledLayer::getAnimatedTile(int32_t) {
    return 0;
}
// No bounds are checked, as nothing is indexed; a cell reads 0 even after setCell or fillCells.
int32_t TiledLayer::getCell(int32_t, int32_t) {
    return 0;
}
void TiledLayer::setAnimatedTile(int32_t, int32_t) {}
void TiledLayer::setCell(int32_t, int32_t, int32_t) {}
void TiledLayer::setStaticTileSet(const std::shared_ptr<Image>&, int32_t, int32_t) {}
int32_t TiledLayer::getCellHeight() {
    return 0;
}
int32_t TiledLayer::getCellWidth() {
    return 0;
}
int32_t TiledLayer::getColumns() {
    return 0;
}
int32_t TiledLayer::getRows() {
    return 0;
}

}  // namespace lcdui
