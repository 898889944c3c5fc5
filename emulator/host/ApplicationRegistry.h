#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "base/Object.h"
#include "base/ProcessState.h"

namespace host {

// Application classes by name: the host creates the class named on the command
// line (or in the manifest) through its registered factory.
class ApplicationRegistry {
  public:
    using Factory = std::function<std::unique_ptr<base::Object>()>;

    static void add(const std::string& name, Factory factory);
    static bool contains(const std::string& name);
    // Raises ClassNotFoundException for a name nobody registered; whatever the
    // constructor raises passes through.
    static std::unique_ptr<base::Object> create(const std::string& name);

  private:
    // The registered classes (base::ProcessState); a reset forgets them.
    struct ProcessData {
        std::map<std::string, Factory> entries;
    };
    static std::map<std::string, Factory>& table();
};

}  // namespace host
