/*
 * Declares the GLApi implementation, which takes enums as raw GL values and object names as
 * int32_t. Calls depend on order as in GL itself: a texture is bound before its upload and
 * parameters, the matrix mode is chosen before a matrix is loaded, and array pointers are set
 * before drawArrays or drawElements. The only data members mirror the context's unpack state;
 * pixelStorei writes them and unpackedSize reads them.
 */
#pragma once

#include <cstddef>

#include "platform/gl/GLApi.h"

namespace platform::gl {

// The 3D engine's GL calls on the current OpenGL context (a compatibility
// profile: fixed function, client arrays, raster operations). It must be
// used on the thread whose context is current. Pixel uploads are checked
// against the unpack settings made through it, so GL never reads past the
// bytes handed over.
class OpenGLApi final : public GLApi {
  public:
    // The mirrored unpack settings start at fixed values, not at values read from the context, so
    // they match a context whose unpack state is still the initial one.
    OpenGLApi() = default;

    void enable(int32_t cap) override;
    void disable(int32_t cap) override;
    void depthFunc(int32_t func) override;
    void depthMask(bool flag) override;
    void colorMask(bool r, bool g, bool b, bool a) override;
    void alphaFunc(int32_t func, float ref) override;
    void blendFunc(int32_t src, int32_t dst) override;
    void polygonOffset(float factor, float units) override;
    void polygonMode(int32_t face, int32_t mode) override;
    void cullFace(int32_t mode) override;
    void lightModeli(int32_t pname, int32_t param) override;
    void shadeModel(int32_t mode) override;
    void frontFace(int32_t mode) override;
    void hint(int32_t target, int32_t mode) override;
    // params must hold as many floats as GL reads for pname: four for GL_AMBIENT, for example, but
    // one for GL_SHININESS. The same holds for the other methods that take a span of parameters.
    void materialfv(int32_t face, int32_t pname, std::span<const float> params) override;
    void materialf(int32_t face, int32_t pname, float param) override;
    void colorMaterial(int32_t face, int32_t mode) override;
    void lightf(int32_t light, int32_t pname, float param) override;
    void lightfv(int32_t light, int32_t pname, std::span<const float> params) override;
    void fogi(int32_t pname, int32_t param) override;
    void fogf(int32_t pname, float param) override;
    void fogfv(int32_t pname, std::span<const float> params) override;
    void activeTexture(int32_t unit) override;
    int32_t genTexture() override;
    void deleteTexture(int32_t name) override;
    void bindTexture(int32_t target, int32_t name) override;
    void matrixMode(int32_t mode) override;
    // Replaces the top of the stack chosen by matrixMode. GL reads the matrix column by column, so
    // a translation sits in elements 12 to 14.
    void loadMatrixf(std::span<const float, 16> m) override;
    void clearColor(float r, float g, float b, float a) override;
    void clear(int32_t mask) override;
    // Affects later uploads only. Set the row length, skips and alignment before the drawPixels or
    // texImage2D call they are meant for, and reset them afterwards if the next upload is laid out
    // differently.
    void pixelStorei(int32_t pname, int32_t param) override;
    void pixelZoom(float x, float y) override;
    void rasterPos4f(float x, float y, float z, float w) override;
    // Throws IllegalArgumentException unless width and height are both 0.
    void bitmap(int32_t width, int32_t height, float xorig, float yorig, float xmove, float ymove,
                std::span<const uint8_t> bits) override;
    void drawPixels(int32_t width, int32_t height, int32_t format, int32_t type,
                    std::span<const uint8_t> pixels) override;
    void texEnvi(int32_t target, int32_t pname, int32_t param) override;
    void texEnvfv(int32_t target, int32_t pname, std::span<const float> params) override;
    void texImage2D(int32_t target, int32_t level, int32_t internalFormat, int32_t width,
                    int32_t height, int32_t border, int32_t format, int32_t type,
                    std::span<const uint8_t> pixels) override;
    void texParameteri(int32_t target, int32_t pname, int32_t param) override;
    void viewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void depthRange(float zNear, float zFar) override;
    void scissor(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void lightModelfv(int32_t pname, std::span<const float> params) override;
    void finish() override;
    void enableClientState(int32_t array) override;
    void disableClientState(int32_t array) override;
    void clientActiveTexture(int32_t unit) override;
    // values must stay alive and in place until the last draw that uses them, because GL stores
    // the address and not the contents. This also goes for the normal, colour and texture
    // coordinate arrays.
    void vertexPointer(int32_t size, std::span<const int32_t> values) override;
    void normalPointer(std::span<const int32_t> values) override;
    void colorPointer(int32_t size, std::span<const uint8_t> values) override;
    void texCoordPointer(int32_t size, std::span<const float> values) override;
    void color4ub(uint8_t r, uint8_t g, uint8_t b, uint8_t a) override;
    void drawArrays(int32_t mode, int32_t first, int32_t count) override;
    // Draws all the indices given. They are 16 bits wide, so one call can reach vertices 0 to
    // 65535 of the current arrays.
    void drawElements(int32_t mode, std::span<const uint16_t> indices) override;
    int32_t genFramebuffer() override;
    void deleteFramebuffer(int32_t name) override;
    void bindFramebuffer(int32_t target, int32_t name) override;
    // The result is GL's own enumerant, to be compared with GL_FRAMEBUFFER_COMPLETE; 0 means that
    // the query itself failed.
    int32_t checkFramebufferStatus(int32_t target) override;
    int32_t genRenderbuffer() override;
    void deleteRenderbuffer(int32_t name) override;
    void bindRenderbuffer(int32_t target, int32_t name) override;
    void renderbufferStorage(int32_t target, int32_t internalFormat, int32_t width,
                             int32_t height) override;
    void framebufferRenderbuffer(int32_t target, int32_t attachment, int32_t renderbufferTarget,
                                 int32_t name) override;
    // Fills out with RGBA bytes, bottom row first. Throws if the area is empty or out holds fewer
    // than width * height * 4 bytes.
    void readPixels(int32_t x, int32_t y, int32_t width, int32_t height,
                    std::span<uint8_t> out) override;

  private:
    // Bytes GL reads for width x height pixels of format under the unpack
    // settings; an unknown format or type is refused.
    size_t unpackedSize(int32_t width, int32_t height, int32_t format, int32_t type) const;

    // GL's initial values.
    int32_t unpackRowLength = 0;
    // Pixels passed over at the start of each row; they count towards the bytes a buffer must
    // hold.
    int32_t unpackSkipPixels = 0;
    // Whole rows passed over before the first one read, each a full stride long.
    int32_t unpackSkipRows = 0;
    // Each row starts at a multiple of this many bytes. Tightly packed RGB rows whose byte length
    // is not a multiple of 4 need it set to 1 first.
    int32_t unpackAlignment = 4;
};

}  // namespace platform::gl
