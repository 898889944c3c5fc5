/*
 * Stores the culling, winding, shading and lighting choices for polygons and translates them into
 * OpenGL state. The setters check and store values without touching OpenGL; the change takes
 * effect at the next apply. Both apply and applyDefaults go through applyState, so they write the
 * same set of OpenGL settings.
 */
#include "m3g/PolygonMode.h"

#include <string>

#include "base/Errors.h"
#include "m3g/GLApi.h"

namespace m3g {

std::shared_ptr<Object3D> PolygonMode::createClone() const {
    auto clone = std::make_shared<PolygonMode>();
    // Takes over the ID, user object and tracks only; the polygon settings follow as one value, so
    // the clone can be changed independently.
    clone->copy(*this);
    clone->state = state;
    return clone;
}

void PolygonMode::apply(GLApi& gl) const {
    applyState(gl, state);
}

int32_t PolygonMode::getCulling() const {
    return state.cullingMode;
}

int32_t PolygonMode::getShading() const {
    return state.shadingMode;
}

int32_t PolygonMode::getWinding() const {
    return state.windingMode;
}

bool PolygonMode::isTwoSidedLightingEnabled() const {
    return state.enableTwoSidedLighting;
}

void PolygonMode::setCulling(int32_t mode) {
    // A range test needs CULL_BACK to be the lowest and CULL_NONE the highest of the culling
    // constants.
    if (mode < CULL_BACK || mode > CULL_NONE) {
        throw base::IllegalArgumentException("culling mode " + std::to_string(mode));
    }
    state.cullingMode = mode;
}

void PolygonMode::setLocalCameraLightingEnable(bool enable) {
    state.enableLocalCameraLighting = enable;
}

void PolygonMode::setPerspectiveCorrectionEnable(bool enable) {
    state.enablePerspectiveCorrection = enable;
}

void PolygonMode::setShading(int32_t mode) {
    if (mode != SHADE_FLAT && mode != SHADE_SMOOTH) {
        throw base::IllegalArgumentException("shading mode " + std::to_string(mode));
    }
    state.shadingMode = mode;
}

void PolygonMode::setTwoSidedLightingEnable(bool enable) {
    state.enableTwoSidedLighting = enable;
}

void PolygonMode::setWinding(int32_t mode) {
    if (mode != WINDING_CCW && mode != WINDING_CW) {
        throw base::IllegalArgumentException("winding mode " + std::to_string(mode));
    }
    state.windingMode = mode;
}

void PolygonMode::applyDefaults(GLApi& gl) {
    applyState(gl, State{});
}

// Writes every setting, including those that are off, because OpenGL keeps state between draws and
// a previous object's choice would otherwise carry over.
void PolygonMode::applyState(GLApi& gl, const State& s) {
    gl.polygonMode(GLApi::FRONT_AND_BACK, GLApi::FILL);
    // Without culling the face selection is left alone, as OpenGL ignores it while CULL_FACE is
    // disabled.
    if (s.cullingMode == CULL_NONE) {
        gl.disable(GLApi::CULL_FACE);
    } else {
        gl.cullFace(s.cullingMode == CULL_BACK ? GLApi::BACK : GLApi::FRONT);
        gl.enable(GLApi::CULL_FACE);
    }
    gl.lightModeli(GLApi::LIGHT_MODEL_TWO_SIDE, s.enableTwoSidedLighting ? 1 : 0);
    gl.shadeModel(s.shadingMode == SHADE_FLAT ? GLApi::FLAT : GLApi::SMOOTH);
    // Winding decides which side counts as front, so it also affects which faces the culling above
    // removes.
    gl.frontFace(s.windingMode == WINDING_CW ? GLApi::CW : GLApi::CCW);
    gl.hint(GLApi::PERSPECTIVE_CORRECTION_HINT,
            s.enablePerspectiveCorrection ? GLApi::NICEST : GLApi::FASTEST);
    gl.lightModeli(GLApi::LIGHT_MODEL_LOCAL_VIEWER, s.enableLocalCameraLighting ? 1 : 0);
}

}  // namespace m3g
