#pragma once

#include <map>

#include "game/flight/PictureSizes.h"

namespace game {

// Picture sizes read from the PNG headers in the resource pack, so the
// flight knows its boxes without decoding or drawing anything.
class PackPictureSizes final : public PictureSizes {
  public:
    PictureSize pictureSize(int32_t resourceId) const override;

  private:
    mutable std::map<int32_t, PictureSize> m_sizes;
};

}  // namespace game
