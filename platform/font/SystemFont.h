#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/raster/RasterGraphics.h"
#include "platform/raster/TextRenderer.h"

namespace platform {

// A desktop font found by family name through fontconfig and rendered by
// FreeType without anti-aliasing. A font that could not be found stays usable:
// it measures nothing and draws nothing, so text simply does not appear.
class SystemFont final : public TextRenderer {
  public:
    enum class Weight { Plain, Bold };

    // The best match fontconfig offers for the family ("Arial" resolves to its
    // metric-compatible counterpart). Prints one line on the error stream and
    // gives an empty font when nothing suitable is installed.
    static std::shared_ptr<SystemFont> match(std::string_view family, Weight weight,
                                             int32_t pixelSize);
    // The same match looked up on a thread of its own, for callers with other
    // work to do meanwhile; the first use of the font waits for it.
    static std::shared_ptr<SystemFont> matchInBackground(std::string_view family, Weight weight,
                                                         int32_t pixelSize);
    // The font in a given file; empty (with the same message) when it cannot be loaded.
    static std::shared_ptr<SystemFont> fromFile(const std::string& path, int32_t pixelSize);

    ~SystemFont() override;
    SystemFont(const SystemFont&) = delete;
    SystemFont& operator=(const SystemFont&) = delete;

    bool available() const;
    // The font file in use; empty when none.
    const std::string& file() const;
    int32_t size() const { return m_pixelSize; }
    int32_t ascent() const;
    // Sum of the advances of the code units.
    int32_t stringWidth(std::u16string_view text) const override;

    // Draws text with the left end of its baseline at (x, y) in g's
    // coordinates, in g's colour and under g's clip.
    void drawString(RasterGraphics& g, std::u16string_view text, int32_t x, int32_t y) override;

  private:
    struct Impl;
    SystemFont(std::unique_ptr<Impl> impl, std::string file, int32_t pixelSize);
    explicit SystemFont(std::future<std::shared_ptr<SystemFont>> pending, int32_t pixelSize);
    static std::shared_ptr<SystemFont> load(const std::string& path, int32_t index,
                                            int32_t pixelSize, std::string_view request);
    // The face, once a lookup in the background has finished; none for an empty font.
    const Impl* impl() const;

    // Taken over from the background lookup on first use.
    mutable std::future<std::shared_ptr<SystemFont>> m_pending;
    mutable std::once_flag m_settled;
    mutable std::unique_ptr<Impl> m_impl;
    mutable std::string m_file;
    int32_t m_pixelSize;
};

}  // namespace platform
