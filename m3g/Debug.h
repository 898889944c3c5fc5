#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/ProcessState.h"

namespace m3g {

// Category-filtered trace lines "category:text" on the standard output.
// Nothing is enabled until the application asks for it.
class Debug final {
  public:
    // Enabling a category twice adds it twice; disable removes one entry.
    static void enable(std::u16string_view category);
    static void disable(std::u16string_view category);
    static void enableAll();
    // Also forgets every enabled category.
    static void disableAll();
    static bool isEnabled(std::u16string_view category);
    static void println(std::u16string_view category, std::u16string_view text);

    Debug() = delete;

  private:
    // Any thread may trace. The fields keep their names; the operations of
    // the same names reach them through here.
    struct ProcessData {
        std::mutex mutex;
        bool enableAll = false;
        std::vector<std::u16string> enabled;
    };
    static ProcessData& processData() { return base::ProcessState::of<ProcessData>(); }
};

}  // namespace m3g
