/*
 * Callback interface that hands its implementer a shared player, an event given as text and an
 * accompanying data object.
 */
#pragma once

#include <memory>
#include <string>

#include "base/Object.h"

namespace media {

class Player;

class PlayerListener {
  public:
    virtual ~PlayerListener() = default;
    virtual void playerUpdate(std::shared_ptr<Player> player, const std::u16string& event,
                              std::shared_ptr<base::Object> data) = 0;
};

}  // namespace media
