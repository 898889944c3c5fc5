/*
 * Declares the sprite as a layer with frames, a reference pixel, a transform and collision tests,
 * but with no data fields behind them. Every operation can therefore be called in any order, and
 * none influences a later one.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "emulator/profile/lcdui/game/Layer.h"

namespace lcdui {

// Forward declarations are enough here, since both types appear only behind references and shared
// pointers.
class Image;
class TiledLayer;

// A sprite that draws nothing, never animates and never collides.
class Sprite : public Layer {
  public:
    // The numbering is not by angle. The values from 4 up are the quarter turns, which swap width
    // and height: a 10 x 20 frame under TRANS_ROT90 (5) would cover 20 x 10, while under
    // TRANS_ROT180 (3) it stays 10 x 20.
    static constexpr int32_t TRANS_NONE = 0, TRANS_MIRROR_ROT180 = 1, TRANS_MIRROR = 2,
                             TRANS_ROT180 = 3, TRANS_MIRROR_ROT270 = 4, TRANS_ROT90 = 5,
                             TRANS_ROT270 = 6, TRANS_MIRROR_ROT90 = 7;

    explicit Sprite(const std::shared_ptr<Image>& image);
    Sprite(const std::shared_ptr<Image>& image, int32_t frameWidth, int32_t frameHeight);
    // Being explicit, it allows Sprite b(a) but rejects Sprite b = a and passing a sprite by
    // value.
    explicit Sprite(const Sprite& s);

    void paint(Graphics& g) override;
    virtual void defineCollisionRectangle(int32_t x, int32_t y, int32_t width, int32_t height);
    virtual void defineReferencePixel(int32_t x, int32_t y);
    virtual int32_t getFrameSequenceLength();
    virtual int32_t getRawFrameCount();
    virtual int32_t getRefPixelX();
    virtual int32_t getRefPixelY();
    virtual void nextFrame();
    virtual void prevFrame();
    virtual void setFrame(int32_t sequenceIndex);
    virtual void setFrameSequence(const std::vector<int32_t>& sequence);
    virtual void setImage(const std::shared_ptr<Image>& img, int32_t frameWidth,
                          int32_t frameHeight);
    virtual void setRefPixelPosition(int32_t x, int32_t y);
    virtual void setTransform(int32_t transform);
    bool collidesWith(const std::shared_ptr<Image>& image, int32_t x, int32_t y, bool pixelLevel);
    bool collidesWith(const Sprite& s, bool pixelLevel);
    bool collidesWith(const TiledLayer& t, bool pixelLevel);
    int32_t getFrame();
};

}  // namespace lcdui
