#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "m3g/Object3D.h"
#include "m3g/Transform.h"
#include "m3g/Vec4f.h"

namespace m3g {

class VertexArray;

// The vertex attributes of a submesh: positions with scale and bias, normals,
// colours (or one default colour) and texture coordinates per texture unit.
// All arrays present share one vertex count.
class VertexBuffer : public Object3D {
  public:
    // Bits of the array mask; texture unit i has TEXCOORD0 << i.
    static constexpr int32_t POSITION = 1;
    static constexpr int32_t NORMAL = 2;
    static constexpr int32_t COLOR = 4;
    static constexpr int32_t TEXCOORD0 = 8;
    static constexpr int32_t TEXCOORD1 = 16;
    static constexpr int32_t NUM_TEXTURE_UNITS = 2;

    // A texture-coordinate client array; values empty: the array is disabled.
    struct TexCoordArray {
        int32_t size = 0;
        std::vector<float> values;
    };

    // What load hands to the renderer's client arrays. Positions and normals
    // are integers, texture coordinates floats, colours unsigned bytes. The
    // colour view points into the buffer or its colour array and stays valid
    // until either changes.
    struct ClientArrays {
        int32_t positionSize = 0;
        std::vector<int32_t> positions;
        // Empty: the normal array is disabled.
        std::vector<int32_t> normals;
        std::array<TexCoordArray, NUM_TEXTURE_UNITS> texCoords;
        // Empty: the colour array is disabled and currentColor (RGBA) is used.
        std::span<const uint8_t> colors;
        int32_t colorSize = 0;
        std::array<uint8_t, 4> currentColor{};
    };

    VertexBuffer() = default;

    std::shared_ptr<Object3D> createClone() const override;
    int32_t doGetReferences(References* refs) const override;
    bool isCompatible(const AnimationTrack& track) const override;
    // COLOR replaces the default colour's RGB, ALPHA its alpha.
    void updateProperty(int32_t property, std::span<const float> value) override;

    // Post-multiplies modelView by the position bias and scale, and each
    // texture matrix of a unit with coordinates by that unit's bias and scale.
    virtual void applyScaleBias(Transform& modelView, std::span<Transform> textureMatrices) const;
    // A buffer whose arrays are copies of these, with the same scales, biases
    // and default colour (the drawn buffer of a morphing mesh).
    virtual std::shared_ptr<VertexBuffer> cloneData() const;
    virtual std::shared_ptr<VertexArray> getColors() const;
    virtual int32_t getDefaultColor() const;
    // False without normals; else the raw normal, w = 1.
    virtual bool getNormalVertex(int32_t index, Vec4f& out) const;
    virtual std::shared_ptr<VertexArray> getNormals() const;
    virtual int32_t getNumVertices() const;
    // scaleBias, when given, receives the scale and the three bias values.
    virtual std::shared_ptr<VertexArray> getPositions(
        std::optional<std::span<float>> scaleBias) const;
    // scaleBias, when given, receives the scale and the unit's bias values.
    virtual std::shared_ptr<VertexArray> getTexCoords(
        int32_t index, std::optional<std::span<float>> scaleBias) const;
    // False when the unit has no coordinates; else (s, t) scaled and biased, r = 0, q = 1.
    virtual bool getTexVertex(int32_t index, int32_t unit, Vec4f& out) const;
    // Position index with scale and bias, w = 1.
    virtual void getVertex(int32_t index, Vec4f& out) const;
    virtual int32_t getVertexCount() const;
    // The client arrays for one draw; the mask bits required must all be present.
    virtual ClientArrays load(int32_t requiredMask, float alphaFactor);
    // The same into out, reusing its storage: no allocation once it has grown.
    virtual void load(int32_t requiredMask, float alphaFactor, ClientArrays& out);
    virtual void setColors(const std::shared_ptr<VertexArray>& colors);
    virtual void setDefaultColor(int32_t argb);
    virtual void setNormals(const std::shared_ptr<VertexArray>& normals);
    // Keeps the current scale and bias.
    virtual void setPositions(const std::shared_ptr<VertexArray>& positions);
    virtual void setPositions(const std::shared_ptr<VertexArray>& positions, float scale,
                              std::optional<std::span<const float>> bias);
    // Keeps the unit's current scale and bias.
    virtual void setTexCoords(int32_t index, const std::shared_ptr<VertexArray>& texCoords);
    virtual void setTexCoords(int32_t index, const std::shared_ptr<VertexArray>& texCoords,
                              float scale, std::optional<std::span<const float>> bias);
    // Keeps vertexCount, arrayCount and arrayMask for a change of one array;
    // a vertex count that does not match the other arrays is refused.
    virtual void updateArray(const VertexArray* oldArray, const VertexArray* newArray, int32_t bit);

    // One 32-bit integer per value.
    static std::vector<int32_t> makeIntBufferByte(std::span<const int8_t> values);
    static std::vector<int32_t> makeIntBufferShort(std::span<const int16_t> values);

  private:
    static void checkUnit(int32_t index);
    // Everything but the Object3D part and the colour cache.
    void copyState(VertexBuffer& to) const;
    void checkTexCoords(int32_t index, const std::shared_ptr<VertexArray>& texCoords) const;
    static void makeIntBuffer(const VertexArray& array, std::vector<int32_t>& out);
    void loadColors(ClientArrays& out, float alphaFactor);

    int32_t vertexCount = 0;
    int32_t arrayCount = 0;
    int32_t arrayMask = 0;
    std::shared_ptr<VertexArray> vertices;
    std::shared_ptr<VertexArray> normals;
    std::shared_ptr<VertexArray> colors;
    std::array<std::shared_ptr<VertexArray>, NUM_TEXTURE_UNITS> texCoords;
    // RGBA bytes for colours drawn with an alpha factor other than 1; grows only.
    std::vector<uint8_t> colorCache;
    float vertexScale = 1.0f;
    // Absent: zero bias.
    std::optional<std::array<float, 3>> vertexBias;
    std::array<float, NUM_TEXTURE_UNITS> texScale{1.0f, 1.0f};
    // Per unit: empty (zero bias) or one value per component.
    std::array<std::vector<float>, NUM_TEXTURE_UNITS> texBias;
    int32_t defaultColor = static_cast<int32_t>(0xFFFFFFFFu);
};

}  // namespace m3g
