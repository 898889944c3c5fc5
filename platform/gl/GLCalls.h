#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform::gl {

// The OpenGL 1.x calls the 2D back end and the 3D renderer make, over the
// context current on the calling thread. Only this layer sees the GL headers;
// everything above names the state it wants through these enums.

enum class Capability {
    Blend,
    AlphaTest,
    Texture2D,
    ScissorTest,
    DepthTest,
    Dither,
    Multisample,
    CullFace
};
enum class BlendFactor {
    Zero,
    One,
    SrcColor,
    OneMinusSrcColor,
    DstColor,
    OneMinusDstColor,
    SrcAlpha,
    OneMinusSrcAlpha
};
enum class TexEnvMode { Replace, Modulate, Decal };
enum class PixelFormat { RGBA, RGB };
enum class ReadBuffer { Front, Back };

// The GL values of the texture target and the formats and filters the texture
// records keep, as the loader's callers pass them.
constexpr int32_t TEXTURE_2D = 0x0DE1;
constexpr int32_t FORMAT_RGB = 0x1907;
constexpr int32_t FORMAT_RGBA = 0x1908;
constexpr int32_t FILTER_NEAREST = 0x2600;
constexpr int32_t FILTER_LINEAR = 0x2601;

struct TexturedVertex {
    float u, v;
    float x, y;
};

void setEnabled(Capability capability, bool on);
bool isEnabled(Capability capability);
void blendFunc(BlendFactor source, BlendFactor destination);
std::array<BlendFactor, 2> blendFunc();
void texEnvMode(TexEnvMode mode);
TexEnvMode texEnvMode();
void alphaFuncGreater(float reference);
// The depth comparison as GL's own enumerant.
int32_t depthFunc();
void smoothShading();

void viewport(int32_t x, int32_t y, int32_t width, int32_t height);
void scissor(int32_t x, int32_t y, int32_t width, int32_t height);
std::array<int32_t, 4> scissorBox();
// Projection = orthographic (0, width) x (0, height); model-view = identity.
void ortho2D(int32_t width, int32_t height);
// Saves every server and client state group and the projection and
// model-view matrices; popState puts them back. One level is enough for
// drawing that someone else's state must not see.
void pushState();
void popState();

void clearColor(float r, float g, float b, float a);
void clearColorBuffer();
void flush();
// Waits until every call so far has been carried out.
void finish();
void color(float r, float g, float b, float a);
void quad(float x0, float y0, float x1, float y1);
// Axis-aligned quads between the corners (x0, y0) and (x1, y1) of each, in one batch.
struct QuadCorners {
    float x0, y0, x1, y1;
};
void quads(std::span<const QuadCorners> corners);
void texturedQuad(const std::array<TexturedVertex, 4>& corners);

uint32_t genTexture();
void bindTexture(int32_t target, uint32_t name);
void deleteTexture(uint32_t name);
bool isTexture(uint32_t name);
void textureParameters(int32_t target, int32_t minFilter, int32_t magFilter);
// Uploads tightly packed rows (top row first), setting the unpack alignment
// to 1 so rows of any length are read as they lie.
void texImage2D(int32_t target, int32_t internalFormat, int32_t width, int32_t height,
                PixelFormat format, const uint8_t* pixels);
int32_t maxTextureSize();

// Rows of 0xAARRGGBB from the bottom row of the buffer up, as GL reads them.
std::vector<uint32_t> readPixels(ReadBuffer buffer, int32_t x, int32_t y, int32_t width,
                                 int32_t height);
struct FramebufferBits {
    int32_t red, green, blue, alpha, depth;
};
FramebufferBits framebufferBits();
// The first pending GL error as text, or empty; clears every pending error.
std::string takeError();

}  // namespace platform::gl
