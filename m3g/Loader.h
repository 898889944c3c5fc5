#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace m3g {

class Group;
class Node;
class Object3D;
class SceneDataReader;
class Transformable;

// Reads scene files (the .m3g format of JSR 184) into their root objects,
// and recognises PNG data. Scene files are untrusted: every length and count
// is checked against the bytes present before anything is allocated, and
// inflated sections are capped. A section's framing (scheme and lengths) is
// checked first, with its own messages, then its checksum, and only then are
// its objects built. One Loader reads one file; an external reference
// gets a Loader of its own.
class Loader final {
  public:
    using Objects = std::vector<std::shared_ptr<Object3D>>;
    // What an object's user object holds after loading: parameter id to bytes.
    using UserParameters = std::unordered_map<int32_t, std::vector<int8_t>>;

    static constexpr std::array<uint8_t, 12> M3D_FILE_IDENTIFIER{
        0xAB, 0x4A, 0x53, 0x52, 0x31, 0x38, 0x34, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
    static constexpr std::array<uint8_t, 8> PNG_FILE_IDENTIFIER{0x89, 0x50, 0x4E, 0x47,
                                                                0x0D, 0x0A, 0x1A, 0x0A};
    static constexpr int32_t MAX_IDENTIFIER_LENGTH = 12;
    static constexpr int32_t INVALID_HEADER_TYPE = 0;
    static constexpr int32_t M3D_TYPE = 1;
    static constexpr int32_t PNG_TYPE = 2;
    // The most bytes one section may inflate to, whatever it declares.
    static constexpr uint32_t MAX_SECTION_LENGTH = 16u << 20;
    // The most bytes read from a named resource.
    static constexpr size_t MAX_FILE_LENGTH = 64u << 20;
    // The longest chain of files referring to one another.
    static constexpr size_t MAX_REFERENCE_DEPTH = 16;
    // The most levels of nodes owning nodes (groups, skeletons): deeper trees
    // would overflow the stack of every walk over them, their release included.
    static constexpr uint32_t MAX_SCENE_DEPTH = 512;

    // A name starting with '/' is an entry of the built-in archive; other
    // names are relative to the referring file. Failures other than I/O
    // errors come back as the I/O error "Load error " + their text.
    static Objects load(std::optional<std::u16string_view> name);
    // The scene or PNG data from offset on; failures are not wrapped.
    static Objects load(std::optional<std::span<const int8_t>> data, int32_t offset);

    // PNG_TYPE, M3D_TYPE or INVALID_HEADER_TYPE; data shorter than an
    // identifier compared with it is an ArrayIndexOutOfBoundsException.
    static int32_t getIdentifierType(std::span<const uint8_t> data);

  private:
    Loader() = default;

    // Opens and reads the named file as the chain of references so far allows.
    Objects loadNamed(const std::string& name);
    // The archive entry a name stands for, or none ("no stream").
    std::optional<std::string> resolve(const std::string& name) const;
    Objects loadM3D(std::span<const uint8_t> data);
    // One section; false at the end of the data.
    bool loadSection(SceneDataReader& file);
    // Inflated bytes are not zeroed first: inflating writes every one kept.
    template <class T>
    struct UninitializedAllocator : std::allocator<T> {
        template <class U, class... Args>
        void construct(U* p, Args&&... args) {
            if constexpr (sizeof...(Args) == 0) {
                ::new (static_cast<void*>(p)) U;
            } else {
                ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
            }
        }
    };
    using InflatedBytes = std::vector<uint8_t, UninitializedAllocator<uint8_t>>;
    InflatedBytes inflateSection(std::span<const uint8_t> compressed,
                                 uint32_t declaredLength) const;
    void loadObject(SceneDataReader& section);
    std::shared_ptr<Object3D> readObject(int32_t type, SceneDataReader& in);
    void readHeader(SceneDataReader& in);
    std::shared_ptr<Object3D> readExternalReference(SceneDataReader& in);

    std::shared_ptr<Object3D> readAnimationController(SceneDataReader& in);
    std::shared_ptr<Object3D> readAnimationTrack(SceneDataReader& in);
    std::shared_ptr<Object3D> readAppearance(SceneDataReader& in);
    std::shared_ptr<Object3D> readBackground(SceneDataReader& in);
    std::shared_ptr<Object3D> readCamera(SceneDataReader& in);
    std::shared_ptr<Object3D> readCompositingMode(SceneDataReader& in);
    std::shared_ptr<Object3D> readFog(SceneDataReader& in);
    std::shared_ptr<Object3D> readPolygonMode(SceneDataReader& in);
    std::shared_ptr<Object3D> readGroup(SceneDataReader& in);
    std::shared_ptr<Object3D> readImage2D(SceneDataReader& in);
    std::shared_ptr<Object3D> readTriangleStripArray(SceneDataReader& in);
    std::shared_ptr<Object3D> readLight(SceneDataReader& in);
    std::shared_ptr<Object3D> readMaterial(SceneDataReader& in);
    std::shared_ptr<Object3D> readMesh(SceneDataReader& in);
    std::shared_ptr<Object3D> readMorphingMesh(SceneDataReader& in);
    std::shared_ptr<Object3D> readSkinnedMesh(SceneDataReader& in);
    std::shared_ptr<Object3D> readTexture2D(SceneDataReader& in);
    std::shared_ptr<Object3D> readSprite3D(SceneDataReader& in);
    std::shared_ptr<Object3D> readKeyframeSequence(SceneDataReader& in);
    std::shared_ptr<Object3D> readVertexArray(SceneDataReader& in);
    std::shared_ptr<Object3D> readVertexBuffer(SceneDataReader& in);
    std::shared_ptr<Object3D> readWorld(SceneDataReader& in);

    // The fields every object, transformable, node and group starts with,
    // held until the object they belong to can be built.
    struct ObjectPart;
    struct TransformablePart;
    struct NodePart;
    struct GroupPart;
    struct MeshPart;
    ObjectPart readObjectPart(SceneDataReader& in);
    TransformablePart readTransformablePart(SceneDataReader& in);
    NodePart readNodePart(SceneDataReader& in);
    GroupPart readGroupPart(SceneDataReader& in);
    MeshPart readMeshPart(SceneDataReader& in);
    static void apply(const ObjectPart& part, Object3D& object);
    static void apply(const TransformablePart& part, Transformable& object);
    static void apply(const NodePart& part, Node& node);
    static void apply(const GroupPart& part, Group& group);

    // A default-constructed T carrying the Object3D part read from in.
    template <class T>
    std::shared_ptr<T> readPlainObject(SceneDataReader& in);
    // The object of a reference index, marked as referenced; 0 is none.
    std::shared_ptr<Object3D> getLoaded(uint32_t index);
    // The same, refused unless it is a T.
    template <class T>
    std::shared_ptr<T> readReference(SceneDataReader& in);

    // Records how many levels of nodes hang below parent, its owned children
    // included; a tree deeper than MAX_SCENE_DEPTH is refused.
    void recordDepth(const Node& parent, std::span<const std::shared_ptr<Node>> children);

    // "<text> [<resource name>]."
    std::string withName(std::string_view text) const;
    // "[<resource name>]." ("null" when loading from bytes)
    std::string nameSuffix() const;

    Objects iLoadedObjects;
    int64_t iTotalFileSize = 0;
    std::vector<bool> iLoadedObjectsRef;
    std::vector<std::string> iFileHistory;
    std::optional<std::string> iResourceName;
    std::optional<std::string> iParentResourceName;
    int32_t iCurrentSection = 0;
    bool iContainedExternalLinks = false;
    bool iExternalLinks = false;
    bool iHeaderRead = false;
    // The overrun messages of this file's readers, made once.
    std::string iSectionMismatch;
    std::string iObjectMismatch;
    // Levels below each group or skinned mesh read so far; other nodes have one.
    std::unordered_map<const Node*, uint32_t> iNodeDepths;
};

}  // namespace m3g
