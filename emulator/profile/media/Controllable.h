/*
 * Defines the interface through which an object hands out its controls, singly by type name or
 * together as a shared list.
 */
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "emulator/profile/media/Control.h"

namespace media {

class Controllable {
  public:
    using Controls = std::vector<std::shared_ptr<Control>>;

    virtual ~Controllable() = default;
    virtual std::shared_ptr<Control> getControl(std::u16string_view type) = 0;
    virtual std::shared_ptr<Controls> getControls() = 0;
};

}  // namespace media
