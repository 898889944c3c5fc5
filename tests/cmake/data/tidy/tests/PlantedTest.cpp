/*
 * Joins two results of movedFrom, using the header from a second source.
 */
#include "../base/Planted.h"

namespace planted {

std::string twice(const std::string& text) {
    return movedFrom(text) + movedFrom(text);
}

}  // namespace planted
