#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/common/RatioReporter.h"
#include "emulator/core/GLMaster.h"
#include "emulator/core/HostConfiguration.h"
#include "m3g/Appearance.h"
#include "m3g/Camera.h"
#include "m3g/Graphics3D.h"
#include "m3g/Image2D.h"
#include "m3g/IndexBuffer.h"
#include "m3g/Mesh.h"
#include "m3g/Texture2D.h"
#include "m3g/VertexBuffer.h"
#include "m3g/World.h"
#include "tests/m3g/FakeContext.h"
#include "tests/m3g/RenderScenes.h"
#include "tests/support/GLTest.h"

namespace {

// Over the recording GL, and on a real context when one can be made.
// A lit, textured grid of 17 x 17 = 289 vertices in 16 strips, one
// directional light, a perspective camera: the size of handset scenes.
struct Scene {
    std::shared_ptr<m3g::World> world;
    std::shared_ptr<m3g::Mesh> mesh;
};

Scene makeScene() {
    Scene scene;
    scene.world = m3gtest::makeWorld(m3gtest::makeCamera(3), true);
    scene.mesh = m3gtest::makeGrid(16, 16, true);
    auto image = std::make_shared<m3g::Image2D>(m3g::Image2D::RGB, 64, 64);
    scene.mesh->getAppearance(0)->setTexture(0, std::make_shared<m3g::Texture2D>(image));
    scene.world->addChild(scene.mesh);
    return scene;
}

int32_t uploads(const m3gtest::FakeGL& gl) {
    int32_t total = 0;
    for (const auto& [name, texture] : gl.textures) {
        total += texture.uploads;
    }
    return total;
}

// The whole frame: clear, walk, lights, state, client arrays, draws.
void renderWorld(benchmark::State& state) {
    m3gtest::FakeContext context(176, 208);
    context.gl.recording = false;
    const Scene scene = makeScene();
    auto target = std::make_shared<m3g::Image2D>(m3g::Image2D::RGB, 176, 208);
    m3g::Graphics3D& g3d = m3g::Graphics3D::getInstance();
    g3d.bindTarget(target);
    g3d.render(scene.world);
    const int32_t warm = uploads(context.gl);
    for (auto _ : state) {
        g3d.render(scene.world);
    }
    g3d.releaseTarget();
    state.counters["uploads/frame"] = benchmark::Counter(
        static_cast<double>(uploads(context.gl) - warm) / static_cast<double>(state.iterations()));
}

// What any renderer does per frame for the same mesh: fetch its client
// arrays and strips.
void loadArraysOnly(benchmark::State& state) {
    const Scene scene = makeScene();
    m3g::VertexBuffer::ClientArrays arrays;
    std::vector<m3g::IndexBuffer::StripDraw> strips;
    const int32_t mask = scene.mesh->getAppearance(0)->getVertexMask();
    for (auto _ : state) {
        scene.mesh->getVertexBuffer()->load(mask, 1.0f, arrays);
        scene.mesh->getIndexBuffer(0)->draw(strips);
        benchmark::DoNotOptimize(arrays.positions.data());
        benchmark::DoNotOptimize(strips.data());
    }
}

// On llvmpipe: the whole frame drawn and finished, against a frame that is
// only cleared and finished.
void renderWorldOnGL(benchmark::State& state, bool sceneToo) {
    const Scene scene = makeScene();
    auto target = std::make_shared<m3g::Image2D>(m3g::Image2D::RGB, 176, 208);
    m3g::Graphics3D& g3d = m3g::Graphics3D::getInstance();
    g3d.bindTarget(target);
    g3d.render(scene.world);
    for (auto _ : state) {
        if (sceneToo) {
            g3d.render(scene.world);
        } else {
            g3d.clear(nullptr);
        }
        g3d.getGL().finish();
    }
    g3d.releaseTarget();
}

bool startGL() {
    gltest::GLTest::installHeadless();
    core::HostConfiguration::canvasWidth = 176;
    core::HostConfiguration::canvasHeight = 208;
    core::GLMaster::enabled = true;
    core::GLMaster::initialize();
    return core::GLMaster::initialized;
}

}  // namespace

int main(int argc, char** argv) {
    // Pairs "<case>/ours" and "<case>/reference"; the ratios follow the table.
    benchmark::RegisterBenchmark("render-world/289-vertices/ours", renderWorld);
    benchmark::RegisterBenchmark("render-world/289-vertices/reference", loadArraysOnly);
    if (startGL()) {
        benchmark::RegisterBenchmark("render-world-gl/289-vertices/ours", renderWorldOnGL, true);
        benchmark::RegisterBenchmark("render-world-gl/289-vertices/reference", renderWorldOnGL,
                                     false);
    }
    return bench::runWithRatios(argc, argv);
}
