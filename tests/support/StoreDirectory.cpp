/*
 * Gives a test its own working directory, so that the relative rms.dat is found and saved there.
 * The working directory belongs to the whole process, so nested objects must end in reverse order.
 */
#include "tests/support/StoreDirectory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace rmstest {

StoreDirectory::StoreDirectory() {
    m_previous = std::filesystem::current_path().string();
    char pattern[] = "/tmp/zavrosk-rms-XXXXXX";
    // mkdtemp writes the chosen name into its argument, hence the writable array.
    m_path = ::mkdtemp(pattern);
    std::filesystem::current_path(m_path);
    rms::RecordStore::emuLoadRMS();  // no file: no stores
}

StoreDirectory::~StoreDirectory() {
    std::filesystem::current_path(m_previous);
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string StoreDirectory::fileBytes() const {
    std::ifstream in(m_path + "/rms.dat", std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

void StoreDirectory::writeFile(const std::string& bytes) const {
    std::ofstream out(m_path + "/rms.dat", std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string StoreDirectory::reload() const {
    testing::internal::CaptureStdout();
    rms::RecordStore::emuLoadRMS();
    return testing::internal::GetCapturedStdout();
}

}  // namespace rmstest
