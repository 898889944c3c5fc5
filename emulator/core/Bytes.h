#pragma once

#include <cstdint>
#include <vector>

namespace core {

// The byte and int arrays handed between host files, images and record stores.
using Bytes = std::vector<int8_t>;
using IntList = std::vector<int32_t>;

}  // namespace core
