/*
 * Forwards the calls of the GLApi interface to OpenGL, turning int32_t enums and object names into
 * GL's unsigned types on the way. State lives in the GL context, except for four unpack settings
 * that pixelStorei also records in the object. drawPixels and texImage2D ask unpackedSize how many
 * bytes GL will read under that record, and throw before the GL call when the span is shorter.
 * readPixels checks its output span in a similar way, at four bytes per pixel. GL errors are not
 * queried here; they stay pending in the context until something asks for them.
 */
#include "platform/gl/OpenGLApi.h"

// Must come before the GL headers: glext.h declares functions such as glGenFramebuffers as
// directly callable prototypes only when this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

#include "base/Errors.h"

namespace platform::gl {

namespace {

GLenum e(int32_t v) {
    return static_cast<GLenum>(v);
}

// Undoes the cast made by the gen methods. A name above 2147483647 is handed out as a negative
// int32_t and becomes the same GLuint again here, so callers must treat names as opaque and not
// test them for being positive.
GLuint name(int32_t v) {
    return static_cast<GLuint>(v);
}

}  // namespace

void OpenGLApi::enable(int32_t cap) {
    glEnable(e(cap));
}

void OpenGLApi::disable(int32_t cap) {
    glDisable(e(cap));
}

void OpenGLApi::depthFunc(int32_t func) {
    glDepthFunc(e(func));
}

void OpenGLApi::depthMask(bool flag) {
    glDepthMask(flag ? GL_TRUE : GL_FALSE);
}

void OpenGLApi::colorMask(bool r, bool g, bool b, bool a) {
    glColorMask(r, g, b, a);
}

void OpenGLApi::alphaFunc(int32_t func, float ref) {
    glAlphaFunc(e(func), ref);
}

void OpenGLApi::blendFunc(int32_t src, int32_t dst) {
    glBlendFunc(e(src), e(dst));
}

void OpenGLApi::polygonOffset(float factor, float units) {
    glPolygonOffset(factor, units);
}

void OpenGLApi::polygonMode(int32_t face, int32_t mode) {
    glPolygonMode(e(face), e(mode));
}

void OpenGLApi::cullFace(int32_t mode) {
    glCullFace(e(mode));
}

// Only pname goes through e(): GL takes the value itself as a signed GLint, even where it holds an
// enumerant. fogi, texEnvi and texParameteri follow the same pattern.
void OpenGLApi::lightModeli(int32_t pname, int32_t param) {
    glLightModeli(e(pname), param);
}

void OpenGLApi::shadeModel(int32_t mode) {
    glShadeModel(e(mode));
}

void OpenGLApi::frontFace(int32_t mode) {
    glFrontFace(e(mode));
}

void OpenGLApi::hint(int32_t target, int32_t mode) {
    glHint(e(target), e(mode));
}

void OpenGLApi::materialfv(int32_t face, int32_t pname, std::span<const float> params) {
    glMaterialfv(e(face), e(pname), params.data());
}

void OpenGLApi::materialf(int32_t face, int32_t pname, float param) {
    glMaterialf(e(face), e(pname), param);
}

void OpenGLApi::colorMaterial(int32_t face, int32_t mode) {
    glColorMaterial(e(face), e(mode));
}

void OpenGLApi::lightf(int32_t light, int32_t pname, float param) {
    glLightf(e(light), e(pname), param);
}

void OpenGLApi::lightfv(int32_t light, int32_t pname, std::span<const float> params) {
    glLightfv(e(light), e(pname), params.data());
}

void OpenGLApi::fogi(int32_t pname, int32_t param) {
    glFogi(e(pname), param);
}

void OpenGLApi::fogf(int32_t pname, float param) {
    glFogf(e(pname), param);
}

void OpenGLApi::fogfv(int32_t pname, std::span<const float> params) {
    glFogfv(e(pname), params.data());
}

void OpenGLApi::activeTexture(int32_t unit) {
    glActiveTexture(e(unit));
}

// Only reserves a name. The texture object comes into being when the name is first bound, and its
// storage with texImage2D.
int32_t OpenGLApi::genTexture() {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    return static_cast<int32_t>(texture);
}

// GL ignores the name 0 here. If the texture is bound in the current context, that binding falls
// back to 0.
void OpenGLApi::deleteTexture(int32_t name) {
    const auto texture = static_cast<GLuint>(name);
    glDeleteTextures(1, &texture);
}

void OpenGLApi::bindTexture(int32_t target, int32_t texture) {
    glBindTexture(e(target), name(texture));
}

void OpenGLApi::matrixMode(int32_t mode) {
    glMatrixMode(e(mode));
}

void OpenGLApi::loadMatrixf(std::span<const float, 16> m) {
    glLoadMatrixf(m.data());
}

void OpenGLApi::clearColor(float r, float g, float b, float a) {
    glClearColor(r, g, b, a);
}

void OpenGLApi::clear(int32_t mask) {
    glClear(static_cast<GLbitfield>(mask));
}

// Records the settings that decide how many bytes an upload reads, then passes every setting on to
// GL. An unpack setting changed by another route leaves the record behind, and the size checks
// would then measure with the old value.
void OpenGLApi::pixelStorei(int32_t pname, int32_t param) {
    switch (pname) {
        case UNPACK_ROW_LENGTH:
            unpackRowLength = param;
            break;
        case UNPACK_SKIP_PIXELS:
            unpackSkipPixels = param;
            break;
        case UNPACK_SKIP_ROWS:
            unpackSkipRows = param;
            break;
        case UNPACK_ALIGNMENT:
            unpackAlignment = param;
            break;
        // Other settings, such as the pack ones, do not change the size of an upload, so they
        // reach GL without being recorded.
        default:
            break;
    }
    glPixelStorei(e(pname), param);
}

// Finds the distance from the start of the buffer to the end of the last pixel GL reads: whole
// strides for the rows before the last one, then the skipped and used pixels of the last row.
size_t OpenGLApi::unpackedSize(int32_t width, int32_t height, int32_t format, int32_t type) const {
    // With one byte per component, the component count below is also the number of bytes per
    // pixel. Another type would need its own factor.
    if (type != UNSIGNED_BYTE) {
        throw base::IllegalArgumentException("pixel type " + std::to_string(type));
    }
    size_t components = 0;
    switch (format) {
        case ALPHA:
        case LUMINANCE:
            components = 1;
            break;
        case LUMINANCE_ALPHA:
            components = 2;
            break;
        case RGB:
            components = 3;
            break;
        case RGBA:
            components = 4;
            break;
        default:
            throw base::IllegalArgumentException("pixel format " + std::to_string(format));
    }
    // Checked before the casts to size_t, where a negative value would turn into a huge one. An
    // alignment of 0 would divide by zero in the stride.
    if (width < 0 || height < 0 || unpackRowLength < 0 || unpackSkipPixels < 0 ||
        unpackSkipRows < 0 || unpackAlignment <= 0) {
        throw base::IllegalArgumentException("negative pixel size or unpack setting");
    }
    // Nothing is read for an empty picture. Without this return, a height of 0 with no skipped
    // rows would make the row count below wrap around from 0 - 1.
    if (width == 0 || height == 0) {
        return 0;
    }
    const auto alignment = static_cast<size_t>(unpackAlignment);
    // A row length of 0 means that rows in memory are exactly as wide as the picture; a larger one
    // lets a picture be cut out of a wider image.
    const size_t rowPixels = static_cast<size_t>(unpackRowLength > 0 ? unpackRowLength : width);
    // Rounds the row up to the alignment. Five RGB pixels take 15 bytes, and with alignment 4 this
    // gives (15 + 3) / 4 * 4 = 16.
    const size_t stride = (rowPixels * components + alignment - 1) / alignment * alignment;
    // The last row counts without its padding, since GL does not read it. For 5 x 3 RGB at
    // alignment 4 with no skips this is 2 * 16 + 15 = 47 bytes, not 48, so a buffer that ends at
    // its last pixel is accepted.
    return (static_cast<size_t>(unpackSkipRows) + static_cast<size_t>(height) - 1) * stride +
           (static_cast<size_t>(unpackSkipPixels) + static_cast<size_t>(width)) * components;
}

void OpenGLApi::pixelZoom(float x, float y) {
    glPixelZoom(x, y);
}

// The position is transformed by the current matrices. If it is clipped, it becomes invalid and
// drawPixels draws nothing until a valid one is set.
void OpenGLApi::rasterPos4f(float x, float y, float z, float w) {
    glRasterPos4f(x, y, z, w);
}

void OpenGLApi::bitmap(int32_t width, int32_t height, float xorig, float yorig, float xmove,
                       float ymove, std::span<const uint8_t> bits) {
    // Only the empty bitmap that moves the raster position is drawn.
    if (width != 0 || height != 0) {
        throw base::IllegalArgumentException("only empty bitmaps are drawn");
    }
    // Moves the raster position by (xmove, ymove) in window pixels. The move is not clipped, so it
    // can take a valid position outside the viewport, where rasterPos4f would make it invalid.
    glBitmap(width, height, xorig, yorig, xmove, ymove, bits.empty() ? nullptr : bits.data());
}

void OpenGLApi::drawPixels(int32_t width, int32_t height, int32_t format, int32_t type,
                           std::span<const uint8_t> pixels) {
    if (pixels.size() < unpackedSize(width, height, format, type)) {
        throw base::IllegalArgumentException("drawPixels: fewer bytes than the pixels need");
    }
    glDrawPixels(width, height, e(format), e(type), pixels.data());
}

void OpenGLApi::texEnvi(int32_t target, int32_t pname, int32_t param) {
    glTexEnvi(e(target), e(pname), param);
}

void OpenGLApi::texEnvfv(int32_t target, int32_t pname, std::span<const float> params) {
    glTexEnvfv(e(target), e(pname), params.data());
}

void OpenGLApi::texImage2D(int32_t target, int32_t level, int32_t internalFormat, int32_t width,
                           int32_t height, int32_t border, int32_t format, int32_t type,
                           std::span<const uint8_t> pixels) {
    // An empty span passes only when width or height is 0, so this method cannot reserve storage
    // without supplying pixels.
    if (pixels.size() < unpackedSize(width, height, format, type)) {
        throw base::IllegalArgumentException("texImage2D: fewer bytes than the pixels need");
    }
    glTexImage2D(e(target), level, internalFormat, width, height, border, e(format), e(type),
                 pixels.data());
}

void OpenGLApi::texParameteri(int32_t target, int32_t pname, int32_t param) {
    glTexParameteri(e(target), e(pname), param);
}

void OpenGLApi::viewport(int32_t x, int32_t y, int32_t width, int32_t height) {
    glViewport(x, y, width, height);
}

void OpenGLApi::depthRange(float zNear, float zFar) {
    glDepthRange(zNear, zFar);
}

void OpenGLApi::scissor(int32_t x, int32_t y, int32_t width, int32_t height) {
    glScissor(x, y, width, height);
}

void OpenGLApi::lightModelfv(int32_t pname, std::span<const float> params) {
    glLightModelfv(e(pname), params.data());
}

void OpenGLApi::finish() {
    glFinish();
}

void OpenGLApi::enableClientState(int32_t array) {
    glEnableClientState(e(array));
}

void OpenGLApi::disableClientState(int32_t array) {
    glDisableClientState(e(array));
}

// Chooses the unit that texCoordPointer and the texture coordinate client state apply to. It is
// separate from the unit set by activeTexture.
void OpenGLApi::clientActiveTexture(int32_t unit) {
    glClientActiveTexture(e(unit));
}

// Stride 0 means tightly packed, so each vertex takes size * 4 bytes. GL keeps the address and
// reads the values at draw time.
void OpenGLApi::vertexPointer(int32_t size, std::span<const int32_t> values) {
    glVertexPointer(size, GL_INT, 0, values.data());
}

// Unlike integer vertices, which are used as they are, integer normals are scaled to the range -1
// to 1: 2147483647 becomes 1.0.
void OpenGLApi::normalPointer(std::span<const int32_t> values) {
    glNormalPointer(GL_INT, 0, values.data());
}

void OpenGLApi::colorPointer(int32_t size, std::span<const uint8_t> values) {
    glColorPointer(size, GL_UNSIGNED_BYTE, 0, values.data());
}

void OpenGLApi::texCoordPointer(int32_t size, std::span<const float> values) {
    glTexCoordPointer(size, GL_FLOAT, 0, values.data());
}

void OpenGLApi::color4ub(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    glColor4ub(r, g, b, a);
}

void OpenGLApi::drawArrays(int32_t mode, int32_t first, int32_t count) {
    glDrawArrays(e(mode), first, count);
}

void OpenGLApi::drawElements(int32_t mode, std::span<const uint16_t> indices) {
    glDrawElements(e(mode), static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT,
                   indices.data());
}

int32_t OpenGLApi::genFramebuffer() {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    return static_cast<int32_t>(framebuffer);
}

void OpenGLApi::deleteFramebuffer(int32_t framebuffer) {
    const GLuint n = name(framebuffer);
    glDeleteFramebuffers(1, &n);
}

// Framebuffer 0 selects the default framebuffer again, which is how drawing returns to the window.
void OpenGLApi::bindFramebuffer(int32_t target, int32_t framebuffer) {
    glBindFramebuffer(e(target), name(framebuffer));
}

int32_t OpenGLApi::checkFramebufferStatus(int32_t target) {
    return static_cast<int32_t>(glCheckFramebufferStatus(e(target)));
}

int32_t OpenGLApi::genRenderbuffer() {
    GLuint renderbuffer = 0;
    glGenRenderbuffers(1, &renderbuffer);
    return static_cast<int32_t>(renderbuffer);
}

void OpenGLApi::deleteRenderbuffer(int32_t renderbuffer) {
    const GLuint n = name(renderbuffer);
    glDeleteRenderbuffers(1, &n);
}

void OpenGLApi::bindRenderbuffer(int32_t target, int32_t renderbuffer) {
    glBindRenderbuffer(e(target), name(renderbuffer));
}

// Applies to the renderbuffer currently bound to target, so bindRenderbuffer has to come first.
void OpenGLApi::renderbufferStorage(int32_t target, int32_t internalFormat, int32_t width,
                                    int32_t height) {
    glRenderbufferStorage(e(target), e(internalFormat), width, height);
}

// Attaches to the framebuffer bound to target; a renderbuffer of 0 detaches what was there.
void OpenGLApi::framebufferRenderbuffer(int32_t target, int32_t attachment,
                                        int32_t renderbufferTarget, int32_t renderbuffer) {
    glFramebufferRenderbuffer(e(target), e(attachment), e(renderbufferTarget), name(renderbuffer));
}

void OpenGLApi::readPixels(int32_t x, int32_t y, int32_t width, int32_t height,
                           std::span<uint8_t> out) {
    // The sizes are widened before multiplying, so large ones do not overflow int32_t. A 2 x 3
    // area needs 24 bytes. RGBA rows are multiples of four bytes, so GL's initial pack alignment
    // adds no padding.
    if (width <= 0 || height <= 0 ||
        out.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        throw base::IllegalArgumentException("readPixels: no room for the pixels");
    }
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
}

}  // namespace platform::gl
