/*
 * Pairs a GL texture name with its picture and storage sizes; the size setters may run in any
 * order, as each recomputes the ratio of its own axis.
 */
#include "emulator/core/Texture.h"

#include "emulator/core/GLContextScope.h"
#include "platform/gl/GLCalls.h"

namespace core {

Texture::Texture(int32_t glTarget, int32_t glName)
    : target(glTarget), textureID(glName), m_generation(GLContextScope::generation()) {}

Texture::~Texture() {
    // The generation recorded at construction goes along with the name, telling which context
    // generation it belongs to.
    GLContextScope::releaseTexture(static_cast<uint32_t>(textureID), m_generation);
}

void Texture::bind() {
    platform::gl::bindTexture(target, static_cast<uint32_t>(textureID));
}

void Texture::setHeight(int32_t h) {
    height = h;
    recomputeHeightRatio();
}

void Texture::setTextureHeight(int32_t th) {
    texHeight = th;
    recomputeHeightRatio();
}

void Texture::setTextureWidth(int32_t tw) {
    texWidth = tw;
    recomputeWidthRatio();
}

void Texture::setWidth(int32_t w) {
    width = w;
    recomputeWidthRatio();
}

void Texture::recomputeHeightRatio() {
    // Without a storage size the ratio keeps its old value; 100 in 128 gives 0.78125.
    if (texHeight != 0) heightRatio = float(height) / float(texHeight);
}

void Texture::recomputeWidthRatio() {
    if (texWidth != 0) widthRatio = float(width) / float(texWidth);
}

}  // namespace core
