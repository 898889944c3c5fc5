#include "apps/testapps/SceneProbe.h"

#include <string>

#include "base/ConsoleOutput.h"
#include "emulator/core/GLMaster.h"
#include "emulator/profile/lcdui/Canvas.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "m3g/Graphics3D.h"
#include "m3g/Loader.h"
#include "m3g/RayIntersection.h"
#include "m3g/World.h"

namespace testapps {

namespace {

void report(const std::string& line) {
    base::ConsoleOutput::out().writeLine(line);
}

struct PickPoint {
    int32_t x, y;
};

// The green square over the red one, the red one alone, the blue one alone
// and the background, in canvas pixels.
constexpr PickPoint PICK_POINTS[] = {{160, 130}, {100, 80}, {240, 70}, {20, 220}};
constexpr int32_t PICK_AFTER_FRAMES = 5;
// The bar drawn over the bottom of the scene.
constexpr int32_t HUD_COLOR = 0xFFCC00;
constexpr int32_t HUD_HEIGHT = 12;

}  // namespace

class SceneProbeCanvas final : public lcdui::Canvas {
  public:
    // A file can hold several root objects; those that are not a World are skipped, and if there
    // are several worlds the last one is kept.
    SceneProbeCanvas() {
        for (const auto& root : m3g::Loader::load(std::u16string_view(u"/demo.m3g"))) {
            if (auto world = std::dynamic_pointer_cast<m3g::World>(root)) m_world = world;
        }
        report(m_world ? "scene loaded" : "scene has no world");
    }

    void paint(lcdui::Graphics& g) override {
        const int32_t w = getWidth(), h = getHeight();
        g.setClip(0, 0, w, h);
        if (!m_world || !core::GLMaster::initialized.load()) {
            g.setColor(0x808080);
            g.fillRect(0, 0, w, h);
            // Reported a few frames in, once the window shows what was drawn.
            if (++m_frames == PICK_AFTER_FRAMES) report("no OpenGL path: nothing 3D drawn");
            return;
        }
        // The scene is the frame's first drawing (its background clears the
        // viewport) and a HUD bar follows it, as a game's would.
        auto& g3d = m3g::Graphics3D::getInstance();
        // The canvas Graphics outlives the binding, which ends in this paint.
        g3d.bindTarget(std::shared_ptr<base::Object>(std::shared_ptr<void>(), &g));
        try {
            g3d.render(m_world);
        } catch (...) {
            g3d.releaseTarget();
            throw;
        }
        g3d.releaseTarget();
        g.setColor(HUD_COLOR);
        g.fillRect(0, h - HUD_HEIGHT, w, HUD_HEIGHT);
        if (++m_frames == PICK_AFTER_FRAMES) reportPicks(w, h);
    }

  private:
    void reportPicks(int32_t w, int32_t h) {
        report("rendered the scene");
        for (const PickPoint& p : PICK_POINTS) {
            m3g::RayIntersection ri;
            // Half a pixel is added to aim at the pixel's centre, then the result is scaled to
            // 0..1: on a canvas 320 wide, x 160 gives 160.5 / 320, about 0.502.
            const float px = (static_cast<float>(p.x) + 0.5f) / static_cast<float>(w);
            // Picking counts y from the bottom of the viewport.
            const float py = 1 - (static_cast<float>(p.y) + 0.5f) / static_cast<float>(h);
            const bool hit = m_world->pick(-1, px, py, m_world->getActiveCamera().get(), &ri);
            // The intersected node is read only after a hit, since a miss leaves none to ask for
            // its user ID.
            const std::string what =
                hit ? std::to_string(ri.getIntersected()->getUserID()) : std::string("nothing");
            report("picked " + what + " at " + std::to_string(p.x) + "," + std::to_string(p.y));
        }
    }

    std::shared_ptr<m3g::World> m_world;
    int32_t m_frames = 0;
};

SceneProbe::SceneProbe() = default;

// Defined here, where SceneProbeCanvas is a complete type, because the unique_ptr member needs
// that to delete it.
SceneProbe::~SceneProbe() = default;

void SceneProbe::startApp() {
    if (m_loop.running()) return;
    m_canvas = std::make_unique<SceneProbeCanvas>();
    m_loop.start(*m_canvas, 30);
}

void SceneProbe::destroyApp(bool) {
    m_loop.stop();
}

}  // namespace testapps
