/*
 * Groups the settings that decide which polygon faces are drawn and how they are shaded and lit,
 * as one object a submesh can refer to. All settings live in a single State value. Because
 * applyState is static and takes a State as an argument, settings can be sent to GL without a
 * PolygonMode object.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "m3g/GLApi.h"
#include "m3g/Object3D.h"

namespace m3g {

// Culling, winding, shading and the lighting switches of a submesh.
class PolygonMode : public Object3D {
  public:
    // The three groups of mode values do not overlap (160 to 162, 164 to 165, 168 to 169), so a
    // value from one group never equals one from another.
    static constexpr int32_t CULL_BACK = 160;
    static constexpr int32_t CULL_FRONT = 161;
    static constexpr int32_t CULL_NONE = 162;
    static constexpr int32_t SHADE_FLAT = 164;
    static constexpr int32_t SHADE_SMOOTH = 165;
    static constexpr int32_t WINDING_CCW = 168;
    static constexpr int32_t WINDING_CW = 169;

    PolygonMode() = default;

    std::shared_ptr<Object3D> createClone() const override;

    virtual void apply(GLApi& gl) const;
    virtual int32_t getCulling() const;
    virtual int32_t getShading() const;
    virtual int32_t getWinding() const;
    virtual bool isTwoSidedLightingEnabled() const;
    virtual void setCulling(int32_t mode);
    virtual void setLocalCameraLightingEnable(bool enable);
    virtual void setPerspectiveCorrectionEnable(bool enable);
    virtual void setShading(int32_t mode);
    virtual void setTwoSidedLightingEnable(bool enable);
    virtual void setWinding(int32_t mode);

    // The state of an absent polygon mode.
    static void applyDefaults(GLApi& gl);

  private:
    // The member initialisers are the starting values of a new PolygonMode, which is why its
    // constructor can be defaulted.
    struct State {
        int32_t cullingMode = CULL_BACK;
        int32_t windingMode = WINDING_CCW;
        int32_t shadingMode = SHADE_SMOOTH;
        bool enableLocalCameraLighting = false;
        bool enablePerspectiveCorrection = false;
        bool enableTwoSidedLighting = false;
    };

    static void applyState(GLApi& gl, const State& s);

    State state;
};

}  // namespace m3g
