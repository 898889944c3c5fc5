/*
 * Turns a set of optional, shared components into GL state for one draw. Submeshes go through
 * apply and sprites through applySprite; where a component used by that path is absent, its class
 * loads defaults, which replace what the previous draw left behind. The sort key and vertex mask
 * are worked out from the current components on each call, so later changes to them show up
 * without any cached value to refresh. Animation and reference walks start with the Object3D part
 * and then visit the components.
 */
#include "m3g/Appearance.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/Errors.h"
#include "m3g/CompositingMode.h"
#include "m3g/Fog.h"
#include "m3g/GLApi.h"
#include "m3g/Material.h"
#include "m3g/PolygonMode.h"
#include "m3g/Texture2D.h"
#include "m3g/VertexBuffer.h"

namespace m3g {

// The result is the smallest validity among Object3D and the components visited: 500 from the base
// and 200 from the fog give 200. Absent components leave it unchanged.
int32_t Appearance::applyAnimation(int32_t worldTime) {
    int32_t validity = Object3D::applyAnimation(worldTime);
    const auto animate = [&](Object3D* component) {
        if (component != nullptr) {
            validity = std::min(validity, component->applyAnimation(worldTime));
        }
    };
    animate(compositingMode.get());
    animate(fog.get());
    animate(material.get());
    for (const auto& texture : textures) {
        animate(texture.get());
    }
    return validity;
}

// The clone points at the same component objects, so a later change to, say, the shared material
// shows in both appearances, while setMaterial on one leaves the other alone.
std::shared_ptr<Object3D> Appearance::createClone() const {
    auto clone = std::make_shared<Appearance>();
    clone->copy(*this);
    clone->compositingMode = compositingMode;
    clone->fog = fog;
    clone->layer = layer;
    clone->polygonMode = polygonMode;
    clone->material = material;
    clone->textures = textures;
    return clone;
}

// With refs null this only counts; otherwise it also stores, starting at the slot after those used
// by Object3D. The caller must provide enough slots, since nothing is resized here. A texture set
// on both units is counted twice.
int32_t Appearance::doGetReferences(References* refs) const {
    int32_t count = Object3D::doGetReferences(refs);
    const auto add = [&](std::shared_ptr<Object3D> ref) {
        if (ref) {
            if (refs != nullptr) {
                (*refs)[static_cast<size_t>(count)] = std::move(ref);
            }
            ++count;
        }
    };
    add(compositingMode);
    add(polygonMode);
    add(fog);
    add(material);
    for (const auto& texture : textures) {
        add(texture);
    }
    return count;
}

void Appearance::apply(GLApi& gl, float alphaFactor) {
    if (compositingMode) {
        compositingMode->apply(gl, true, true);
    } else {
        CompositingMode::applyDefaults(gl, true, true);
    }
    if (fog) {
        fog->apply(gl);
    } else {
        Fog::applyDefaults(gl);
    }
    if (polygonMode) {
        polygonMode->apply(gl);
    } else {
        PolygonMode::applyDefaults(gl);
    }
    if (material) {
        material->apply(gl, alphaFactor);
    } else {
        Material::applyDefaults(gl);
    }
    for (int32_t unit = 0; unit < NUM_TEXTURE_UNITS; ++unit) {
        // Texture state belongs to the active unit, so the unit must be selected before the
        // texture or the defaults are applied.
        gl.activeTexture(GLApi::TEXTURE0 + unit);
        if (const auto& texture = textures[static_cast<size_t>(unit)]) {
            texture->apply(gl);
        } else {
            Texture2D::applyDefaults(gl);
        }
    }
}

// Material and polygon mode are not touched here, so their GL state stays as the caller left it.
void Appearance::applySprite(GLApi& gl, bool colorPass, bool alphaPass) {
    if (compositingMode) {
        compositingMode->apply(gl, colorPass, alphaPass);
    } else {
        CompositingMode::applyDefaults(gl, colorPass, alphaPass);
    }
    if (fog) {
        fog->apply(gl);
    } else {
        Fog::applyDefaults(gl);
    }
    for (int32_t unit = 0; unit < NUM_TEXTURE_UNITS; ++unit) {
        gl.activeTexture(GLApi::TEXTURE0 + unit);
        Texture2D::applyDefaults(gl);
    }
}

std::shared_ptr<CompositingMode> Appearance::getCompositingMode() const {
    return compositingMode;
}

std::shared_ptr<Fog> Appearance::getFog() const {
    return fog;
}

int32_t Appearance::getLayer() const {
    return layer;
}

std::shared_ptr<Material> Appearance::getMaterial() const {
    return material;
}

std::shared_ptr<PolygonMode> Appearance::getPolygonMode() const {
    return polygonMode;
}

// An opaque layer -1 gives -33554432, a blended one -16777216, and an opaque layer 0 gives 0, so
// blending orders draws only within a layer. An absent compositing mode counts as opaque.
int32_t Appearance::getSortKey() const {
    int32_t key = layer * (1 << 25);
    if (compositingMode && compositingMode->getBlending() != CompositingMode::REPLACE) {
        key += 1 << 24;
    }
    return key;
}

std::shared_ptr<Texture2D> Appearance::getTexture(int32_t unit) const {
    checkUnit(unit);
    return textures[static_cast<size_t>(unit)];
}

int32_t Appearance::getVertexMask() const {
    int32_t mask = VertexBuffer::POSITION;
    if (material) {
        mask |= VertexBuffer::NORMAL;
    }
    for (int32_t unit = 0; unit < NUM_TEXTURE_UNITS; ++unit) {
        if (textures[static_cast<size_t>(unit)]) {
            // Relies on the texture coordinate bits being consecutive from TEXCOORD0, one per
            // unit.
            mask |= VertexBuffer::TEXCOORD0 << unit;
        }
    }
    return mask;
}

void Appearance::setCompositingMode(std::shared_ptr<CompositingMode> mode) {
    compositingMode = std::move(mode);
}

void Appearance::setFog(std::shared_ptr<Fog> f) {
    fog = std::move(f);
}

void Appearance::setLayer(int32_t l) {
    // This range keeps the sort key within int32_t: layer 63 with blending gives 2130706432.
    if (l < -63 || l > 63) {
        throw base::IndexOutOfBoundsException("layer " + std::to_string(l));
    }
    layer = l;
}

void Appearance::setMaterial(std::shared_ptr<Material> m) {
    material = std::move(m);
}

void Appearance::setPolygonMode(std::shared_ptr<PolygonMode> mode) {
    polygonMode = std::move(mode);
}

// A null texture empties the unit, which apply then loads with defaults.
void Appearance::setTexture(int32_t unit, std::shared_ptr<Texture2D> texture) {
    checkUnit(unit);
    textures[static_cast<size_t>(unit)] = std::move(texture);
}

void Appearance::checkUnit(int32_t unit) {
    if (unit < 0 || unit >= NUM_TEXTURE_UNITS) {
        throw base::IndexOutOfBoundsException("texture unit " + std::to_string(unit));
    }
}

}  // namespace m3g
