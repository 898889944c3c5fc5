#pragma once

#include <cstdint>
#include <memory>

#include "m3g/GLApi.h"
#include "m3g/Object3D.h"

namespace m3g {

// Blending, alpha test, depth test and offset, and the write masks.
class CompositingMode : public Object3D {
  public:
    static constexpr int32_t ALPHA = 64;
    static constexpr int32_t ALPHA_ADD = 65;
    static constexpr int32_t MODULATE = 66;
    static constexpr int32_t MODULATE_X2 = 67;
    static constexpr int32_t REPLACE = 68;

    CompositingMode() = default;

    std::shared_ptr<Object3D> createClone() const override;

    // A sprite is drawn in a colour pass and an alpha pass; a submesh in one
    // pass that is both.
    virtual void apply(GLApi& gl, bool colorPass, bool alphaPass) const;
    virtual float getAlphaThreshold() const;
    virtual int32_t getBlending() const;
    virtual float getDepthOffsetFactor() const;
    virtual float getDepthOffsetUnits() const;
    virtual bool isAlphaWriteEnabled() const;
    virtual bool isColorWriteEnabled() const;
    virtual bool isDepthTestEnabled() const;
    virtual bool isDepthWriteEnabled() const;
    virtual void setAlphaThreshold(float threshold);
    virtual void setAlphaWriteEnable(bool enable);
    virtual void setBlending(int32_t mode);
    virtual void setColorWriteEnable(bool enable);
    virtual void setDepthOffset(float factor, float units);
    virtual void setDepthTestEnable(bool enable);
    virtual void setDepthWriteEnable(bool enable);

    // The state of an absent compositing mode.
    static void applyDefaults(GLApi& gl, bool colorPass, bool alphaPass);

  private:
    int32_t blendingMode = REPLACE;
    float alphaThreshold = 0;
    float factor = 0;
    float units = 0;
    bool depthTest = true;
    bool depthWrite = true;
    bool colorWrite = true;
    bool alphaWrite = true;
};

}  // namespace m3g
