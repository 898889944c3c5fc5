#pragma once

#include <spawn.h>

namespace base {

// posix_spawn attributes that start the new process with broken pipes at
// their default action. The executables ignore them, and an ignored signal
// would stay ignored in every program they start.
class SpawnAttributes final {
  public:
    SpawnAttributes();
    ~SpawnAttributes();
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    const posix_spawnattr_t* get() const { return &m_attributes; }

  private:
    posix_spawnattr_t m_attributes;
};

}  // namespace base
