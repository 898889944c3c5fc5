#pragma once

#include <string>

namespace archive_compiler {

// The check mode: reads every compiled file of the archive back ("r0", "l0",
// "m", "117", "icon.png" in one folder), validates each layout, lists the
// stand-ins stored for missing inputs and optionally writes the contact sheet.
class ArchiveCheck {
  public:
    enum class Missing { Allowed, Fatal };

    // Returns the number of faults found; each is printed on the error stream.
    static int run(const std::string& dir, Missing missing, const std::string& contactSheetPath);
};

}  // namespace archive_compiler
