/*
 * Keeps a process-wide map from class name to factory; create runs the factory anew on each call,
 * and the registry itself stores no instances.
 */
#include "emulator/host/ApplicationRegistry.h"

#include "base/Errors.h"

namespace host {

std::map<std::string, ApplicationRegistry::Factory>& ApplicationRegistry::table() {
    return base::ProcessState::of<ProcessData>().entries;
}

void ApplicationRegistry::add(const std::string& name, Factory factory) {
    // A second registration under the same name replaces the first.
    table()[name] = std::move(factory);
}

bool ApplicationRegistry::contains(const std::string& name) {
    return table().count(name) != 0;
}

std::unique_ptr<base::Object> ApplicationRegistry::create(const std::string& name) {
    auto it = table().find(name);
    if (it == table().end()) throw base::ClassNotFoundException(name);
    return it->second();
}

}  // namespace host
