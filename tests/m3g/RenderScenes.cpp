/*
 * Builds small meshes, cameras and worlds for rendering tests. Vertex data is packed into integer
 * arrays, which a scale and an optional bias turn back into coordinates, and the faces are
 * triangle strips. A mesh gets a material only when it is to be lit. The worlds hold just a camera
 * and perhaps a light, so the caller adds the meshes.
 */
#include "RenderScenes.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "m3g/Appearance.h"
#include "m3g/Camera.h"
#include "m3g/Light.h"
#include "m3g/Material.h"
#include "m3g/Mesh.h"
#include "m3g/Texture2D.h"
#include "m3g/TriangleStripArray.h"
#include "m3g/VertexArray.h"
#include "m3g/VertexBuffer.h"
#include "m3g/World.h"

namespace m3gtest {

namespace {

// Positions are stored in 1/256 units, so corners need not be integers.
constexpr float POSITION_SCALE = 1.0f / 256;

// The number of vertices is the value count divided by components, so the list must hold whole
// vertices. The final 2 is the component size in bytes.
std::shared_ptr<m3g::VertexArray> shorts(int32_t components, const std::vector<int16_t>& values) {
    auto a = std::make_shared<m3g::VertexArray>(static_cast<int32_t>(values.size()) / components,
                                                components, 2);
    a->set(0, a->getNumEntries(), std::optional<std::span<const int16_t>>(values));
    return a;
}

std::shared_ptr<m3g::VertexArray> bytes(int32_t components, const std::vector<int8_t>& values) {
    auto a = std::make_shared<m3g::VertexArray>(static_cast<int32_t>(values.size()) / components,
                                                components, 1);
    a->set(0, a->getNumEntries(), std::optional<std::span<const int8_t>>(values));
    return a;
}

// Truncates towards zero: 0.5 becomes 128. The result must fit 16 bits, so v has to stay within
// -128 and just under 128.
int16_t fixed(float v) {
    return static_cast<int16_t>(v / POSITION_SCALE);
}

std::shared_ptr<m3g::Material> whiteMaterial() {
    auto material = std::make_shared<m3g::Material>();
    material->setColor(m3g::Material::DIFFUSE, static_cast<int32_t>(0xFFFFFFFFu));
    // With no ambient reflection, ambient light adds nothing to the diffuse shading.
    material->setColor(m3g::Material::AMBIENT, 0);
    return material;
}

}  // namespace

std::shared_ptr<m3g::Mesh> makeQuad(const QuadSpec& spec) {
    auto vb = std::make_shared<m3g::VertexBuffer>();
    const int16_t z = fixed(spec.z);
    // Strip order: top left, bottom left, top right, bottom right (counter-clockwise).
    vb->setPositions(
        shorts(3, {fixed(spec.x0), fixed(spec.y1), z, fixed(spec.x0), fixed(spec.y0), z,
                   fixed(spec.x1), fixed(spec.y1), z, fixed(spec.x1), fixed(spec.y0), z}),
        POSITION_SCALE, std::nullopt);
    // All four normals point along +z, with 127 the largest value a signed byte can hold.
    vb->setNormals(bytes(3, {0, 0, 127, 0, 0, 127, 0, 0, 127, 0, 0, 127}));
    vb->setDefaultColor(spec.argb);
    auto appearance = std::make_shared<m3g::Appearance>();
    appearance->setLayer(spec.layer);
    if (spec.lit) {
        appearance->setMaterial(whiteMaterial());
    }
    if (spec.texture) {
        // Same vertex order as the positions, with v running from 0 at the top edge to 1 at the
        // bottom.
        vb->setTexCoords(0, shorts(2, {0, 0, 0, 1, 1, 0, 1, 1}), 1.0f, std::nullopt);
        appearance->setTexture(0, spec.texture);
    }
    const std::vector<int32_t> lengths{4};
    auto strips = std::make_shared<m3g::TriangleStripArray>(0, lengths);
    return std::make_shared<m3g::Mesh>(vb, strips, appearance);
}

// Rows and columns must not both be 0, as the scales divide by the larger. Vertices run row by row
// from the bottom, (rows + 1) * (columns + 1) in all.
std::shared_ptr<m3g::Mesh> makeGrid(int32_t rows, int32_t columns, bool lit) {
    std::vector<int16_t> positions;
    std::vector<int8_t> normals;
    std::vector<int16_t> texCoords;
    for (int32_t r = 0; r <= rows; ++r) {
        for (int32_t c = 0; c <= columns; ++c) {
            positions.insert(positions.end(),
                             {static_cast<int16_t>(c), static_cast<int16_t>(r), 0});
            normals.insert(normals.end(), {0, 0, 127});
            // Flipped so that v is 0 along the top row, as in makeQuad.
            texCoords.insert(texCoords.end(),
                             {static_cast<int16_t>(c), static_cast<int16_t>(rows - r)});
        }
    }
    auto vb = std::make_shared<m3g::VertexBuffer>();
    // The longer side spans 2 units from -1. With 2 rows and 4 columns the scale is 0.5, so x ends
    // at 1 and y at 0.
    const float scale = 2.0f / static_cast<float>(std::max(rows, columns));
    const std::vector<float> bias{-1, -1, 0};
    vb->setPositions(shorts(3, positions), scale, bias);
    vb->setNormals(bytes(3, normals));
    vb->setTexCoords(0, shorts(2, texCoords), 1.0f / static_cast<float>(std::max(rows, columns)),
                     std::nullopt);
    std::vector<int32_t> indices;
    std::vector<int32_t> lengths;
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c <= columns; ++c) {
            // Each strip takes the upper vertex, then the one below it, which keeps the faces
            // counter-clockwise. A 1 by 1 grid gives 2, 0, 3, 1.
            indices.push_back((r + 1) * (columns + 1) + c);
            indices.push_back(r * (columns + 1) + c);
        }
        lengths.push_back(2 * (columns + 1));
    }
    auto strips = std::make_shared<m3g::TriangleStripArray>(
        std::optional<std::span<const int32_t>>(indices), lengths);
    auto appearance = std::make_shared<m3g::Appearance>();
    if (lit) {
        appearance->setMaterial(whiteMaterial());
    }
    return std::make_shared<m3g::Mesh>(vb, strips, appearance);
}

std::shared_ptr<m3g::Camera> makeCamera(float distance) {
    auto camera = std::make_shared<m3g::Camera>();
    camera->setPerspective(60, 1, 0.5f, 100);
    // The camera looks down -z, so moving it along +z brings the origin into view, provided
    // distance lies between the clip planes at 0.5 and 100.
    camera->setTranslation(0, 0, distance);
    return camera;
}

std::shared_ptr<m3g::World> makeWorld(const std::shared_ptr<m3g::Camera>& camera, bool lit) {
    auto world = std::make_shared<m3g::World>();
    world->addChild(camera);
    world->setActiveCamera(camera);
    if (lit) {
        auto light = std::make_shared<m3g::Light>();
        // With no rotation set, the light shines along -z, straight onto the +z normals of the
        // meshes above.
        light->setMode(m3g::Light::DIRECTIONAL);
        world->addChild(light);
    }
    return world;
}

}  // namespace m3gtest
