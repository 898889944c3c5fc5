/*
 * Prepares one attribute object in the constructor, for posix_spawn to use until the destructor
 * releases it.
 */
#include "base/SpawnAttributes.h"

#include <signal.h>

namespace base {

SpawnAttributes::SpawnAttributes() {
    posix_spawnattr_init(&m_attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&m_attributes, &defaults);
    // Without this flag posix_spawn ignores the signal set stored above.
    posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGDEF);
}

SpawnAttributes::~SpawnAttributes() {
    posix_spawnattr_destroy(&m_attributes);
}

}  // namespace base
