/*
 * Keeps a projection matrix in step with the lens values it is built from. setParallel and
 * setPerspective check their arguments, store them through setLens and rebuild the matrix, while
 * updateProperty changes one lens value and rebuilds according to the current type. setGeneric
 * replaces the matrix directly, after which lens animation no longer applies. applyProjection
 * loads whatever matrix was stored last.
 */
#include "m3g/Camera.h"

#include <cmath>
#include <numbers>

#include "base/Errors.h"
#include "m3g/AnimationTrack.h"
#include "m3g/GLApi.h"
#include "m3g/Transform.h"
#include "m3g/Util.h"

namespace m3g {

// Goes through the setter because the member initialisers set the lens values but leave the matrix
// all zero.
Camera::Camera() {
    setParallel(2.0f, 1.0f, -1.0f, 1.0f);
}

std::shared_ptr<Object3D> Camera::createClone() const {
    auto clone = std::make_shared<Camera>();
    clone->projType = projType;
    // The matrix is copied rather than rebuilt, since a generic one cannot be derived from the
    // lens values.
    clone->projMatrix = projMatrix;
    clone->heightFov = heightFov;
    clone->aspect = aspect;
    clone->clipNear = clipNear;
    clone->clipFar = clipFar;
    return finishClone(clone);
}

bool Camera::isCompatible(const AnimationTrack& track) const {
    const int32_t p = track.getTargetProperty();
    return p == AnimationTrack::FAR_DISTANCE || p == AnimationTrack::FIELD_OF_VIEW ||
           p == AnimationTrack::NEAR_DISTANCE || Node::isCompatible(track);
}

bool Camera::rayIntersect(int32_t, std::span<const float>, RayIntersection&, const Transform&) {
    return false;
}

void Camera::setupRender(RenderQueue& queue, Node* from, const Transform& t) {
    setupParentRender(queue, from, t);
}

// Lens properties are handled here only for parallel and perspective cameras; everything else goes
// to Node.
void Camera::updateProperty(int32_t property, std::span<const float> value) {
    const bool lens = property == AnimationTrack::NEAR_DISTANCE ||
                      property == AnimationTrack::FAR_DISTANCE ||
                      property == AnimationTrack::FIELD_OF_VIEW;
    if (!lens || projType == GENERIC) {
        Node::updateProperty(property, value);
        return;
    }
    if (value.empty()) {
        throw base::ArrayIndexOutOfBoundsException("0");
    }
    const float v = value[0];
    const bool perspective = projType == PERSPECTIVE;
    if (property == AnimationTrack::FIELD_OF_VIEW) {
        // The same field holds an angle in degrees for a perspective camera and a view height for
        // a parallel one, hence the different limits.
        heightFov = perspective ? Util::clamp(v, 0.0f, 180.0f) : std::max(v, 0.0f);
    } else {
        // A parallel camera may have planes behind it, as the default near of -1 does, so only
        // perspective distances are held at 0 or above.
        const float d = perspective ? std::max(v, 0.0f) : v;
        (property == AnimationTrack::NEAR_DISTANCE ? clipNear : clipFar) = d;
    }
    if (perspective) {
        buildPerspective();
    } else {
        buildParallel();
    }
}

void Camera::applyProjection(GLApi& gl) const {
    gl.matrixMode(GLApi::PROJECTION);
    gl.loadMatrixf(projMatrix);
    // Leaves the model-view matrix selected, so matrix calls that follow do not overwrite the
    // projection.
    gl.matrixMode(GLApi::MODELVIEW);
}

int32_t Camera::getProjection(Transform* t) const {
    if (t != nullptr) {
        if (!isValid()) {
            throw base::ArithmeticException("near and far clipping distances are equal");
        }
        *t->getMatrix() = projMatrix;
    }
    return projType;
}

int32_t Camera::getProjection(std::optional<std::span<float>> params) const {
    // The length is checked for every kind of camera, generic ones included.
    if (params && params->size() < 4) {
        throw base::IllegalArgumentException("projection parameters need four entries");
    }
    if (params && projType != GENERIC) {
        (*params)[0] = heightFov;
        (*params)[1] = aspect;
        (*params)[2] = clipNear;
        (*params)[3] = clipFar;
    }
    return projType;
}

bool Camera::isValid() const {
    // Both build methods divide by far minus near, so equal distances give no usable matrix. The
    // setters accept them, and getProjection reports them when asked for the matrix.
    return clipNear != clipFar;
}

void Camera::setGeneric(const Transform* t) {
    if (t == nullptr) {
        throw base::NullPointerException("projection is null");
    }
    // Copies the sixteen values, so later changes to t do not reach the camera.
    projMatrix = *t->getMatrix();
    projType = GENERIC;
}

void Camera::setParallel(float height, float aspectRatio, float near, float far) {
    if (height <= 0 || aspectRatio <= 0) {
        throw base::IllegalArgumentException("parallel height and aspect must be positive");
    }
    setLens(PARALLEL, height, aspectRatio, near, far);
    buildParallel();
}

void Camera::setPerspective(float fovy, float aspectRatio, float near, float far) {
    // The field of view test is written as a negated range so that NaN is refused too.
    if (!(fovy > 0 && fovy < 180) || aspectRatio <= 0 || near <= 0 || far <= 0) {
        throw base::IllegalArgumentException("perspective parameters out of range");
    }
    setLens(PERSPECTIVE, fovy, aspectRatio, near, far);
    buildPerspective();
}

void Camera::setLens(int32_t type, float hf, float aspectRatio, float near, float far) {
    projType = type;
    heightFov = hf;
    aspect = aspectRatio;
    clipNear = near;
    clipFar = far;
}

// Maps a box of the given height, and a width of aspect times height, to -1..1 on each axis. The
// constructor's values give scales of 1, 1 and -1 with no z offset.
void Camera::buildParallel() {
    projMatrix.fill(0);
    projMatrix[0] = 2 / (aspect * heightFov);
    projMatrix[5] = 2 / heightFov;
    projMatrix[10] = -2 / (clipFar - clipNear);
    projMatrix[14] = -(clipFar + clipNear) / (clipFar - clipNear);
    projMatrix[15] = 1;
}

// With a 90 degree field of view, near 1 and far 3, t is 1, entry 10 is -2 and entry 14 is -3. A
// point at z -1 gets depth -1 / 1 = -1, and one at z -3 gets 3 / 3 = 1.
void Camera::buildPerspective() {
    const float t = std::tan(heightFov / 2 * std::numbers::pi_v<float> / 180);
    projMatrix.fill(0);
    projMatrix[0] = 1 / (aspect * t);
    projMatrix[5] = 1 / t;
    projMatrix[10] = -(clipFar + clipNear) / (clipFar - clipNear);
    // Makes the clip w equal to -z, which is what shrinks distant points in the perspective
    // divide.
    projMatrix[11] = -1;
    projMatrix[14] = -2 * clipFar * clipNear / (clipFar - clipNear);
}

}  // namespace m3g
