/*
 * Keeps an image crop that faces the screen, queues it for drawing and tests pick rays against it.
 * Mirroring is held apart from size: the crop array stores absolute sides, two flags store the
 * signs, and the getters join them again. Both setCrop and the CROP animation go through the same
 * two store helpers, so that split holds on either path. Setting an image resets the crop, so a
 * crop has to be set after the image. Queuing records the transform to the camera, while picking
 * works out its own from the root and the camera of the intersection.
 */
#include "m3g/Sprite3D.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "base/Errors.h"
#include "m3g/AnimationTrack.h"
#include "m3g/Appearance.h"
#include "m3g/Camera.h"
#include "m3g/CompositingMode.h"
#include "m3g/Image2D.h"
#include "m3g/RayIntersection.h"
#include "m3g/RenderQueue.h"
#include "m3g/Util.h"

namespace m3g {

namespace {

// Works on its own copy of v, so one point can be sent through several transforms.
Vec4f project(const Transform& t, Vec4f v) {
    t.transform(v);
    return v;
}

// Ignores w, so both points must already be divided by it.
float distance(const Vec4f& a, const Vec4f& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

Vec4f divided(Vec4f v) {
    return Vec4f(v.x / v.w, v.y / v.w, v.z / v.w, 1);
}

}  // namespace

Sprite3D::Sprite3D(bool isScaled, const std::shared_ptr<Image2D>& img,
                   const std::shared_ptr<Appearance>& a)
    : scaled(isScaled), appearance(a) {
    // Throws on a null image and also sets the first crop. The appearance may be null, in which
    // case the sprite is neither queued nor picked.
    setImage(img);
}

int32_t Sprite3D::applyAnimation(int32_t worldTime) {
    const int32_t validity = Node::applyAnimation(worldTime);
    // The smaller validity wins, so the result holds for both the node and its appearance.
    return appearance ? std::min(validity, appearance->applyAnimation(worldTime)) : validity;
}

std::shared_ptr<Object3D> Sprite3D::createClone() const {
    auto clone = std::make_shared<Sprite3D>(scaled, image, appearance);
    // The constructor has just reset the crop to the whole image, so crop and mirror flags must be
    // copied after it. Image and appearance are shared with the clone.
    clone->crop = crop;
    clone->flipX = flipX;
    clone->flipY = flipY;
    clone->depthTest = depthTest;
    clone->transformToCamera = transformToCamera;
    return finishClone(clone);
}

int32_t Sprite3D::doGetReferences(References* refs) const {
    int32_t count = Node::doGetReferences(refs);
    for (const std::shared_ptr<Object3D>& o : {std::static_pointer_cast<Object3D>(image),
                                               std::static_pointer_cast<Object3D>(appearance)}) {
        if (o) {
            // With null refs the method only counts. Otherwise entries go in after those of Node,
            // and a null member takes no slot.
            if (refs != nullptr) {
                (*refs)[static_cast<size_t>(count)] = o;
            }
            ++count;
        }
    }
    return count;
}

bool Sprite3D::isCompatible(const AnimationTrack& track) const {
    return track.getTargetProperty() == AnimationTrack::CROP || Node::isCompatible(track);
}

int32_t Sprite3D::alphaAt(int32_t x, int32_t y) const {
    const int32_t format = image->getFormat();
    int32_t bytes = 0;
    int32_t offset = 0;
    switch (format) {
        case Image2D::ALPHA:
            bytes = 1;
            break;
        case Image2D::LUMINANCE_ALPHA:
            bytes = 2;
            offset = 1;
            break;
        case Image2D::RGBA:
            bytes = 4;
            offset = 3;
            break;
        default:
            return 255;
    }
    const auto pixels = image->getImage();
    // Rows are stored one after another, and offset picks the alpha byte inside a pixel. In an
    // RGBA image 4 wide, pixel (1, 2) gives (2 * 4 + 1) * 4 + 3 = 39.
    const auto i = static_cast<size_t>((y * image->getWidth() + x) * bytes + offset);
    // An index past the pixel data counts as opaque.
    return i < pixels.size() ? pixels[i] : 255;
}

bool Sprite3D::rayIntersect(int32_t, std::span<const float> ray, RayIntersection& ri,
                            const Transform& t) {
    Camera* const camera = ri.getCamera();
    if (!scaled || !appearance || !image || camera == nullptr || ri.getRoot() == nullptr) {
        return false;
    }
    std::array<int32_t, 4> visible{};
    // A crop that lies wholly outside the image has nothing to hit.
    if (!Util::intersectRectangle(crop[0], crop[1], crop[2], crop[3], 0, 0, image->getWidth(),
                                  image->getHeight(), visible)) {
        return false;
    }
    Transform rootToCamera;
    if (!ri.getRoot()->getTransformTo(camera, &rootToCamera)) {
        return false;
    }
    // rootToCamera stays unchanged because the ray needs it below, without the sprite's own
    // transform t.
    Transform toCamera = rootToCamera;
    toCamera.postMultiply(t);
    Transform projection;
    camera->getProjection(&projection);
    const Vec4f o = divided(project(toCamera, Vec4f(0, 0, 0, 1)));
    // Only the lengths of the sprite's x and y axes in camera space are kept. Their directions are
    // dropped, so a rotated node still gives an upright rectangle of the right size.
    const float ex = distance(divided(project(toCamera, Vec4f(1, 0, 0, 1))), o);
    const float ey = distance(divided(project(toCamera, Vec4f(0, 1, 0, 1))), o);
    const Vec4f po = project(projection, o);
    // The origin alone decides on depth: it must lie in front of the camera and between the near
    // and far planes.
    if (!(po.w > 0 && -po.w < po.z && po.z <= po.w)) {
        return false;
    }
    const Vec4f c = divided(po);
    // The axis lengths are laid along the camera's own x and y at the origin's depth, then
    // projected. This gives width and height on the screen in normalized coordinates.
    const float dx = distance(divided(project(projection, Vec4f(o.x + ex, o.y, o.z, 1))), c);
    const float dy = distance(divided(project(projection, Vec4f(o.x, o.y + ey, o.z, 1))), c);
    // Maps the pick position from 0..1 to -1..1, the range of the projected rectangle; 0.25
    // becomes -0.5.
    const float x = 2 * ri.getPickX() - 1;
    const float y = 2 * ri.getPickY() - 1;
    const float left = c.x - dx / 2;
    const float top = c.y + dy / 2;
    // Empty rectangles are refused here, as dx and dy are divisors below.
    if (x < left || x > c.x + dx / 2 || y > top || y < c.y - dy / 2 || dx <= 0 || dy <= 0) {
        return false;
    }
    // The hit is where the ray reaches the sprite's depth, as a parameter of
    // the ray like a mesh's hits, so the nearer of the two wins.
    Vec4f rayOrigin(ray[0], ray[1], ray[2], 1);
    // With w = 0 the translation of rootToCamera leaves the direction alone.
    Vec4f rayDirection(ray[3], ray[4], ray[5], 0);
    rootToCamera.transform(rayOrigin);
    rootToCamera.transform(rayDirection);
    // Such a ray runs parallel to the sprite's plane and never reaches its depth.
    if (rayDirection.z == 0) {
        return false;
    }
    // Solves origin.z + d * direction.z = o.z for d. With the sprite at -10, the origin at 0 and a
    // direction of -2, d is 5.
    const float distanceOnRay = (o.z - rayOrigin.z / rayOrigin.w) / rayDirection.z;
    if (!ri.test(distanceOnRay)) {
        return false;
    }
    // Both run from 0 to 1, v downwards from the top edge, and are turned round for a mirrored
    // axis.
    float u = (x - left) / dx;
    float v = (top - y) / dy;
    if (flipX) {
        u = 1 - u;
    }
    if (flipY) {
        v = 1 - v;
    }
    // The clamp is needed at the far edge: with crop x 0 and width 64 on an image 64 wide, u = 1
    // gives 64, which becomes 63. It also keeps crops that overhang the image inside it.
    const int32_t px = Util::clamp(crop[0] + Util::toInt(u * static_cast<float>(crop[2])), 0,
                                   image->getWidth() - 1);
    const int32_t py = Util::clamp(crop[1] + Util::toInt(v * static_cast<float>(crop[3])), 0,
                                   image->getHeight() - 1);
    const auto mode = appearance->getCompositingMode();
    // Brings the threshold to the scale of alpha bytes: 0.5 becomes 128, which is also the value
    // used without a compositing mode.
    const int32_t threshold = mode ? Util::toInt(mode->getAlphaThreshold() * 256) : 128;
    if (alphaAt(px, py) < threshold) {
        return false;
    }
    const float s[1] = {static_cast<float>(px) / static_cast<float>(image->getWidth())};
    const float tc[1] = {static_cast<float>(py) / static_cast<float>(image->getHeight())};
    return ri.fill(distanceOnRay, s, tc, 0, this, distanceOnRay, std::nullopt);
}

void Sprite3D::setupRender(RenderQueue& queue, Node*, const Transform& t) {
    if (image && appearance && isVisible(queue.getRoot())) {
        // Stored only when the sprite is queued, so a hidden one keeps the transform of an earlier
        // pass.
        transformToCamera = t;
        queue.insert(this, 0, appearance->getSortKey() + SORT_KEY_OFFSET);
    }
}

void Sprite3D::updateProperty(int32_t property, std::span<const float> value) {
    if (property != AnimationTrack::CROP) {
        Node::updateProperty(property, value);
        return;
    }
    const auto at = [&](size_t i) { return static_cast<int32_t>(std::lround(value[i])); };
    const auto size = [&](size_t i) {
        // The sign survives the clamp, so -300 becomes -256 and still mirrors.
        return Util::clamp(at(i), -maxCropDimension, maxCropDimension);
    };
    if (!value.empty()) {
        crop[0] = at(0);
    }
    // Two values move the crop and leave its size and mirroring as they were.
    if (value.size() >= 2) {
        crop[1] = at(1);
    }
    if (value.size() >= 3) {
        storeWidth(size(2));
    }
    if (value.size() >= 4) {
        storeHeight(size(3));
    }
    // Checked last, so with one or three values those given are stored before the throw. Values
    // after the fourth are ignored.
    if (value.size() != 2 && value.size() < 4) {
        throw base::ArrayIndexOutOfBoundsException(std::to_string(value.size()));
    }
}

std::shared_ptr<Appearance> Sprite3D::getAppearance() const {
    return appearance;
}

int32_t Sprite3D::getCropHeight() const {
    return flipY ? -crop[3] : crop[3];
}

int32_t Sprite3D::getCropWidth() const {
    return flipX ? -crop[2] : crop[2];
}

int32_t Sprite3D::getCropX() const {
    return crop[0];
}

int32_t Sprite3D::getCropY() const {
    return crop[1];
}

std::shared_ptr<Image2D> Sprite3D::getImage() const {
    return image;
}

const Transform& Sprite3D::getTransformToCamera() const {
    return transformToCamera;
}

bool Sprite3D::isScaled() const {
    return scaled;
}

void Sprite3D::setAppearance(const std::shared_ptr<Appearance>& a) {
    appearance = a;
}

void Sprite3D::setCrop(int32_t x, int32_t y, int32_t width, int32_t height) {
    // Widened to 64 bits because the lowest int32_t has no positive counterpart. Both sides are
    // checked before anything is stored, so a refused crop changes nothing.
    if (std::abs(int64_t{width}) > maxCropDimension ||
        std::abs(int64_t{height}) > maxCropDimension) {
        throw base::IllegalArgumentException("crop side above " + std::to_string(maxCropDimension));
    }
    crop[0] = x;
    crop[1] = y;
    storeWidth(width);
    storeHeight(height);
}

void Sprite3D::storeWidth(int32_t width) {
    // A width of -64 is stored as 64 with flipX set. The pick test relies on the stored side not
    // being negative.
    crop[2] = std::abs(width);
    flipX = width < 0;
}

void Sprite3D::storeHeight(int32_t height) {
    crop[3] = std::abs(height);
    flipY = height < 0;
}

void Sprite3D::setImage(const std::shared_ptr<Image2D>& img) {
    if (!img) {
        throw base::NullPointerException("sprite image is null");
    }
    image = img;
    // Also clears any mirroring, since these sides are not negative. An image 512 wide starts with
    // a crop of 256, which keeps setCrop from throwing.
    setCrop(0, 0, std::min(img->getWidth(), maxCropDimension),
            std::min(img->getHeight(), maxCropDimension));
}

}  // namespace m3g
