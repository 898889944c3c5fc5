/*
 * Declares the tiled layer's grid interface, with cells, static tiles and animated tiles, over a
 * class that has no data fields. Writes through it leave no trace for the reading operations.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "emulator/profile/lcdui/game/Layer.h"

namespace lcdui {

class Image;

// A tiled layer that keeps no cells and draws nothing.
class TiledLayer : public Layer {
  public:
    TiledLayer(int32_t columns, int32_t rows, const std::shared_ptr<Image>& image,
               int32_t tileWidth, int32_t tileHeight);

    void paint(Graphics& g) override;
    virtual int32_t createAnimatedTile(int32_t staticTileIndex);
    virtual void fillCells(int32_t col, int32_t row, int32_t numCols, int32_t numRows,
                           int32_t tileIndex);
    virtual int32_t getAnimatedTile(int32_t animatedTileIndex);
    virtual int32_t getCell(int32_t col, int32_t row);
    virtual void setAnimatedTile(int32_t animatedTileIndex, int32_t staticTileIndex);
    virtual void setCell(int32_t col, int32_t row, int32_t tileIndex);
    virtual void setStaticTileSet(const std::shared_ptr<Image>& image, int32_t tileWidth,
                                  int32_t tileHeight);
    // The four size queries are not virtual: a subclass that redeclares them is bypassed by calls
    // made through a TiledLayer reference.
    int32_t getCellHeight();
    int32_t getCellWidth();
    int32_t getColumns();
    int32_t getRows();
};

}  // namespace lcdui
