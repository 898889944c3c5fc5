#pragma once

#include <string>

#include "emulator/profile/rms/RecordStore.h"

namespace rmstest {

// A fresh, empty working directory for one test: the stores are loaded from
// (and saved to) "rms.dat" in the working directory.
class StoreDirectory {
  public:
    StoreDirectory();
    ~StoreDirectory();
    const std::string& path() const { return m_path; }

    // Raw content of rms.dat ("" when it does not exist).
    std::string fileBytes() const;
    void writeFile(const std::string& bytes) const;
    // Reloads the tables from the file and returns what the loader printed.
    std::string reload() const;

  private:
    std::string m_previous;
    std::string m_path;
};

}  // namespace rmstest
