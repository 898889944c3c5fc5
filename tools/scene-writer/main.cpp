/*
 * Writes the uncompressed demo scene to the path given as the single argument; exit code 2 means
 * wrong usage and 1 a failed write.
 */
#include <cstdio>
#include <fstream>
#include <vector>

#include "tools/scene-writer/DemoScene.h"

// Writes the built-in archive's demo scene: demo-scene OUTPUT
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: demo-scene OUTPUT\n");
        return 2;
    }
    const std::vector<int8_t> scene =
        scenewriter::writeDemoScene(scenewriter::SceneWriter::Compression::NONE);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(scene.data()),
              static_cast<std::streamsize>(scene.size()));
    // Closing flushes the buffer, so the check below also catches errors that surface that late.
    out.close();
    if (!out) {
        std::fprintf(stderr, "demo-scene: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
