#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scenewriter {

// Writes scene files on its own: little-endian fields, object framing,
// sections with their Adler-32 computed here and zlib compression. It shares
// no code with the loader, so the loader's tests check it against an
// independent writer; the build writes the archive's demo scene with it.
class SceneWriter {
  public:
    // The body of one object, field by field.
    class Body {
      public:
        Body& byte(uint32_t v);
        Body& boolean(bool v);
        Body& u16(uint32_t v);
        Body& u32(uint32_t v);
        Body& i32(int32_t v);
        Body& f32(float v);
        Body& floats(std::initializer_list<float> values);
        Body& string(std::string_view utf8);
        Body& rgb(uint32_t rgb);
        Body& rgba(uint32_t argb);
        // An object index: 0 none, 2 the first object.
        Body& ref(uint32_t index);
        Body& raw(std::initializer_list<uint8_t> bytes);
        Body& raw(const std::vector<uint8_t>& bytes);

        // User id, animation track indices, and user parameters (id, bytes).
        struct Parameter {
            uint32_t id;
            std::vector<uint8_t> value;
        };
        Body& object3D(int32_t userID = 0, std::initializer_list<uint32_t> tracks = {},
                       const std::vector<Parameter>& parameters = {});
        // No component or general transform.
        Body& transformable();
        Body& transformable(std::initializer_list<float> translation,
                            std::initializer_list<float> scale, float angle,
                            std::initializer_list<float> axis);
        // Rendering and picking on, alpha factor 255, all scope bits, no alignment.
        Body& node();

        const std::vector<uint8_t>& bytes() const;

      private:
        std::vector<uint8_t> data;
    };

    enum class Compression { NONE, ZLIB };

    // Starts the file with its identifier and opens section 0.
    SceneWriter();

    // The header object: version 1.0, the external-references flag, the
    // file's total size as file() returns it (when the header's section is
    // uncompressed) and an authoring text.
    void header(bool externalReferences = false);
    // Appends an object to the open section; returns its object index.
    uint32_t add(uint8_t type, const Body& body);
    // Appends bytes as one object of the given type without counting it.
    void addRaw(uint8_t type, const std::vector<uint8_t>& body, uint32_t statedLength);
    // Closes the open section (an empty one is dropped) and opens the next.
    void endSection(Compression compression = Compression::NONE);
    // The file so far, with the open section closed uncompressed.
    std::vector<int8_t> file();
    // Offsets at which each written section ends.
    const std::vector<size_t>& sectionEnds() const;

    // Section bytes around objects: scheme, lengths, objects, checksum.
    static std::vector<uint8_t> section(uint8_t scheme, const std::vector<uint8_t>& objects,
                                        uint32_t uncompressedLength);
    // One object's framing and body, as a section holds it.
    static std::vector<uint8_t> object(uint8_t type, const Body& body);
    // A file of a header section followed by the given section bytes.
    static std::vector<int8_t> afterHeader(const std::vector<uint8_t>& section);
    static std::vector<uint8_t> deflate(const std::vector<uint8_t>& bytes);
    static uint32_t adler32(const std::vector<uint8_t>& bytes, size_t count);

  private:
    std::vector<uint8_t> out;
    std::vector<uint8_t> open;
    std::vector<size_t> ends;
    uint32_t nextIndex = 2;
    // Where the header's total size lies: in the open section, then in the file.
    std::optional<size_t> totalSizeInOpen;
    struct TotalSizeField {
        size_t at;
        size_t sectionStart;
        size_t sectionEnd;
    };
    std::optional<TotalSizeField> totalSize;
};

}  // namespace scenewriter
