/*
 * Puts OpenGL calls behind an abstract class, so that the code using it depends on no particular
 * implementation. The calls keep OpenGL's model of current state: a matrix, texture or buffer is
 * selected first, with matrixMode, activeTexture or a bind call, and what follows acts on that
 * selection. Draw calls then use whatever state, matrices and client arrays are set at that
 * moment. Array arguments travel as spans, which carry their own length.
 */
#pragma once

#include <cstdint>
#include <span>

namespace platform::gl {

// The fixed-function OpenGL calls the 3D engine's rendering-state objects
// make. OpenGLApi implements them over the current context; the state
// objects never touch OpenGL themselves. Enumerants carry OpenGL's own values
// so an implementation can pass them straight through.
class GLApi {
  public:
    // Capabilities
    static constexpr int32_t ALPHA_TEST = 0x0BC0;
    static constexpr int32_t BLEND = 0x0BE2;
    // While this is on, the current colour overwrites the material parameters chosen with
    // colorMaterial, so values set for them with materialfv do not last.
    static constexpr int32_t COLOR_MATERIAL = 0x0B57;
    static constexpr int32_t CULL_FACE = 0x0B44;
    static constexpr int32_t DEPTH_TEST = 0x0B71;
    static constexpr int32_t FOG = 0x0B60;
    static constexpr int32_t LIGHTING = 0x0B50;
    // Applies the polygonOffset shift to the depth of filled polygons, so that surfaces lying in
    // the same plane do not flicker against each other.
    static constexpr int32_t POLYGON_OFFSET_FILL = 0x8037;
    static constexpr int32_t TEXTURE_2D = 0x0DE1;
    static constexpr int32_t SCISSOR_TEST = 0x0C11;
    // Brings normals back to unit length after the model-view transform; without it a scaled model
    // is lit too brightly or too darkly.
    static constexpr int32_t NORMALIZE = 0x0BA1;
    static constexpr int32_t DITHER = 0x0BD0;
    static constexpr int32_t MULTISAMPLE = 0x809D;

    // Comparison functions
    static constexpr int32_t LEQUAL = 0x0203;
    static constexpr int32_t GREATER = 0x0204;
    static constexpr int32_t GEQUAL = 0x0206;
    static constexpr int32_t ALWAYS = 0x0207;

    // Blend factors
    static constexpr int32_t ZERO = 0;
    static constexpr int32_t ONE = 1;
    static constexpr int32_t SRC_COLOR = 0x0300;
    static constexpr int32_t SRC_ALPHA = 0x0302;
    static constexpr int32_t ONE_MINUS_SRC_ALPHA = 0x0303;
    static constexpr int32_t DST_COLOR = 0x0306;

    // Faces, polygon modes, shading, winding, hints
    static constexpr int32_t FRONT = 0x0404;
    static constexpr int32_t BACK = 0x0405;
    static constexpr int32_t FRONT_AND_BACK = 0x0408;
    static constexpr int32_t FILL = 0x1B02;
    static constexpr int32_t LIGHT_MODEL_LOCAL_VIEWER = 0x0B51;
    static constexpr int32_t LIGHT_MODEL_TWO_SIDE = 0x0B52;
    static constexpr int32_t LIGHT_MODEL_AMBIENT = 0x0B53;
    static constexpr int32_t FLAT = 0x1D00;
    static constexpr int32_t SMOOTH = 0x1D01;
    static constexpr int32_t CW = 0x0900;
    static constexpr int32_t CCW = 0x0901;
    static constexpr int32_t PERSPECTIVE_CORRECTION_HINT = 0x0C50;
    static constexpr int32_t FASTEST = 0x1101;
    static constexpr int32_t NICEST = 0x1102;

    // Material parameters
    static constexpr int32_t AMBIENT = 0x1200;
    static constexpr int32_t DIFFUSE = 0x1201;
    static constexpr int32_t SPECULAR = 0x1202;
    static constexpr int32_t EMISSION = 0x1600;
    static constexpr int32_t SHININESS = 0x1601;
    static constexpr int32_t AMBIENT_AND_DIFFUSE = 0x1602;

    // Lights; light i is LIGHT0 + i
    static constexpr int32_t LIGHT0 = 0x4000;
    // Transformed by the model-view matrix in force when lightfv is called, so that matrix must be
    // loaded first. A fourth component of 0 makes the light directional.
    static constexpr int32_t POSITION = 0x1203;
    static constexpr int32_t SPOT_DIRECTION = 0x1204;
    static constexpr int32_t SPOT_EXPONENT = 0x1205;
    // Half the angle of the cone in degrees, from 0 to 90, or 180 for a light that shines all
    // round.
    static constexpr int32_t SPOT_CUTOFF = 0x1206;
    // The three attenuations divide the light by c + l * d + q * d * d at distance d: with 1, 0
    // and 0.01 it is halved at distance 10.
    static constexpr int32_t CONSTANT_ATTENUATION = 0x1207;
    static constexpr int32_t LINEAR_ATTENUATION = 0x1208;
    static constexpr int32_t QUADRATIC_ATTENUATION = 0x1209;

    // Fog
    static constexpr int32_t FOG_DENSITY = 0x0B62;
    static constexpr int32_t FOG_START = 0x0B63;
    static constexpr int32_t FOG_END = 0x0B64;
    static constexpr int32_t FOG_MODE = 0x0B65;
    static constexpr int32_t FOG_COLOR = 0x0B66;
    // A fragment keeps e^(-density * distance) of its own colour and takes the rest from the fog:
    // density 0.01 at distance 100 keeps about 0.37. FOG_START and FOG_END have no effect in this
    // mode.
    static constexpr int32_t EXP = 0x0800;

    // Clearing and pixel transfer
    static constexpr int32_t DEPTH_BUFFER_BIT = 0x0100;
    // The bits for clear can be joined: with DEPTH_BUFFER_BIT the mask is 0x4100. LIGHT0 has the
    // same number, so a value has meaning only together with the call that takes it.
    static constexpr int32_t COLOR_BUFFER_BIT = 0x4000;
    // The unpack settings cut a part out of a larger image: row length 256, 2 skipped rows and 10
    // skipped pixels start at pixel 2 * 256 + 10 = 522. They stay set for later uploads; a row
    // length of 0 means the width of the image itself.
    static constexpr int32_t UNPACK_ROW_LENGTH = 0x0CF2;
    static constexpr int32_t UNPACK_SKIP_ROWS = 0x0CF3;
    static constexpr int32_t UNPACK_SKIP_PIXELS = 0x0CF4;
    static constexpr int32_t UNPACK_ALIGNMENT = 0x0CF5;
    static constexpr int32_t PACK_ALIGNMENT = 0x0D05;

    // Client arrays and drawing
    static constexpr int32_t VERTEX_ARRAY = 0x8074;
    static constexpr int32_t NORMAL_ARRAY = 0x8075;
    static constexpr int32_t COLOR_ARRAY = 0x8076;
    static constexpr int32_t TEXTURE_COORD_ARRAY = 0x8078;
    // Each vertex after the second adds a triangle, so 6 vertices give 4.
    static constexpr int32_t TRIANGLE_STRIP = 0x0005;

    // Off-screen surfaces
    static constexpr int32_t FRAMEBUFFER = 0x8D40;
    static constexpr int32_t RENDERBUFFER = 0x8D41;
    static constexpr int32_t COLOR_ATTACHMENT0 = 0x8CE0;
    static constexpr int32_t DEPTH_ATTACHMENT = 0x8D00;
    static constexpr int32_t RGBA8 = 0x8058;
    static constexpr int32_t DEPTH_COMPONENT24 = 0x81A6;
    static constexpr int32_t FRAMEBUFFER_COMPLETE = 0x8CD5;

    // Matrices
    static constexpr int32_t MODELVIEW = 0x1700;
    static constexpr int32_t PROJECTION = 0x1701;
    static constexpr int32_t TEXTURE = 0x1702;

    // Textures
    static constexpr int32_t TEXTURE0 = 0x84C0;
    static constexpr int32_t TEXTURE_ENV = 0x2300;
    static constexpr int32_t TEXTURE_ENV_MODE = 0x2200;
    static constexpr int32_t TEXTURE_ENV_COLOR = 0x2201;
    static constexpr int32_t ADD = 0x0104;
    static constexpr int32_t DECAL = 0x2101;
    static constexpr int32_t MODULATE = 0x2100;
    static constexpr int32_t REPLACE = 0x1E01;
    static constexpr int32_t ALPHA = 0x1906;
    static constexpr int32_t RGB = 0x1907;
    static constexpr int32_t RGBA = 0x1908;
    static constexpr int32_t LUMINANCE = 0x1909;
    static constexpr int32_t LUMINANCE_ALPHA = 0x190A;
    static constexpr int32_t UNSIGNED_BYTE = 0x1401;
    static constexpr int32_t TEXTURE_MAG_FILTER = 0x2800;
    static constexpr int32_t TEXTURE_MIN_FILTER = 0x2801;
    static constexpr int32_t TEXTURE_WRAP_S = 0x2802;
    static constexpr int32_t TEXTURE_WRAP_T = 0x2803;
    static constexpr int32_t CLAMP = 0x2900;
    static constexpr int32_t REPEAT = 0x2901;
    static constexpr int32_t NEAREST = 0x2600;
    static constexpr int32_t LINEAR = 0x2601;
    // The four mipmap filters are valid for TEXTURE_MIN_FILTER only. They need the whole chain of
    // smaller levels; without it the texture is incomplete and its unit draws as if untextured.
    static constexpr int32_t NEAREST_MIPMAP_NEAREST = 0x2700;
    static constexpr int32_t LINEAR_MIPMAP_NEAREST = 0x2701;
    static constexpr int32_t NEAREST_MIPMAP_LINEAR = 0x2702;
    static constexpr int32_t LINEAR_MIPMAP_LINEAR = 0x2703;

    virtual ~GLApi() = default;

    virtual void enable(int32_t cap) = 0;
    virtual void disable(int32_t cap) = 0;
    virtual void depthFunc(int32_t func) = 0;
    // This also governs clear: while the flag is false, DEPTH_BUFFER_BIT clears nothing, so
    // writing must be turned on again before a depth clear.
    virtual void depthMask(bool flag) = 0;
    virtual void colorMask(bool r, bool g, bool b, bool a) = 0;
    // GREATER with a ref of 0.5 keeps a fragment of alpha 0.6 and drops one of exactly 0.5. It has
    // no effect unless ALPHA_TEST is enabled.
    virtual void alphaFunc(int32_t func, float ref) = 0;
    // The result is source * src + destination * dst. With SRC_ALPHA and ONE_MINUS_SRC_ALPHA, a
    // source of 0.8 at alpha 0.25 over 0.4 gives 0.2 + 0.3 = 0.5.
    virtual void blendFunc(int32_t src, int32_t dst) = 0;
    virtual void polygonOffset(float factor, float units) = 0;
    virtual void polygonMode(int32_t face, int32_t mode) = 0;
    virtual void cullFace(int32_t mode) = 0;
    virtual void lightModeli(int32_t pname, int32_t param) = 0;
    virtual void shadeModel(int32_t mode) = 0;
    virtual void frontFace(int32_t mode) = 0;
    virtual void hint(int32_t target, int32_t mode) = 0;
    // The number of values follows from pname: four for a colour, one for SHININESS.
    virtual void materialfv(int32_t face, int32_t pname, std::span<const float> params) = 0;
    virtual void materialf(int32_t face, int32_t pname, float param) = 0;
    virtual void colorMaterial(int32_t face, int32_t mode) = 0;
    virtual void lightf(int32_t light, int32_t pname, float param) = 0;
    virtual void lightfv(int32_t light, int32_t pname, std::span<const float> params) = 0;
    virtual void fogi(int32_t pname, int32_t param) = 0;
    virtual void fogf(int32_t pname, float param) = 0;
    virtual void fogfv(int32_t pname, std::span<const float> params) = 0;
    // unit is TEXTURE0 + index
    virtual void activeTexture(int32_t unit) = 0;
    // One new texture name.
    virtual int32_t genTexture() = 0;
    virtual void deleteTexture(int32_t name) = 0;
    virtual void bindTexture(int32_t target, int32_t name) = 0;
    // Chooses the matrix that loadMatrixf replaces. For TEXTURE it is the one of the unit last
    // given to activeTexture.
    virtual void matrixMode(int32_t mode) = 0;
    // Column-major.
    virtual void loadMatrixf(std::span<const float, 16> m) = 0;
    virtual void clearColor(float r, float g, float b, float a) = 0;
    virtual void clear(int32_t mask) = 0;
    virtual void pixelStorei(int32_t pname, int32_t param) = 0;
    // A negative y factor draws the rows downwards, which suits images stored with the top row
    // first.
    virtual void pixelZoom(float x, float y) = 0;
    // The point goes through the current matrices like a vertex. If it is clipped, the raster
    // position becomes invalid, and bitmap and drawPixels draw nothing until it is set again.
    virtual void rasterPos4f(float x, float y, float z, float w) = 0;
    virtual void bitmap(int32_t width, int32_t height, float xorig, float yorig, float xmove,
                        float ymove, std::span<const uint8_t> bits) = 0;
    virtual void drawPixels(int32_t width, int32_t height, int32_t format, int32_t type,
                            std::span<const uint8_t> pixels) = 0;
    virtual void texEnvi(int32_t target, int32_t pname, int32_t param) = 0;
    virtual void texEnvfv(int32_t target, int32_t pname, std::span<const float> params) = 0;
    // Level 0 is the full image and each further level halves both sides: 64 x 32 becomes 8 x 4 at
    // level 3.
    virtual void texImage2D(int32_t target, int32_t level, int32_t internalFormat, int32_t width,
                            int32_t height, int32_t border, int32_t format, int32_t type,
                            std::span<const uint8_t> pixels) = 0;
    virtual void texParameteri(int32_t target, int32_t pname, int32_t param) = 0;

    virtual void viewport(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void depthRange(float zNear, float zFar) = 0;
    // Measured from the bottom left: in a surface 480 high, a box 100 high that starts 20 below
    // the top has y = 480 - 20 - 100 = 360. While SCISSOR_TEST is on, it limits clear as well.
    virtual void scissor(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void lightModelfv(int32_t pname, std::span<const float> params) = 0;
    virtual void finish() = 0;

    // Client arrays read from caller memory, which must stay valid until the
    // draw calls that use them have been made.
    virtual void enableClientState(int32_t array) = 0;
    virtual void disableClientState(int32_t array) = 0;
    // unit is TEXTURE0 + index
    virtual void clientActiveTexture(int32_t unit) = 0;
    // There is no stride, so vertices follow each other directly: with size 3, vertex 2 begins at
    // element 6.
    virtual void vertexPointer(int32_t size, std::span<const int32_t> values) = 0;
    virtual void normalPointer(std::span<const int32_t> values) = 0;
    virtual void colorPointer(int32_t size, std::span<const uint8_t> values) = 0;
    virtual void texCoordPointer(int32_t size, std::span<const float> values) = 0;
    virtual void color4ub(uint8_t r, uint8_t g, uint8_t b, uint8_t a) = 0;
    virtual void drawArrays(int32_t mode, int32_t first, int32_t count) = 0;
    // Indices of 16 bits reach vertices 0 to 65535; a larger mesh has to be split.
    virtual void drawElements(int32_t mode, std::span<const uint16_t> indices) = 0;

    // Framebuffer and renderbuffer objects; 0 is the window's surface.
    virtual int32_t genFramebuffer() = 0;
    virtual void deleteFramebuffer(int32_t name) = 0;
    virtual void bindFramebuffer(int32_t target, int32_t name) = 0;
    // Compare the result with FRAMEBUFFER_COMPLETE after the attachments are made and before
    // drawing.
    virtual int32_t checkFramebufferStatus(int32_t target) = 0;
    virtual int32_t genRenderbuffer() = 0;
    virtual void deleteRenderbuffer(int32_t name) = 0;
    virtual void bindRenderbuffer(int32_t target, int32_t name) = 0;
    // Acts on the renderbuffer bound to target, so bindRenderbuffer comes first.
    virtual void renderbufferStorage(int32_t target, int32_t internalFormat, int32_t width,
                                     int32_t height) = 0;
    virtual void framebufferRenderbuffer(int32_t target, int32_t attachment,
                                         int32_t renderbufferTarget, int32_t name) = 0;
    // RGBA bytes, rows from the bottom; out holds width x height x 4 bytes.
    virtual void readPixels(int32_t x, int32_t y, int32_t width, int32_t height,
                            std::span<uint8_t> out) = 0;

  protected:
    GLApi() = default;
};

}  // namespace platform::gl
