#pragma once

#include <memory>

#include "apps/testapps/RepaintLoop.h"
#include "emulator/profile/midlet/MIDlet.h"

namespace testapps {

class SceneProbeCanvas;

// Loads the built-in archive's demo scene once, renders it every frame
// through the OpenGL path as the frame's first drawing, with a HUD bar over
// the bottom 12 rows after it, and, after a few frames, picks it at known
// pixels and reports what each pick hit, one "picked ..." line each.
class SceneProbe final : public midlet::MIDlet {
  public:
    SceneProbe();
    ~SceneProbe() override;

    void startApp() override;
    void pauseApp() override {}
    void destroyApp(bool) override;

  private:
    std::unique_ptr<SceneProbeCanvas> m_canvas;
    RepaintLoop m_loop;
};

}  // namespace testapps
