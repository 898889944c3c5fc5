/*
 * Declares the clip type with two ways to construct it, from a file name or from a range of bytes.
 * Neither keeps its arguments.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Object.h"

namespace extensions::samsung {

// Samsung's sound clip; not supported, so it never plays.
class AudioClip : public base::Object {
  public:
    static constexpr int32_t TYPE_MMF = 1, TYPE_MP3 = 2, TYPE_MIDI = 3;

    AudioClip(int32_t type, const std::u16string& filename);
    AudioClip(int32_t type, const std::vector<int8_t>& data, int32_t offset, int32_t length);

    // Static, so a game can ask before it constructs a clip.
    static bool isSupported();

    virtual void play(int32_t loop, int32_t volume);
    virtual void pause();
    virtual void resume();
    virtual void stop();
};

}  // namespace extensions::samsung
