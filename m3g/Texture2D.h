#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "m3g/GLApi.h"
#include "m3g/GLContext.h"
#include "m3g/TextureImage2D.h"
#include "m3g/Transformable.h"

namespace m3g {

class Image2D;

// An Image2D bound to an OpenGL texture object with filtering, wrapping,
// blending and a texture matrix (the composite transform).
class Texture2D : public Transformable {
  public:
    static constexpr int32_t FILTER_BASE_LEVEL = 208;
    static constexpr int32_t FILTER_LINEAR = 209;
    static constexpr int32_t FILTER_NEAREST = 210;
    static constexpr int32_t FUNC_ADD = 224;
    static constexpr int32_t FUNC_BLEND = 225;
    static constexpr int32_t FUNC_DECAL = 226;
    static constexpr int32_t FUNC_MODULATE = 227;
    static constexpr int32_t FUNC_REPLACE = 228;
    static constexpr int32_t WRAP_CLAMP = 240;
    static constexpr int32_t WRAP_REPEAT = 241;

    // Each side a power of two from 1 to the largest texture dimension.
    explicit Texture2D(const std::shared_ptr<Image2D>& image);
    // The GL name goes back to the context that made it.
    ~Texture2D() override;
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    std::shared_ptr<Object3D> createClone() const override;
    int32_t doGetReferences(References* refs) const override;
    bool isCompatible(const AnimationTrack& track) const override;
    // COLOR stores the whole packed colour, alpha included.
    void updateProperty(int32_t property, std::span<const float> value) override;

    // Binds and uploads the texture on the active texture unit.
    virtual void apply(GLApi& gl);
    virtual int32_t getBlendColor() const;
    virtual int32_t getBlending() const;
    virtual std::shared_ptr<Image2D> getImage() const;
    virtual int32_t getWrappingS() const;
    virtual int32_t getWrappingT() const;
    virtual bool isMipmaped() const;
    // Keeps the low 24 bits.
    virtual void setBlendColor(int32_t rgb);
    virtual void setBlending(int32_t func);
    virtual void setFiltering(int32_t levelFilter, int32_t imageFilter);
    virtual void setImage(const std::shared_ptr<Image2D>& image);
    virtual void setWrapping(int32_t wrapS, int32_t wrapT);

    // 2D texturing off on the active unit.
    static void applyDefaults(GLApi& gl);
    static void checkDimension(int32_t d);
    // floor(log2(v)) for v >= 1.
    static int32_t log2(int32_t v);

  private:
    struct Uninitialized {};
    explicit Texture2D(Uninitialized) {}

    static void checkImage(const std::shared_ptr<Image2D>& image);
    // Levels 1 .. levels - 1 from level 0.
    void generateMipmap();
    // The next level of a w x h level of c components.
    static std::vector<uint8_t> generateAveragedBitmap(std::span<const uint8_t> level, int32_t w,
                                                       int32_t h, int32_t c);
    // A side of the next level: halved, never below 1.
    static int32_t newLength(int32_t length);
    void setLevel(size_t level, TextureImage2D::Pixels pixels);

    int32_t levelFilter = FILTER_BASE_LEVEL;
    int32_t imageFilter = FILTER_NEAREST;
    int32_t wrapS = WRAP_REPEAT;
    int32_t wrapT = WRAP_REPEAT;
    int32_t format = 0;
    std::shared_ptr<Image2D> image;
    int32_t texObjName = 0;
    // The context that made texObjName, which deletes it with this texture.
    GLContext::TextureOrigin texObjOrigin;
    // Empty until the first apply; a null entry is a level not yet built.
    std::vector<std::unique_ptr<TextureImage2D>> mipmapImages;
    int32_t levels = 1;
    int32_t blendFunc = FUNC_MODULATE;
    int32_t blendColor = 0;
    bool newImage = true;
    // The image version level 0 was built from; each texture keeps its own,
    // so textures sharing an image all see a change.
    uint64_t uploadedVersion = 0;
    // Scratch for the texture matrix, kept so that applying does not allocate.
    Transform compositeScratch;
};

}  // namespace m3g
