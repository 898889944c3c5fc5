#pragma once

#include <cstdint>

#include "FakeGL.h"
#include "m3g/GLContext.h"
#include "m3g/Graphics3D.h"

namespace m3gtest {

// A recording GL context of a fixed display size, installed for the
// renderer while it lives.
class FakeContext final : public m3g::GLContext {
  public:
    FakeGL gl;
    int32_t width;
    int32_t height;

    FakeContext(int32_t displayWidth, int32_t displayHeight)
        : width(displayWidth), height(displayHeight) {
        m3g::Graphics3D::setContext(this);
    }
    ~FakeContext() override {
        m3g::Graphics3D::getInstance().releaseTarget();
        m3g::Graphics3D::setContext(nullptr);
    }
    FakeContext(const FakeContext&) = delete;
    FakeContext& operator=(const FakeContext&) = delete;

    m3g::GLApi& api() override { return gl; }
    int32_t getDisplayWidth() const override { return width; }
    int32_t getDisplayHeight() const override { return height; }
};

}  // namespace m3gtest
