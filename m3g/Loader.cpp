/*
 * Turns the bytes of an M3G scene or a PNG image into a list of root objects. The leading
 * identifier picks the format; for a scene, loadM3D walks the sections, loadSection checks and if
 * needed inflates one, and loadObject passes each object's bytes to the reader for its type.
 * Finished objects join iLoadedObjects and later ones name them by position, so a reference can
 * only point backwards. Objects that no reference asked for are the roots. A reference to another
 * file is loaded by a fresh Loader that inherits the chain of names, which is how loops are
 * caught.
 */
#include "m3g/Loader.h"

#include <algorithm>
#include <string>

#include "base/ConsoleOutput.h"
#include "base/Errors.h"
#include "base/Streams.h"
#include "base/Text.h"
#include "emulator/profile/lcdui/Image.h"
#include "m3g/AnimationController.h"
#include "m3g/AnimationTrack.h"
#include "m3g/Appearance.h"
#include "m3g/Background.h"
#include "m3g/Camera.h"
#include "m3g/CompositingMode.h"
#include "m3g/Fog.h"
#include "m3g/Group.h"
#include "m3g/Image2D.h"
#include "m3g/KeyframeSequence.h"
#include "m3g/Light.h"
#include "m3g/Material.h"
#include "m3g/Mesh.h"
#include "m3g/MorphingMesh.h"
#include "m3g/PolygonMode.h"
#include "m3g/SceneDataReader.h"
#include "m3g/SkinnedMesh.h"
#include "m3g/Sprite3D.h"
#include "m3g/Texture2D.h"
#include "m3g/Transform.h"
#include "m3g/TriangleStripArray.h"
#include "m3g/VertexArray.h"
#include "m3g/VertexBuffer.h"
#include "m3g/World.h"
#include "platform/archive/Archive.h"
#include "platform/zlib/Adler32.h"
#include "platform/zlib/Inflater.h"

namespace m3g {

// The part structs hold fields that the file stores ahead of the values a constructor needs. A
// mesh, for example, has its node fields before its vertex buffer, so they are read into a part,
// the object is built, and only then does the matching apply overload copy them in.
struct Loader::ObjectPart {
    int32_t userID = 0;
    std::vector<std::shared_ptr<AnimationTrack>> tracks;
    std::shared_ptr<UserParameters> parameters;
};

// The component transform and the general matrix have separate flags: a file may store either,
// both or neither. Where a flag is false the values here are not applied, and the object keeps
// what its constructor set.
struct Loader::TransformablePart {
    ObjectPart object;
    bool hasComponentTransform = false;
    std::array<float, 3> translation{};
    std::array<float, 3> scale{};
    float angle = 0;
    std::array<float, 3> axis{};
    bool hasGeneralTransform = false;
    std::array<float, 16> matrix{};
};

// The targets and references are read only when hasAlignment is true. The references are shared
// pointers to nodes loaded earlier, and either may be null.
struct Loader::NodePart {
    TransformablePart transformable;
    bool enableRendering = true;
    bool enablePicking = true;
    uint8_t alphaFactor = 255;
    int32_t scope = -1;
    bool hasAlignment = false;
    int32_t zTarget = Node::NONE;
    int32_t yTarget = Node::NONE;
    std::shared_ptr<Node> zReference;
    std::shared_ptr<Node> yReference;
};

struct Loader::GroupPart {
    NodePart node;
    std::vector<std::shared_ptr<Node>> children;
};

// Entry i of indexBuffers belongs with entry i of appearances. There is no apply overload for this
// part: the mesh constructors take the buffers and appearances, and only the node part is applied
// afterwards.
struct Loader::MeshPart {
    NodePart node;
    std::shared_ptr<VertexBuffer> vertexBuffer;
    std::vector<std::shared_ptr<IndexBuffer>> indexBuffers;
    std::vector<std::shared_ptr<Appearance>> appearances;
};

namespace {

// The handset image decoder is handed a stream over the PNG bytes.
class PngBytesStream final : public base::InputStream {
  public:
    // Keeps a view and not a copy, so the bytes must outlive the stream.
    explicit PngBytesStream(std::span<const uint8_t> bytes) : data(bytes) {}

    // Returns -1 only once all bytes are used up. Before that, a count of 0 or less gives 0, which
    // a caller must not take for the end.
    int32_t read(int8_t* buffer, int32_t count) override {
        if (position >= data.size()) {
            return -1;
        }
        // A negative count is raised to 0 before the cast, as it would otherwise become a huge
        // unsigned value and let the copy run to the end of the data.
        const size_t n = std::min(data.size() - position, static_cast<size_t>(std::max(count, 0)));
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(position), n,
                    reinterpret_cast<uint8_t*>(buffer));
        position += n;
        return static_cast<int32_t>(n);
    }

  private:
    std::span<const uint8_t> data;
    size_t position = 0;
};

// A one-element array holding the decoded image; the handset decoder gives
// none for streams, which ends in a NullPointerException.
Loader::Objects loadPng(std::span<const uint8_t> bytes) {
    PngBytesStream stream(bytes);
    auto image = std::make_shared<Image2D>(Image2D::RGB, lcdui::Image::createImage(&stream));
    return {image};
}

// Reads until the stream reports a negative count; a read of 0 bytes just tries again. The limit
// is tested before the append, so the buffer stays within it, and a stream of exactly limit bytes
// is accepted.
std::vector<uint8_t> readAll(base::InputStream& in, size_t limit) {
    std::vector<uint8_t> bytes;
    int8_t chunk[4096];
    for (;;) {
        const int32_t n = in.read(chunk, sizeof chunk);
        if (n < 0) {
            break;
        }
        if (bytes.size() + static_cast<size_t>(n) > limit) {
            throw base::IOException("File too large.");
        }
        bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(chunk),
                     reinterpret_cast<uint8_t*>(chunk) + n);
    }
    in.close();
    return bytes;
}

// Data shorter than the identifier throws, even when its first bytes already differ. A caller that
// wants short input to count as unrecognized has to pad it first, as loadNamed does.
template <size_t N>
bool matches(std::span<const uint8_t> data, const std::array<uint8_t, N>& identifier) {
    if (data.size() < N) {
        throw base::ArrayIndexOutOfBoundsException("identifier past the end of the data");
    }
    bool same = true;
    for (size_t i = 0; i < N; ++i) {
        same = same && data[i] == identifier[i];
    }
    return same;
}

std::string exceptionText(const base::Exception& e) {
    return std::string(e.name()) + ": " + e.getMessage();
}

// The view points into the vector, which must stay alive for the call it is passed to. An empty
// vector becomes a present but empty array, which is not the same as std::nullopt, the missing
// array.
template <class T>
std::optional<std::span<const T>> spanOf(const std::vector<T>& v) {
    return std::span<const T>(v);
}

}  // namespace

int32_t Loader::getIdentifierType(std::span<const uint8_t> data) {
    if (matches(data, PNG_FILE_IDENTIFIER)) {
        return PNG_TYPE;
    }
    if (matches(data, M3D_FILE_IDENTIFIER)) {
        return M3D_TYPE;
    }
    return INVALID_HEADER_TYPE;
}

// A null name is refused outside the try block, so its NullPointerException reaches the caller as
// it is. Failures inside the block come out as IOException or SecurityException.
Loader::Objects Loader::load(std::optional<std::u16string_view> name) {
    if (!name) {
        throw base::NullPointerException("Resource name is null.");
    }
    Loader loader;
    try {
        return loader.loadNamed(base::toUtf8(*name));
    } catch (const base::IOException&) {
        // Catch clauses are tried in order, so these two stand ahead of the general ones, which
        // would wrap the exception in a second "Load error" message.
        throw;
    } catch (const base::SecurityException&) {
        throw;
    } catch (const base::Exception& e) {
        throw base::IOException("Load error " + exceptionText(e));
    } catch (const std::exception& e) {
        throw base::IOException(std::string("Load error ") + e.what());
    }
}

// Loads from memory, so the Loader has no resource name. Messages then show "[null]", and a
// relative external reference fails in resolve for want of a parent, while one starting with '/'
// can still be opened. Unlike the overload for names, this one lets exceptions through unwrapped.
Loader::Objects Loader::load(std::optional<std::span<const int8_t>> data, int32_t offset) {
    if (!data) {
        throw base::NullPointerException("Resource byte array is null.");
    }
    // An offset equal to the size passes this test and leaves an empty view. getIdentifierType
    // then throws the same kind of exception, because the data is shorter than an identifier.
    if (offset < 0 || static_cast<size_t>(offset) > data->size()) {
        throw base::ArrayIndexOutOfBoundsException("offset " + std::to_string(offset));
    }
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(data->data()) + offset,
                                         data->size() - size_t(offset));
    switch (getIdentifierType(bytes)) {
        case M3D_TYPE: {
            Loader loader;
            return loader.loadM3D(bytes);
        }
        case PNG_TYPE:
            return loadPng(bytes);
        default:
            throw base::IOException("File not recognized.");
    }
}

// Gives the absolute name to open, or nothing when the name holds a ':' and so cannot be an
// archive entry. A relative name replaces the last segment of the parent's name: "wheel.m3g"
// inside "/models/car.m3g" becomes "/models/wheel.m3g". Segments such as ".." are kept as written.
std::optional<std::string> Loader::resolve(const std::string& name) const {
    if (name.find(':') != std::string::npos) {
        return std::nullopt;
    }
    if (!name.empty() && name[0] == '/') {
        return name;
    }
    // A name given directly to load has no parent, so it must start with '/'.
    if (!iParentResourceName) {
        throw base::IOException("Relative URI.");
    }
    const size_t slash = iParentResourceName->rfind('/');
    std::string resolved =
        (slash == std::string::npos ? std::string() : iParentResourceName->substr(0, slash + 1)) +
        name;
    if (resolved.empty() || resolved[0] != '/') {
        return std::nullopt;
    }
    return resolved;
}

// Runs once per Loader. It sets iResourceName, which the messages and any child Loader rely on, so
// that has to happen before the content is parsed.
Loader::Objects Loader::loadNamed(const std::string& name) {
    // The history holds this file's chain of referrers and not every file seen, so two objects may
    // refer to the same file. Names are compared as text; a chain that keeps spelling the same
    // file differently is stopped by this depth limit instead.
    if (iFileHistory.size() >= MAX_REFERENCE_DEPTH) {
        throw base::IOException("Reference chain too long.");
    }
    const std::optional<std::string> resolved = resolve(name);
    // The history holds resolved names, so a loop is caught at its first repeat.
    const std::string& key = resolved ? *resolved : name;
    if (std::find(iFileHistory.begin(), iFileHistory.end(), key) != iFileHistory.end()) {
        throw base::IOException("Reference loop detected.");
    }
    iResourceName = key;
    iFileHistory.push_back(key);

    std::unique_ptr<base::InputStream> stream;
    if (resolved) {
        // The archive is asked without the leading slash. resolve returns only names that start
        // with one, so substr(1) stays in range.
        stream = platform::Archive::open(std::string_view(*resolved).substr(1));
    }
    if (!stream) {
        throw base::NullPointerException("no stream for " + name);
    }
    const std::vector<uint8_t> bytes = readAll(*stream, MAX_FILE_LENGTH);
    // A stream that ends early reads as bytes no identifier holds.
    std::array<uint8_t, MAX_IDENTIFIER_LENGTH> peek{};
    peek.fill(0xFF);
    std::copy_n(bytes.begin(), std::min(bytes.size(), peek.size()), peek.begin());
    switch (getIdentifierType(peek)) {
        case M3D_TYPE:
            return loadM3D(bytes);
        case PNG_TYPE:
            return loadPng(bytes);
        default:
            throw base::IOException("File not recognized.");
    }
}

// Ends a message with the file it concerns, as in "Checksum is wrong [/models/car.m3g]."
std::string Loader::nameSuffix() const {
    return "[" + iResourceName.value_or("null") + "].";
}

std::string Loader::withName(std::string_view text) const {
    return std::string(text) + " " + nameSuffix();
}

// The callers have already matched the identifier, so the data is at least as long as the part cut
// off here. The first section is number 0, and iCurrentSection advances only after a section has
// loaded completely.
Loader::Objects Loader::loadM3D(std::span<const uint8_t> data) {
    // Both texts are built once per file and handed to the readers, which use them when a read
    // runs past the end of a section or an object.
    iSectionMismatch = withName("Section length mismatch");
    iObjectMismatch = withName("Object length mismatch");
    SceneDataReader file(data.subspan(M3D_FILE_IDENTIFIER.size()), iSectionMismatch);
    while (loadSection(file)) {
        ++iCurrentSection;
    }
    // Cut at a section boundary, a file reads cleanly: only the header knows
    // how long it was.
    if (!iHeaderRead) {
        throw base::IOException(withName("No header object"));
    }
    // The stated size is compared with the whole data, identifier included.
    if (iTotalFileSize > static_cast<int64_t>(data.size())) {
        throw base::IOException(withName("File shorter than its header states"));
    }
    Objects roots;
    // iLoadedObjectsRef runs parallel to iLoadedObjects. An entry is still false when no later
    // object referred to it, so the roots come out in file order.
    for (size_t i = 0; i < iLoadedObjects.size(); ++i) {
        if (!iLoadedObjectsRef[i]) {
            roots.push_back(iLoadedObjects[i]);
        }
    }
    return roots;
}

// Returns false at the end of the file and true after a section whose objects have all been built;
// anything else throws.
bool Loader::loadSection(SceneDataReader& file) {
    // A header that announces external links requires section 1 to contain at least one. The test
    // comes before the end-of-file test, so a file that stops right after a section 1 without
    // links is refused as well.
    if (iCurrentSection >= 2 && iExternalLinks && !iContainedExternalLinks) {
        throw base::IOException(withName("No external sections"));
    }
    if (file.atEnd()) {
        return false;
    }
    const uint8_t scheme = file.readByte();
    if (iCurrentSection == 0 && scheme != 0) {
        throw base::IOException(withName("Compressed header"));
    }
    const uint32_t totalLength = file.readUInt32();
    const uint32_t uncompressedLength = file.readUInt32();
    // Scheme byte, the two lengths and the checksum around the payload.
    constexpr uint32_t FRAMING = 13;
    // The framing is judged on its own terms first, so a section that states
    // the wrong scheme or lengths says so whatever its checksum holds.
    if (scheme == 0) {
        // The 64-bit subtraction keeps a total below 13 negative instead of letting it wrap to a
        // large number. An uncompressed payload of 30 bytes must state a total of 43 and an
        // uncompressed length of 30.
        if (int64_t{uncompressedLength} != int64_t{totalLength} - FRAMING) {
            throw base::IOException(withName("Section length mismatch"));
        }
    } else if (scheme != 1) {
        throw base::IOException(withName("Unrecognized compression scheme"));
    }
    // The first half of the condition guards the second: with a total below 13 the unsigned
    // subtraction would wrap.
    if (totalLength < FRAMING || totalLength - FRAMING > file.remaining()) {
        throw base::IOException(withName("Section length mismatch"));
    }
    const std::span<const uint8_t> payload = file.readBytes(totalLength - FRAMING);
    // Declared outside the branch because objects is a view into it, and that view is read until
    // the last object of the section has been built.
    InflatedBytes inflated;
    std::span<const uint8_t> objects = payload;
    if (scheme == 1) {
        inflated = inflateSection(payload, uncompressedLength);
        objects = inflated;
    }
    // The checksum covers the scheme byte and the two lengths just before the
    // payload, and the payload. It is tested before any object is built, so a
    // damaged object is reported as damage rather than as whatever its
    // changed bytes happen to mean.
    const uint32_t checksum = file.readUInt32();
    constexpr size_t HEADER = 9;
    // Stepping 9 bytes back from the payload is valid because the payload is a view into the file
    // data and those bytes were read just before it. The sum covers the payload as stored, so a
    // compressed section is summed in its compressed form. Inflation has already run by then, so
    // broken compressed data is reported by inflateSection first.
    if (platform::adler32(std::span<const uint8_t>(payload.data() - HEADER,
                                                   payload.size() + HEADER)) != checksum) {
        throw base::IOException(withName("Checksum is wrong"));
    }
    // The objects must fill the section exactly: one running past its end
    // fails with the section's overrun message.
    SceneDataReader section(objects, iSectionMismatch);
    while (!section.atEnd()) {
        loadObject(section);
    }
    return true;
}

// Returns exactly declaredLength bytes or throws. Both a stream that yields fewer bytes and one
// that yields more count as a length mismatch, while an error from the inflater itself is reported
// as an invalid section.
Loader::InflatedBytes Loader::inflateSection(std::span<const uint8_t> compressed,
                                             uint32_t declaredLength) const {
    if (declaredLength > MAX_SECTION_LENGTH) {
        throw base::IOException(withName("Section too large"));
    }
    platform::Inflater inflater;
    inflater.setInput(reinterpret_cast<const int8_t*>(compressed.data()),
                      static_cast<int32_t>(compressed.size()));
    const auto inflateInto = [&](uint8_t* to, size_t capacity) {
        try {
            return static_cast<size_t>(
                inflater.inflate(reinterpret_cast<int8_t*>(to), static_cast<int32_t>(capacity)));
        } catch (const base::IOException&) {
            throw base::IOException(withName("Invalid compressed section"));
        }
    };
    // Grown as the data really inflates, so a false length costs little.
    constexpr size_t FIRST_CHUNK = size_t{256} << 10;
    InflatedBytes out;
    size_t produced = 0;
    while (!inflater.finished()) {
        if (produced == out.size()) {
            // With the buffer at its full stated length, a one-byte probe tells a stream that just
            // ends from one that holds more. The extra call is needed because the inflater may
            // have delivered its last byte without having seen the end mark. A stated length of 0
            // comes straight here.
            if (out.size() == declaredLength) {
                // Full: the stream must end here.
                uint8_t probe = 0;
                if (inflateInto(&probe, 1) > 0 || !inflater.finished()) {
                    throw base::IOException(withName("Section length mismatch"));
                }
                break;
            }
            // The buffer starts at 256 KiB and doubles up to the stated length: for 600 KiB the
            // sizes are 256, 512 and 600 KiB.
            out.resize(std::min<size_t>(declaredLength, std::max(FIRST_CHUNK, out.size() * 2)));
        }
        const size_t n = inflateInto(out.data() + produced, out.size() - produced);
        if (n == 0 && !inflater.finished()) {
            // The input ran out before the end of the stream.
            throw base::IOException(withName("Section length mismatch"));
        }
        produced += n;
    }
    if (produced != declaredLength) {
        throw base::IOException(withName("Section length mismatch"));
    }
    out.resize(produced);
    return out;
}

// An object is a type byte, a length and that many bytes. It joins the list only after it has been
// built, so it cannot refer to itself or to a later object, and the loaded graph has no reference
// cycles.
void Loader::loadObject(SceneDataReader& section) {
    const uint8_t type = section.readByte();
    const uint32_t length = section.readUInt32();
    SceneDataReader in = section.subReader(length, iObjectMismatch);
    std::shared_ptr<Object3D> object = readObject(type, in);
    // Bytes left over are an error too, so each reader must consume all fields of its type,
    // including those it has no use for.
    if (!in.atEnd()) {
        throw base::IOException(withName("Object length mismatch"));
    }
    // The header yields no object and takes no slot. The two lists must grow together, since
    // getLoaded and loadM3D use the same index for both.
    if (object) {
        iLoadedObjects.push_back(std::move(object));
        iLoadedObjectsRef.push_back(false);
    }
}

// Chooses the reader by the type byte. An unknown type stops the load even though its length would
// allow skipping it: a skipped object would take no slot and shift the index of each one after it.
std::shared_ptr<Object3D> Loader::readObject(int32_t type, SceneDataReader& in) {
    switch (type) {
        case 0:
            readHeader(in);
            return nullptr;
        case 1:
            return readAnimationController(in);
        case 2:
            return readAnimationTrack(in);
        case 3:
            return readAppearance(in);
        case 4:
            return readBackground(in);
        case 5:
            return readCamera(in);
        case 6:
            return readCompositingMode(in);
        case 7:
            return readFog(in);
        case 8:
            return readPolygonMode(in);
        case 9:
            return readGroup(in);
        case 10:
            return readImage2D(in);
        case 11:
            return readTriangleStripArray(in);
        case 12:
            return readLight(in);
        case 13:
            return readMaterial(in);
        case 14:
            return readMesh(in);
        case 15:
            return readMorphingMesh(in);
        case 16:
            return readSkinnedMesh(in);
        case 17:
            return readTexture2D(in);
        case 18:
            return readSprite3D(in);
        case 19:
            return readKeyframeSequence(in);
        case 20:
            return readVertexArray(in);
        case 21:
            return readVertexBuffer(in);
        case 22:
            return readWorld(in);
        case 255:
            return readExternalReference(in);
        default:
            throw base::IOException("Unrecognized object type " + std::to_string(type) + " " +
                                    nameSuffix());
    }
}

// Accepted only in section 0 and only for version 1.0. What it stores steers the rest of the load:
// iExternalLinks decides whether section 1 must hold references, and iTotalFileSize is checked
// once all sections are read.
void Loader::readHeader(SceneDataReader& in) {
    if (iCurrentSection != 0) {
        throw base::IOException(withName("Header in wrong section"));
    }
    const uint8_t major = in.readByte();
    const uint8_t minor = in.readByte();
    if (major != 1 || minor != 0) {
        throw base::IOException(withName("Invalid file version"));
    }
    iExternalLinks = in.readBoolean();
    iTotalFileSize = in.readUInt32();
    iHeaderRead = true;
    // The last two fields are read and dropped, because loadObject refuses an object with unread
    // bytes.
    in.readUInt32();
    in.readString();
}

// The referenced file's first root takes a slot in this file's list, like an object stored here;
// further roots of that file are dropped.
std::shared_ptr<Object3D> Loader::readExternalReference(SceneDataReader& in) {
    if (iCurrentSection != 1) {
        throw base::IOException(withName("External reference in wrong section"));
    }
    if (!iExternalLinks) {
        throw base::IOException(withName("External links in self contained file"));
    }
    iContainedExternalLinks = true;
    const std::string uri = in.readString();
    Loader referenced;
    // The child needs this file's name to resolve relative names against, and the history to
    // detect loops. The history is copied, so names the child adds do not show up here.
    referenced.iParentResourceName = iResourceName;
    referenced.iFileHistory = iFileHistory;
    const Objects roots = referenced.loadNamed(uri);
    if (roots.empty()) {
        throw base::IOException("Referenced file has no roots [" + uri + "].");
    }
    return roots.front();
}

// Index 0 is the null reference and index 1 the header, which has no object, so the first object
// in the list is number 2. With three objects loaded, 2 to 4 are valid and 5 is refused. Asking
// for an object also marks it as referenced, which removes it from the roots.
std::shared_ptr<Object3D> Loader::getLoaded(uint32_t index) {
    if (index == 0) {
        return nullptr;
    }
    if (index == 1 || index - 2 >= iLoadedObjects.size()) {
        throw base::IllegalArgumentException(withName("Invalid reference index"));
    }
    iLoadedObjectsRef[index - 2] = true;
    return iLoadedObjects[index - 2];
}

// For types built without arguments. The object part comes first in the data, so it is applied at
// once and the caller goes on with the type's own fields.
template <class T>
std::shared_ptr<T> Loader::readPlainObject(SceneDataReader& in) {
    const ObjectPart part = readObjectPart(in);
    auto object = std::make_shared<T>();
    apply(part, *object);
    return object;
}

// A null reference is returned as null and left to the caller to judge; an object of another type
// throws. T may be a base class: a list of Node references accepts groups, meshes, lights and so
// on.
template <class T>
std::shared_ptr<T> Loader::readReference(SceneDataReader& in) {
    std::shared_ptr<Object3D> object = getLoaded(in.readUInt32());
    if (!object) {
        return nullptr;
    }
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(object);
    if (!typed) {
        throw base::ClassCastException(withName("Invalid reference type"));
    }
    return typed;
}

Loader::ObjectPart Loader::readObjectPart(SceneDataReader& in) {
    ObjectPart part;
    part.userID = in.readInt32();
    const uint32_t trackCount = in.readUInt32();
    // Counts are checked against the bytes left before the loop runs, using the smallest size an
    // item can have. Here that is 4 bytes for a reference; below it is 8 for a parameter, its id
    // and the length of an empty value.
    in.requireItems(trackCount, 4);
    for (uint32_t i = 0; i < trackCount; ++i) {
        part.tracks.push_back(readReference<AnimationTrack>(in));
    }
    // Created even when no parameters follow, so a loaded object's userObject is an empty map and
    // not null. If an id occurs twice, the later value replaces the earlier one.
    part.parameters = std::make_shared<UserParameters>();
    const uint32_t parameterCount = in.readUInt32();
    in.requireItems(parameterCount, 8);
    for (uint32_t i = 0; i < parameterCount; ++i) {
        const int32_t id = in.readInt32();
        const std::span<const uint8_t> value = in.readBytes(in.readUInt32());
        (*part.parameters)[id] = std::vector<int8_t>(value.begin(), value.end());
    }
    return part;
}

void Loader::apply(const ObjectPart& part, Object3D& object) {
    object.setUserID(part.userID);
    for (const auto& track : part.tracks) {
        object.addAnimationTrack(track);
    }
    object.userObject = part.parameters;
}

// The component form takes ten floats: three for translation, three for scale, the angle and three
// for the axis. The matrix takes sixteen. Each block is present only if the flag ahead of it is
// true.
Loader::TransformablePart Loader::readTransformablePart(SceneDataReader& in) {
    TransformablePart part;
    part.object = readObjectPart(in);
    part.hasComponentTransform = in.readBoolean();
    if (part.hasComponentTransform) {
        for (float& v : part.translation) {
            v = in.readFloat32();
        }
        for (float& v : part.scale) {
            v = in.readFloat32();
        }
        part.angle = in.readFloat32();
        for (float& v : part.axis) {
            v = in.readFloat32();
        }
    }
    part.hasGeneralTransform = in.readBoolean();
    if (part.hasGeneralTransform) {
        for (float& v : part.matrix) {
            v = in.readFloat32();
        }
    }
    return part;
}

void Loader::apply(const TransformablePart& part, Transformable& object) {
    apply(part.object, object);
    if (part.hasComponentTransform) {
        object.setTranslation(part.translation[0], part.translation[1], part.translation[2]);
        object.setScale(part.scale[0], part.scale[1], part.scale[2]);
        object.setOrientation(part.angle, part.axis[0], part.axis[1], part.axis[2]);
    }
    if (part.hasGeneralTransform) {
        Transform t;
        t.set(part.matrix);
        object.setTransform(&t);
    }
}

// In the file both targets come before both references, whereas setAlignment takes each reference
// paired with its target. The z entry comes first in either case.
Loader::NodePart Loader::readNodePart(SceneDataReader& in) {
    NodePart part;
    part.transformable = readTransformablePart(in);
    part.enableRendering = in.readBoolean();
    part.enablePicking = in.readBoolean();
    part.alphaFactor = in.readByte();
    part.scope = in.readInt32();
    part.hasAlignment = in.readBoolean();
    if (part.hasAlignment) {
        part.zTarget = in.readByte();
        part.yTarget = in.readByte();
        part.zReference = readReference<Node>(in);
        part.yReference = readReference<Node>(in);
    }
    return part;
}

void Loader::apply(const NodePart& part, Node& node) {
    apply(part.transformable, node);
    node.setRenderingEnable(part.enableRendering);
    node.setPickingEnable(part.enablePicking);
    // Maps the stored byte to the range 0 to 1: 255 gives exactly 1 and 128 about 0.502.
    node.setAlphaFactor(static_cast<float>(part.alphaFactor) / 255.0f);
    node.setScope(part.scope);
    if (part.hasAlignment) {
        node.setAlignment(part.zReference, part.zTarget, part.yReference, part.yTarget);
    }
}

Loader::GroupPart Loader::readGroupPart(SceneDataReader& in) {
    GroupPart part;
    part.node = readNodePart(in);
    const uint32_t count = in.readUInt32();
    in.requireItems(count, 4);
    for (uint32_t i = 0; i < count; ++i) {
        part.children.push_back(readReference<Node>(in));
    }
    return part;
}

void Loader::apply(const GroupPart& part, Group& group) {
    apply(part.node, group);
    for (const auto& child : part.children) {
        group.addChild(child);
    }
}

// Records how many levels of nodes lie at and below parent: 1 for an empty group, 2 for a group
// holding a light. Children are loaded before their parents, so one look at the direct children is
// enough and no recursion is needed. Callers do this before attaching the children, so a scene
// that is too deep fails first.
void Loader::recordDepth(const Node& parent, std::span<const std::shared_ptr<Node>> children) {
    uint32_t depth = 1;
    for (const auto& child : children) {
        if (child) {
            const auto known = iNodeDepths.find(child.get());
            // A node without a recorded depth counts as one level, as leaves such as lights and
            // cameras do. Null children add nothing.
            depth = std::max(depth, 1 + (known == iNodeDepths.end() ? 1 : known->second));
        }
    }
    if (depth > MAX_SCENE_DEPTH) {
        throw base::IOException(withName("Scene too deep"));
    }
    iNodeDepths[&parent] = depth;
}

Loader::MeshPart Loader::readMeshPart(SceneDataReader& in) {
    MeshPart part;
    part.node = readNodePart(in);
    part.vertexBuffer = readReference<VertexBuffer>(in);
    const uint32_t count = in.readUInt32();
    // Each submesh takes 8 bytes, an index buffer reference and an appearance reference, stored
    // alternately.
    in.requireItems(count, 8);
    for (uint32_t i = 0; i < count; ++i) {
        part.indexBuffers.push_back(readReference<IndexBuffer>(in));
        part.appearances.push_back(readReference<Appearance>(in));
    }
    return part;
}

std::shared_ptr<Object3D> Loader::readAnimationController(SceneDataReader& in) {
    auto controller = readPlainObject<AnimationController>(in);
    const float speed = in.readFloat32();
    const float weight = in.readFloat32();
    const int32_t start = in.readInt32();
    const int32_t end = in.readInt32();
    const float sequenceTime = in.readFloat32();
    const int32_t worldTime = in.readInt32();
    // The fields are set in another order than they are stored, so all of them are read first.
    // Position and speed are both given the stored worldTime, which ties sequenceTime to that
    // moment whatever the speed is.
    controller->setActiveInterval(start, end);
    controller->setWeight(weight);
    controller->setPosition(sequenceTime, worldTime);
    controller->setSpeed(speed, worldTime);
    return controller;
}

std::shared_ptr<Object3D> Loader::readAnimationTrack(SceneDataReader& in) {
    const ObjectPart part = readObjectPart(in);
    auto sequence = readReference<KeyframeSequence>(in);
    auto controller = readReference<AnimationController>(in);
    const auto property = static_cast<int32_t>(in.readUInt32());
    // The track needs its sequence and property at construction, so its object part, stored ahead
    // of them, waits in part until now.
    auto track = std::make_shared<AnimationTrack>(sequence, property);
    apply(part, *track);
    track->setController(controller);
    return track;
}

std::shared_ptr<Object3D> Loader::readAppearance(SceneDataReader& in) {
    auto appearance = readPlainObject<Appearance>(in);
    // Layers -63..63 are stored as signed bytes.
    appearance->setLayer(static_cast<int8_t>(in.readByte()));
    appearance->setCompositingMode(readReference<CompositingMode>(in));
    appearance->setFog(readReference<Fog>(in));
    appearance->setPolygonMode(readReference<PolygonMode>(in));
    appearance->setMaterial(readReference<Material>(in));
    const uint32_t count = in.readUInt32();
    in.requireItems(count, 4);
    for (uint32_t i = 0; i < count; ++i) {
        // The position in the list is the texture unit.
        appearance->setTexture(static_cast<int32_t>(i), readReference<Texture2D>(in));
    }
    return appearance;
}

std::shared_ptr<Object3D> Loader::readBackground(SceneDataReader& in) {
    auto background = readPlainObject<Background>(in);
    background->setColor(in.readColorRGBA());
    auto image = readReference<Image2D>(in);
    // The crop fields are stored even when there is no image, so they are read in either case and
    // dropped if unused. Skipping them would shift the two flags that follow.
    const int32_t modeX = in.readByte();
    const int32_t modeY = in.readByte();
    const int32_t cropX = in.readInt32();
    const int32_t cropY = in.readInt32();
    const int32_t cropWidth = in.readInt32();
    const int32_t cropHeight = in.readInt32();
    const bool depthClear = in.readBoolean();
    const bool colorClear = in.readBoolean();
    if (image) {
        background->setImage(image);
    }
    background->setImageMode(modeX, modeY);
    if (image) {
        base::ConsoleOutput::out().writeLine("BACKGROUND FIXME CHECKME!");
        background->setCrop(cropX, cropY, cropWidth, cropHeight);
    }
    background->setDepthClearEnable(depthClear);
    background->setColorClearEnable(colorClear);
    return background;
}

// The projection type decides what follows: sixteen floats for a generic matrix, four floats for
// the other two. With an unknown type the rest of the object cannot be interpreted, so the load
// stops.
std::shared_ptr<Object3D> Loader::readCamera(SceneDataReader& in) {
    const NodePart part = readNodePart(in);
    auto camera = std::make_shared<Camera>();
    apply(part, *camera);
    const int32_t type = in.readByte();
    if (type == Camera::GENERIC) {
        std::array<float, 16> m{};
        for (float& v : m) {
            v = in.readFloat32();
        }
        Transform t;
        t.set(m);
        camera->setGeneric(&t);
    } else if (type == Camera::PERSPECTIVE || type == Camera::PARALLEL) {
        // Holds the field of view for a perspective camera and the height of the view for a
        // parallel one.
        const float heightFov = in.readFloat32();
        const float aspect = in.readFloat32();
        const float near = in.readFloat32();
        const float far = in.readFloat32();
        if (type == Camera::PERSPECTIVE) {
            camera->setPerspective(heightFov, aspect, near, far);
        } else {
            camera->setParallel(heightFov, aspect, near, far);
        }
    } else {
        throw base::IOException("Projection type not recognized: " + std::to_string(type) +
                                nameSuffix());
    }
    return camera;
}

std::shared_ptr<Object3D> Loader::readCompositingMode(SceneDataReader& in) {
    auto mode = readPlainObject<CompositingMode>(in);
    mode->setDepthTestEnable(in.readBoolean());
    mode->setDepthWriteEnable(in.readBoolean());
    mode->setColorWriteEnable(in.readBoolean());
    mode->setAlphaWriteEnable(in.readBoolean());
    mode->setBlending(in.readByte());
    mode->setAlphaThreshold(static_cast<float>(in.readByte()) / 255.0f);
    // Values that go into one call are first read into locals, here and in the other readers. C++
    // does not fix the order in which arguments are evaluated, so two reads inside one call could
    // swap the values.
    const float factor = in.readFloat32();
    const float units = in.readFloat32();
    mode->setDepthOffset(factor, units);
    return mode;
}

std::shared_ptr<Object3D> Loader::readFog(SceneDataReader& in) {
    auto fog = readPlainObject<Fog>(in);
    fog->setColor(in.readColorRGB());
    const int32_t mode = in.readByte();
    fog->setMode(mode);
    // The mode decides the layout: one density for exponential fog, otherwise a near and a far
    // distance. Reading the wrong variant would leave bytes over or run past the object.
    if (mode == Fog::EXPONENTIAL) {
        fog->setDensity(in.readFloat32());
    } else {
        const float near = in.readFloat32();
        const float far = in.readFloat32();
        fog->setLinear(near, far);
    }
    return fog;
}

std::shared_ptr<Object3D> Loader::readPolygonMode(SceneDataReader& in) {
    auto mode = readPlainObject<PolygonMode>(in);
    mode->setCulling(in.readByte());
    mode->setShading(in.readByte());
    mode->setWinding(in.readByte());
    mode->setTwoSidedLightingEnable(in.readBoolean());
    mode->setLocalCameraLightingEnable(in.readBoolean());
    mode->setPerspectiveCorrectionEnable(in.readBoolean());
    return mode;
}

std::shared_ptr<Object3D> Loader::readGroup(SceneDataReader& in) {
    const GroupPart part = readGroupPart(in);
    auto group = std::make_shared<Group>();
    recordDepth(*group, part.children);
    apply(part, *group);
    return group;
}

// A mutable image is stored as its format and size alone. An immutable one goes on with a palette
// and the pixels, each preceded by its length in bytes.
std::shared_ptr<Object3D> Loader::readImage2D(SceneDataReader& in) {
    const ObjectPart part = readObjectPart(in);
    const int32_t format = in.readByte();
    const bool isMutable = in.readBoolean();
    const auto width = static_cast<int32_t>(in.readUInt32());
    const auto height = static_cast<int32_t>(in.readUInt32());
    std::shared_ptr<Image2D> image;
    if (isMutable) {
        image = std::make_shared<Image2D>(format, width, height);
    } else {
        const std::span<const uint8_t> palette = in.readBytes(in.readUInt32());
        const std::span<const uint8_t> pixels = in.readBytes(in.readUInt32());
        // A palette of length 0 means the pixels hold the colours themselves, so the constructor
        // without a palette is used.
        image = palette.empty() ? std::make_shared<Image2D>(format, width, height, pixels)
                                : std::make_shared<Image2D>(format, width, height, pixels, palette);
    }
    apply(part, *image);
    return image;
}

std::shared_ptr<Object3D> Loader::readTriangleStripArray(SceneDataReader& in) {
    const ObjectPart part = readObjectPart(in);
    const int32_t encoding = in.readByte();
    // Width 0 stands for 4-byte indices; 1 and 2 are the byte counts themselves. Encoding 130, for
    // example, gives 130 - 128 = 2, so each index is read as 16 bits.
    const auto readIndex = [&](int32_t width) -> int32_t {
        switch (width) {
            case 0:
                return static_cast<int32_t>(in.readUInt32());
            case 1:
                return in.readByte();
            default:
                return in.readUInt16();
        }
    };
    const auto readLengths = [&] {
        const uint32_t count = in.readUInt32();
        in.requireItems(count, 4);
        // The vector is allocated only after the count has been checked, so its size is bounded by
        // the bytes the object really holds.
        std::vector<int32_t> lengths(count);
        for (int32_t& length : lengths) {
            length = static_cast<int32_t>(in.readUInt32());
        }
        return lengths;
    };
    std::shared_ptr<TriangleStripArray> strips;
    // Encodings 0 to 2 store just the first index, and the vertices run on from there: a first
    // index of 10 with lengths 3 and 4 means strips 10 to 12 and 13 to 16. Encodings 128 to 130
    // list each index explicitly.
    if (encoding >= 0 && encoding <= 2) {
        const int32_t first = readIndex(encoding);
        const std::vector<int32_t> lengths = readLengths();
        strips = std::make_shared<TriangleStripArray>(first, spanOf(lengths));
    } else if (encoding >= 128 && encoding <= 130) {
        const int32_t width = encoding - 128;
        const uint32_t count = in.readUInt32();
        // Width 0 has to be turned into its real size of 4 bytes, or the check would count the
        // indices as taking no space.
        in.requireItems(count, width == 0 ? 4 : static_cast<uint64_t>(width));
        std::vector<int32_t> indices(count);
        for (int32_t& index : indices) {
            index = readIndex(width);
        }
        const std::vector<int32_t> lengths = readLengths();
        strips = std::make_shared<TriangleStripArray>(spanOf(indices), spanOf(lengths));
    } else {
        throw base::IllegalArgumentException(withName("Invalid TriangleStripArray encoding"));
    }
    apply(part, *strips);
    return strips;
}

std::shared_ptr<Object3D> Loader::readLight(SceneDataReader& in) {
    const NodePart part = readNodePart(in);
    auto light = std::make_shared<Light>();
    apply(part, *light);
    const float constant = in.readFloat32();
    const float linear = in.readFloat32();
    const float quadratic = in.readFloat32();
    // The three factors are set in one call because setAttenuation judges them together: a single
    // 0 is allowed, but not all three.
    light->setAttenuation(constant, linear, quadratic);
    light->setColor(in.readColorRGB());
    light->setMode(in.readByte());
    light->setIntensity(in.readFloat32());
    light->setSpotAngle(in.readFloat32());
    light->setSpotExponent(in.readFloat32());
    return light;
}

std::shared_ptr<Object3D> Loader::readMaterial(SceneDataReader& in) {
    auto material = readPlainObject<Material>(in);
    material->setColor(Material::AMBIENT, in.readColorRGB());
    // Of the four colours only the diffuse one is stored with alpha. Reading it without alpha, or
    // another one with it, would shift the fields after it.
    material->setColor(Material::DIFFUSE, in.readColorRGBA());
    material->setColor(Material::EMISSIVE, in.readColorRGB());
    material->setColor(Material::SPECULAR, in.readColorRGB());
    material->setShininess(in.readFloat32());
    material->setVertexColorTrackingEnable(in.readBoolean());
    return material;
}

std::shared_ptr<Object3D> Loader::readMesh(SceneDataReader& in) {
    const MeshPart part = readMeshPart(in);
    auto mesh = std::make_shared<Mesh>(part.vertexBuffer, spanOf(part.indexBuffers),
                                       spanOf(part.appearances));
    apply(part.node, *mesh);
    return mesh;
}

std::shared_ptr<Object3D> Loader::readMorphingMesh(SceneDataReader& in) {
    const MeshPart part = readMeshPart(in);
    const uint32_t count = in.readUInt32();
    // Each target takes 8 bytes, a reference and its weight. The two lists stay parallel, so
    // weight i applies to target i.
    in.requireItems(count, 8);
    std::vector<std::shared_ptr<VertexBuffer>> targets;
    std::vector<float> weights;
    for (uint32_t i = 0; i < count; ++i) {
        targets.push_back(readReference<VertexBuffer>(in));
        weights.push_back(in.readFloat32());
    }
    auto mesh = std::make_shared<MorphingMesh>(part.vertexBuffer, spanOf(targets),
                                               spanOf(part.indexBuffers), spanOf(part.appearances));
    apply(part.node, *mesh);
    // The weights are set after construction, once the mesh has its targets, and there is exactly
    // one per target.
    mesh->setWeights(weights);
    return mesh;
}

std::shared_ptr<Object3D> Loader::readSkinnedMesh(SceneDataReader& in) {
    const MeshPart part = readMeshPart(in);
    auto skeleton = readReference<Group>(in);
    struct Binding {
        std::shared_ptr<Node> bone;
        int32_t firstVertex;
        int32_t vertexCount;
        int32_t weight;
    };
    const uint32_t count = in.readUInt32();
    // A binding takes 16 bytes: the bone reference, the first vertex, the vertex count and the
    // weight.
    in.requireItems(count, 16);
    std::vector<Binding> bindings;
    for (uint32_t i = 0; i < count; ++i) {
        Binding b;
        b.bone = readReference<Node>(in);
        b.firstVertex = static_cast<int32_t>(in.readUInt32());
        b.vertexCount = static_cast<int32_t>(in.readUInt32());
        b.weight = in.readInt32();
        bindings.push_back(std::move(b));
    }
    auto mesh = std::make_shared<SkinnedMesh>(part.vertexBuffer, spanOf(part.indexBuffers),
                                              spanOf(part.appearances), skeleton);
    // The skeleton hangs below the mesh as a child does below a group, so it counts as a level of
    // depth. The array gives recordDepth the list it expects; a null skeleton is skipped there.
    const std::shared_ptr<Node> owned[] = {skeleton};
    recordDepth(*mesh, owned);
    apply(part.node, *mesh);
    // Bindings come last because the bones belong to the skeleton, which is attached to the mesh
    // by the constructor. The weight is stored last but passed second.
    for (const Binding& b : bindings) {
        mesh->addTransform(b.bone, b.weight, b.firstVertex, b.vertexCount);
    }
    return mesh;
}

std::shared_ptr<Object3D> Loader::readTexture2D(SceneDataReader& in) {
    const TransformablePart part = readTransformablePart(in);
    // The image reference follows the transform fields in the data, so the texture can be built
    // only after part has been read, and part is applied to it afterwards.
    auto texture = std::make_shared<Texture2D>(readReference<Image2D>(in));
    apply(part, *texture);
    texture->setBlendColor(in.readColorRGB());
    texture->setBlending(in.readByte());
    const int32_t wrapS = in.readByte();
    const int32_t wrapT = in.readByte();
    texture->setWrapping(wrapS, wrapT);
    const int32_t levelFilter = in.readByte();
    const int32_t imageFilter = in.readByte();
    texture->setFiltering(levelFilter, imageFilter);
    return texture;
}

std::shared_ptr<Object3D> Loader::readSprite3D(SceneDataReader& in) {
    const NodePart part = readNodePart(in);
    auto image = readReference<Image2D>(in);
    auto appearance = readReference<Appearance>(in);
    const bool scaled = in.readBoolean();
    auto sprite = std::make_shared<Sprite3D>(scaled, image, appearance);
    apply(part, *sprite);
    // All four crop values are read as signed numbers, so a negative width or height reaches
    // setCrop unchanged.
    const int32_t x = in.readInt32();
    const int32_t y = in.readInt32();
    const int32_t width = in.readInt32();
    const int32_t height = in.readInt32();
    sprite->setCrop(x, y, width, height);
    return sprite;
}

std::shared_ptr<Object3D> Loader::readKeyframeSequence(SceneDataReader& in) {
    const ObjectPart part = readObjectPart(in);
    const int32_t interpolation = in.readByte();
    const int32_t repeatMode = in.readByte();
    const int32_t encoding = in.readByte();
    const int32_t duration = in.readInt32();
    const int32_t firstValid = in.readInt32();
    const int32_t lastValid = in.readInt32();
    const uint32_t components = in.readUInt32();
    const uint32_t keyframes = in.readUInt32();
    if (encoding < 0 || encoding > 2) {
        throw base::IOException("Encoding not recognized: " + std::to_string(encoding) +
                                nameSuffix());
    }
    // Encoding 0 stores plain floats. Encodings 1 and 2 store components in 1 or 2 bytes, to be
    // scaled with a bias and a scale per component, where all biases come before all scales.
    const uint64_t valueSize = encoding == 0 ? 4 : static_cast<uint64_t>(encoding);
    std::vector<float> bias;
    std::vector<float> scale;
    if (encoding != 0) {
        in.requireItems(components, 8);
        bias.resize(components);
        scale.resize(components);
        for (float& v : bias) {
            v = in.readFloat32();
        }
        for (float& v : scale) {
            v = in.readFloat32();
        }
    }
    // The component count is checked by itself because the next check proves nothing about it when
    // there are no keyframes, and value is sized by it below. A keyframe takes its 4-byte time
    // plus its components: with three 2-byte components, 4 + 3 * 2 = 10 bytes.
    in.requireItems(components, valueSize);
    in.requireItems(keyframes, 4 + components * valueSize);
    auto sequence = std::make_shared<KeyframeSequence>(
        static_cast<int32_t>(keyframes), static_cast<int32_t>(components), interpolation);
    apply(part, *sequence);
    sequence->setRepeatMode(repeatMode);
    sequence->setDuration(duration);
    // Range and duration can be set before the keyframes exist, since the sequence validates its
    // keys only at the first sample after a change.
    sequence->setValidRange(firstValid, lastValid);
    std::vector<float> value(components);
    for (uint32_t k = 0; k < keyframes; ++k) {
        const auto time = static_cast<int32_t>(in.readUInt32());
        for (uint32_t c = 0; c < components; ++c) {
            switch (encoding) {
                case 0:
                    value[c] = in.readFloat32();
                    break;
                case 1:
                    // Spreads the byte over bias to bias + scale. With bias -1 and scale 2, byte 0
                    // gives -1, 51 gives -0.6 and 255 gives 1. The 2-byte form below does the same
                    // over 0 to 65535.
                    value[c] = bias[c] + scale[c] * static_cast<float>(in.readByte()) / 255.0f;
                    break;
                default:
                    value[c] = bias[c] + scale[c] * static_cast<float>(in.readUInt16()) / 65535.0f;
                    break;
            }
        }
        sequence->setKeyframe(static_cast<int32_t>(k), time, value);
    }
    return sequence;
}

std::shared_ptr<Object3D> Loader::readVertexArray(SceneDataReader& in) {
    const ObjectPart part = readObjectPart(in);
    const int32_t componentSize = in.readByte();
    const int32_t componentCount = in.readByte();
    const int32_t encoding = in.readByte();
    const int32_t vertexCount = in.readUInt16();
    if (encoding != 0 && encoding != 1) {
        throw base::IllegalArgumentException(withName("Invalid VertexArray encoding"));
    }
    if (componentSize == 1 || componentSize == 2) {
        // Checked before the array is built, because the constructor is given these counts. Other
        // component sizes skip the check and are left to the constructor.
        in.requireItems(static_cast<uint64_t>(vertexCount) * static_cast<uint64_t>(componentCount),
                        static_cast<uint64_t>(componentSize));
    }
    auto array = std::make_shared<VertexArray>(vertexCount, componentCount, componentSize);
    apply(part, *array);
    // The run was checked above: it is read straight into the array.
    const auto accumulate = [&](auto values) {
        using Value = typename decltype(values)::element_type;
        // Deltas accumulate per component and wrap at the component width.
        for (size_t i = static_cast<size_t>(componentCount); i < values.size(); ++i) {
            // Works in place and in ascending order, since the value one vertex back must already
            // be a full value and not a delta. With three components, 10 20 30 followed by 1 -2 3
            // and 1 0 0 becomes 10 20 30, 11 18 33, 12 18 33. In 8 bits, 127 plus 1 gives -128.
            values[i] =
                static_cast<Value>(values[i - static_cast<size_t>(componentCount)] + values[i]);
        }
    };
    if (componentSize == 1) {
        const std::span<int8_t> values = array->getByteValues();
        in.readInt8s(values);
        if (encoding == 1) accumulate(values);
    } else {
        const std::span<int16_t> values = array->getShortValues();
        in.readInt16s(values);
        if (encoding == 1) accumulate(values);
    }
    return array;
}

std::shared_ptr<Object3D> Loader::readVertexBuffer(SceneDataReader& in) {
    auto buffer = readPlainObject<VertexBuffer>(in);
    buffer->setDefaultColor(in.readColorRGBA());
    // The file stores the three bias values ahead of the scale, the reverse of the parameter
    // order. Each call overwrites all four variables, so they can be reused from one array to the
    // next.
    const auto readScaleBias = [&](float& scale, std::array<float, 3>& bias) {
        for (float& v : bias) {
            v = in.readFloat32();
        }
        scale = in.readFloat32();
    };
    auto positions = readReference<VertexArray>(in);
    float scale = 1;
    std::array<float, 3> bias{};
    readScaleBias(scale, bias);
    buffer->setPositions(positions, scale, std::span<const float>(bias));
    buffer->setNormals(readReference<VertexArray>(in));
    buffer->setColors(readReference<VertexArray>(in));
    const uint32_t count = in.readUInt32();
    // A texture coordinate entry takes 20 bytes: the array reference, three bias floats and the
    // scale. Its position in the list is the texture unit.
    in.requireItems(count, 20);
    for (uint32_t i = 0; i < count; ++i) {
        auto texCoords = readReference<VertexArray>(in);
        readScaleBias(scale, bias);
        buffer->setTexCoords(static_cast<int32_t>(i), texCoords, scale,
                             std::span<const float>(bias));
    }
    return buffer;
}

std::shared_ptr<Object3D> Loader::readWorld(SceneDataReader& in) {
    const GroupPart part = readGroupPart(in);
    auto camera = readReference<Camera>(in);
    auto background = readReference<Background>(in);
    auto world = std::make_shared<World>();
    recordDepth(*world, part.children);
    apply(part, *world);
    // A world may be stored without a camera, in which case no active camera is set. A null
    // background is passed on and means that the world has none.
    if (camera) {
        world->setActiveCamera(camera);
    }
    world->setBackground(background);
    return world;
}

}  // namespace m3g
