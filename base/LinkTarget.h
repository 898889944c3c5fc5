#pragma once

#include <string>

namespace base {

// The path of the file that path names once every symbolic link on the way
// has been followed, whether or not that file exists yet: a link to a file
// still to be made names that file. A relative link is taken from the folder
// that holds it. Raises IOException when the links go round in a loop or
// cannot be read.
std::string finalLinkTarget(const std::string& path);

}  // namespace base
