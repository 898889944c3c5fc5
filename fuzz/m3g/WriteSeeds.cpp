/*
 * Writes two sample scenes, built in memory, to files in the folder named on the command line,
 * which must exist because opening a stream creates no directory.
 */
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/m3g/SampleScenes.h"

// Writes the test writer's scenes into the folder given, as the fuzzer's seeds.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEED_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const struct {
        const char* name;
        std::vector<int8_t> bytes;
    } seeds[] = {
        {"every-object.m3g", m3gtest::everyObjectScene()},
        {"world-with-camera.m3g", m3gtest::worldWithCamera()},
    };
    for (const auto& seed : seeds) {
        std::ofstream out(folder + "/" + seed.name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(seed.bytes.data()),
                  static_cast<std::streamsize>(seed.bytes.size()));
        // One test covers the open and the write: a stream that failed to open stays failed, and
        // the write does nothing.
        if (!out) {
            std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), seed.name);
            return 1;
        }
    }
    return 0;
}
