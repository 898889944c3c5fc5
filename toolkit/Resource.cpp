/*
 * Loads pictures, raw bytes and texts by id from numbered archive entries: "r" files pack many
 * resources, bare numbers hold separate ones and "l" files hold one language each. Initialize must
 * run first, as it reads the tables of start offsets that the lookups rely on. One resource stream
 * and one language stream stay open between calls, each with a remembered position, so that
 * reading in ascending order skips forward instead of reopening. START_OF_FILE_INDEX as a position
 * means the stream can't be continued, and the next read opens it again. Text reading is guarded
 * by textLock; the resource stream has no lock here.
 */
#include "toolkit/Resource.h"

#include <algorithm>
#include <future>
#include <iterator>

#include "base/Errors.h"
#include "base/Text.h"
#include "emulator/core/ByteArray.h"
#include "emulator/core/DebugOutput.h"
#include "emulator/core/PNGReader.h"
#include "emulator/profile/lcdui/Image.h"
#include "platform/archive/Archive.h"
#include "toolkit/DataStorage.h"
#include "toolkit/TextIDs.h"

namespace toolkit {

namespace {

// Resource bytes are read in chunks, so that a corrupt length in the table
// cannot make us allocate more than the entry holds.
constexpr int32_t READ_CHUNK = 64 * 1024;

// Accepts an empty pointer and leaves it null even when closing fails, so callers can open a new
// stream straight away.
void closeStream(std::unique_ptr<DataInputStream>& in) {
    if (!in) return;
    try {
        in->close();
    } catch (const base::Exception&) {
    }
    in = nullptr;
}

// A resource id combines an index into the offset table, the number of its pack and a bit for
// resources kept in an entry of their own. These three helpers take it apart.
int32_t tableIndex(int32_t id) {
    return id & Resource::PACKING_INFO_REMOVE_MASK;
}

int32_t packId(int32_t id) {
    return (id & Resource::PACKING_BIT_REMOVE_MASK) >> Resource::RESOURCE_PACK_ID_BIT_POSITION;
}

bool isSeparate(int32_t id) {
    return (id & Resource::PACKING_BIT_CHECK_MASK) != 0;
}

// The limit is the whole table, not RESOURCE_COUNT, because the end offsets of the packs follow
// the resource entries and are read through here too. Callers that need a real resource check
// RESOURCE_COUNT themselves.
int32_t offsetOf(int32_t index) {
    if (index < 0 || index >= Resource::OFFSET_TABLE_SIZE) {
        throw base::ArrayIndexOutOfBoundsException(std::to_string(index));
    }
    return Resource::sm_resourceStartOffset[static_cast<size_t>(index)];
}

int32_t textOffset(int32_t id) {
    if (id < 0 || static_cast<size_t>(id) >= Resource::sm_textStartOffset.size()) {
        throw base::ArrayIndexOutOfBoundsException(std::to_string(id));
    }
    return Resource::sm_textStartOffset[static_cast<size_t>(id)];
}

}  // namespace

std::recursive_mutex& Resource::textLock() {
    return processData().textLock;
}

// Returns null when the archive has no such entry; callers decide whether that is an error.
std::unique_ptr<DataInputStream> Resource::openEntry(const std::string& name) {
    auto in = platform::Archive::open(name);
    if (!in) return nullptr;
    return std::make_unique<DataInputStream>(std::move(in));
}

std::string Resource::languageFile(int32_t index) {
    return "l" + std::to_string(index);
}

// Reads the head of a language file: the code, skipped as a fixed number of bytes, the name, which
// is dropped, and one offset per text. The code must therefore take the same space in each file,
// and sm_textStartOffset must already have its full size, as that sets how many offsets are read.
void Resource::readLanguageHeader(DataInputStream& in) {
    in.skipFully(LENGTH_OF_UTF_LANGUAGE_BYTES);
    in.readUTF();
    for (int32_t& offset : sm_textStartOffset) offset = in.readInt();
}

void Resource::initialize() {
    closeStream(sm_resourceDataIn);
    sm_resourceDataFile = "r" + std::to_string(RESOURCE_FILE);
    sm_resourceInputStreamPosition = START_OF_FILE_INDEX;
    sm_resourceDataIn = openEntry(sm_resourceDataFile);
    if (!sm_resourceDataIn) throw base::IOException("no entry " + sm_resourceDataFile);
    for (int32_t& value : sm_resourceStartOffset) value = sm_resourceDataIn->readInt();
    // The table has just been read, four bytes per entry, so the stream stands right behind it and
    // the first resource can be reached by skipping.
    sm_resourceInputStreamPosition = OFFSET_TABLE_SIZE * 4;
    sm_languageInputStreamPosition = START_OF_FILE_INDEX;

    // Sized before the header is read, because readLanguageHeader fills as many offsets as there
    // are elements.
    sm_textStartOffset.assign(TEXT_COUNT, 0);
    const int32_t language = DataStorage::get(DataStorage::LANGUAGE);
    // A missing language file is not an error here, unlike the resource file above: sm_language
    // then keeps its value.
    auto in = openEntry(languageFile(language));
    if (in) {
        std::lock_guard<std::recursive_mutex> guard(textLock());
        closeStream(sm_languageDataIn);
        sm_languageDataIn = std::move(in);
        readLanguageHeader(*sm_languageDataIn);
        // The stream stands behind the header, not at a known text, so the first getText opens the
        // file again.
        sm_languageInputStreamPosition = START_OF_FILE_INDEX;
        sm_language = language;
    }
    DataStorage::set(DataStorage::TEXT_ALIGNMENT, DataStorage::ALIGNMENT_LEFT);
}

// Works out a length from the offset table, which stores no lengths for packed resources. An id of
// -1 stands for no resource and has length 0.
int32_t Resource::getResourceLength(int32_t id) {
    if (id == -1) return 0;
    const int32_t index = tableIndex(id);
    if (index >= RESOURCE_COUNT) throw base::ArrayIndexOutOfBoundsException(std::to_string(index));
    const int32_t value = offsetOf(index);
    // A separate entry has no offset, so its table value is its length negated: -300 means 300
    // bytes.
    if (value < 0) return -value;
    // A packed resource ends where the next packed one starts, with separate entries skipped. For
    // offset 5000 followed by -300 and 5800, the length is 800. If the next offset were 4000, it
    // would belong to another pack, and the end offset of this resource's own pack is used
    // instead.
    for (int32_t j = index + 1; j < RESOURCE_COUNT; ++j) {
        const int32_t next = offsetOf(j);
        if (next < 0) continue;
        if (value < next) return next - value;
        break;
    }
    return offsetOf(RESOURCE_COUNT + packId(id)) - value;
}

// Returns the bytes of a resource, or nullopt for -1 and for a failure before reading starts. A
// failure during reading gives the bytes read so far, so a result may be shorter than
// getResourceLength says.
std::optional<Bytes> Resource::getResourceBytes(int32_t id) {
    if (id == -1) return std::nullopt;
    std::optional<Bytes> out;
    try {
        const int32_t pack = packId(id);
        const int32_t index = tableIndex(id);
        if (index >= RESOURCE_COUNT) {
            throw base::ArrayIndexOutOfBoundsException(std::to_string(index));
        }
        const int32_t value = offsetOf(index);
        const std::string packFile = "r" + std::to_string(pack);
        const bool separate = isSeparate(id);
        // A separate entry has a negative table value, a pack resource one at
        // or after the table; anything else is a corrupt table.
        if (separate ? value >= 0 : value < OFFSET_TABLE_SIZE * 4) {
            throw base::IOException("bad offset of resource " + std::to_string(index));
        }
        const int32_t position = sm_resourceInputStreamPosition;
        // Marked unknown before any stream work, so if something throws below, the next call
        // reopens instead of continuing from a wrong place.
        sm_resourceInputStreamPosition = START_OF_FILE_INDEX;
        // The open stream can go on only if it is the same pack and the resource lies at or after
        // its position. At position 5800 a resource at 6000 needs a skip of 200; one at 5000 needs
        // the pack reopened.
        if (position != START_OF_FILE_INDEX && sm_resourceDataIn && value >= position &&
            sm_resourceDataFile == packFile && !separate) {
            sm_resourceDataIn->skipFully(value - position);
        } else {
            closeStream(sm_resourceDataIn);
            // Holds the pack's name even when a separate entry is opened. That can't cause a
            // mix-up, as the position stays unknown after a separate entry.
            sm_resourceDataFile = packFile;
            sm_resourceDataIn = openEntry(separate ? std::to_string(index) : packFile);
            if (!sm_resourceDataIn) throw base::IOException("no entry for resource");
            if (!separate) sm_resourceDataIn->skipFully(value);
        }
        const int32_t length = getResourceLength(id);
        if (length < 0) throw base::NegativeArraySizeException(std::to_string(length));
        // From here on the result has a value, so a resource of length 0 gives an empty array
        // rather than nullopt.
        out.emplace();
        int32_t filled = 0;
        while (filled < length) {
            // Grows the buffer when it is full, at most one chunk at a time: 100000 bytes are read
            // into 65536 and then 34464. A read may return less than asked, so the loop goes on
            // until the length is reached.
            if (static_cast<int32_t>(out->size()) == filled) {
                out->resize(static_cast<size_t>(filled + std::min(READ_CHUNK, length - filled)));
            }
            const int32_t n = sm_resourceDataIn->read(out->data() + filled,
                                                      static_cast<int32_t>(out->size()) - filled);
            if (n <= 0) {
                // Cuts off the part of the last chunk that was never filled, so the partial result
                // holds just bytes that were read.
                out->resize(static_cast<size_t>(filled));
                throw base::EOFException("resource cut short");
            }
            filled += n;
        }
        if (separate) {
            closeStream(sm_resourceDataIn);
        } else {
            sm_resourceInputStreamPosition = value + length;
        }
    } catch (const base::Exception&) {
        // Whatever was read before the failure is the result.
    }
    return out;
}

// Opens a stream of its own, placed at the start of the resource, which the caller owns; null
// means no such entry. In a pack the stream runs on into the following resources, so the caller
// has to know where to stop. The shared stream is not touched, but its position is forgotten and
// the next getResourceBytes reopens it.
std::unique_ptr<DataInputStream> Resource::getResourceStream(int32_t id) {
    if (id == -1) return nullptr;
    sm_resourceInputStreamPosition = START_OF_FILE_INDEX;
    const int32_t index = tableIndex(id);
    if (isSeparate(id)) return openEntry(std::to_string(index));
    auto in = openEntry("r" + std::to_string(packId(id)));
    if (in) in->skipFully(offsetOf(index));
    return in;
}

namespace {

// Turns missing bytes and decoding errors into null. It takes its bytes by value and uses no state
// of Resource, which lets getImages run it on other threads.
std::shared_ptr<platform::RasterImage> decodePicture(std::optional<Bytes> bytes) {
    if (!bytes) return nullptr;
    try {
        core::ByteArray data(std::make_shared<core::Bytes>(std::move(*bytes)));
        core::PNGReader reader;
        return reader.read(data);
    } catch (const base::Exception&) {
        return nullptr;
    }
}

std::shared_ptr<lcdui::Image> imageOf(std::shared_ptr<platform::RasterImage> picture) {
    if (picture && picture->width() < 1) {
        core::DebugOutput::println(std::string_view("--- Image is null!!!"));
        return nullptr;
    }
    return lcdui::Image::createDecodedImage(std::move(picture));
}

// The bytes are signed, so the cast is needed: the first signature byte, 0x89, is 137 unsigned but
// -119 as int8_t, and the two would never compare equal.
bool startsAsPng(const Bytes& bytes) {
    static constexpr uint8_t SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= sizeof SIGNATURE &&
           std::equal(std::begin(SIGNATURE), std::end(SIGNATURE), bytes.begin(),
                      [](uint8_t a, int8_t b) { return a == static_cast<uint8_t>(b); });
}

}  // namespace

std::shared_ptr<lcdui::Image> Resource::getImage(int32_t id) {
    if (id == -1) return nullptr;
    return imageOf(decodePicture(getResourceBytes(id)));
}

void Resource::getImages(std::span<const int32_t> ids,
                         const std::function<void(size_t, std::shared_ptr<lcdui::Image>)>& take) {
    // The pack is one stream, read in turn; decoding takes far longer and
    // needs nothing shared. Bytes that do not start as a PNG are decoded in
    // turn here, so what the decoder prints about them keeps its place.
    std::vector<std::future<std::shared_ptr<platform::RasterImage>>> pictures;
    // All reading happens in this loop on the calling thread, since getResourceBytes moves the
    // shared stream. Ids in ascending order within a pack avoid reopening it.
    for (int32_t id : ids) {
        std::optional<Bytes> bytes = id == -1 ? std::nullopt : getResourceBytes(id);
        const auto launch =
            bytes && startsAsPng(*bytes) ? std::launch::async : std::launch::deferred;
        pictures.push_back(std::async(launch, decodePicture, std::move(bytes)));
    }
    // Results are collected by index, so take is called on this thread in the order of ids,
    // whichever picture is finished first. A deferred decode runs inside get. An id of -1 still
    // gets its call, with null. If take throws, the remaining futures wait for their running
    // decodes when destroyed.
    for (size_t i = 0; i < ids.size(); ++i) {
        std::shared_ptr<platform::RasterImage> picture = pictures[i].get();
        take(i, ids[i] == -1 ? nullptr : imageOf(std::move(picture)));
    }
}

std::optional<std::u16string> Resource::getText(int32_t id) {
    return getText(id, nullptr);
}

// Reads one text and fills in its parameters. TID_INVALID, a bad id, a missing file and a failed
// read all give nullopt. The lock covers the whole call because the stream and its position must
// change together.
std::optional<std::u16string> Resource::getText(int32_t id, const TextParams* params) {
    if (id == TextIDs::TID_INVALID) return std::nullopt;
    std::lock_guard<std::recursive_mutex> guard(textLock());
    try {
        // The position is the id of the text the stream stands at, not a byte count. It is marked
        // unknown at once, so an exception below makes the next call reopen the file.
        const int32_t position = sm_languageInputStreamPosition;
        sm_languageInputStreamPosition = START_OF_FILE_INDEX;
        const int32_t target = textOffset(id);
        if (target < 0) throw base::IOException("bad offset of text " + std::to_string(id));
        // With the stream at text 10, offset 2000, and text 12 wanted at offset 2300, the step is
        // 300. An earlier id, an unknown position or a negative difference leads to reopening,
        // where the skip is the full offset from the start of the file.
        const int32_t step = position != START_OF_FILE_INDEX && sm_languageDataIn && id >= position
                                 ? target - textOffset(position)
                                 : -1;
        if (step >= 0) {
            sm_languageDataIn->skipFully(step);
        } else {
            closeStream(sm_languageDataIn);
            sm_languageDataIn = openEntry(languageFile(sm_language));
            if (!sm_languageDataIn) throw base::IOException("no language file");
            sm_languageDataIn->skipFully(target);
        }
        std::u16string text = sm_languageDataIn->readUTF();
        // Reading a text leaves the stream at the next one. After the last there is none, so the
        // position becomes unknown.
        sm_languageInputStreamPosition = id >= TEXT_COUNT - 1 ? START_OF_FILE_INDEX : id + 1;
        return substitute(std::move(text), params);
    } catch (const base::Exception&) {
        return std::nullopt;
    }
}

// A single parameter replaces "%U", while several replace "%0U", "%1U" and so on: "%0U of %1U"
// with 3 and 8 becomes "3 of 8". The number of parameters picks the form, so a text with "%0U"
// stays unchanged when just one is passed.
std::u16string Resource::substitute(std::u16string text, const TextParams* params) {
    if (!params || params->empty()) return text;
    if (params->size() == 1) return replace(text, u"%U", (*params)[0]);
    for (size_t i = 0; i < params->size(); ++i) {
        text = replace(text, u"%" + base::toU16(static_cast<int64_t>(i)) + u"U", (*params)[i]);
    }
    return text;
}

// Lists the languages by opening l0, l1 and so on until one is missing, so the files must be
// numbered without gaps. The names and codes are found once and kept.
const std::vector<std::u16string>& Resource::getLanguageNames() {
    std::lock_guard<std::recursive_mutex> guard(textLock());
    if (!sm_languageNames) {
        std::vector<std::u16string> names;
        std::vector<std::u16string> codes;
        for (int32_t n = 0;; ++n) {
            auto in = openEntry(languageFile(n));
            if (!in) break;
            try {
                std::u16string code = in->readUTF();
                std::u16string name = in->readUTF();
                // Stored after both strings have been read, so names and codes stay equal in
                // length and share the language number as index.
                codes.push_back(code.substr(0, 2));
                names.push_back(std::move(name));
            } catch (const base::Exception&) {
                // An unreadable file ends the list.
                break;
            }
        }
        sm_languageNames = std::move(names);
        sm_languageCodes = std::move(codes);
        sm_languageInputStreamPosition = START_OF_FILE_INDEX;
    }
    return *sm_languageNames;
}

const std::vector<std::u16string>& Resource::getLanguageCodes() {
    // Called for its effect: it fills the code list along with the names.
    getLanguageNames();
    return *sm_languageCodes;
}

int32_t Resource::getLocaleLanguageIndex() {
    return getLocaleLanguageIndex(std::nullopt);
}

// Finds the language whose code matches the first two characters of the locale: with "en" in l0
// and "de" in l1, "de-AT" gives 1. Without a locale, without a match or at an unreadable file the
// result is LANGUAGE_NOT_FOUND.
int32_t Resource::getLocaleLanguageIndex(const std::optional<std::u16string>& locale) {
    std::lock_guard<std::recursive_mutex> guard(textLock());
    sm_languageInputStreamPosition = START_OF_FILE_INDEX;
    if (!locale) return LANGUAGE_NOT_FOUND;
    try {
        const std::u16string wanted = locale->substr(0, 2);
        for (int32_t n = 0;; ++n) {
            auto in = openEntry(languageFile(n));
            if (!in) break;
            if (in->readUTF().substr(0, 2) == wanted) return n;
        }
    } catch (const base::Exception&) {
    }
    return LANGUAGE_NOT_FOUND;
}

// Switches the texts to another language. If its file is missing, this throws before the offsets
// and sm_language are changed, so getText goes on with the former language by opening its file
// again.
void Resource::setLanguage(int32_t index) {
    std::lock_guard<std::recursive_mutex> guard(textLock());
    closeStream(sm_languageDataIn);
    sm_languageInputStreamPosition = START_OF_FILE_INDEX;
    sm_languageDataIn = openEntry(languageFile(index));
    if (!sm_languageDataIn) throw base::IOException("no language file " + languageFile(index));
    sm_textStartOffset.assign(TEXT_COUNT, 0);
    readLanguageHeader(*sm_languageDataIn);
    sm_language = index;
}

// Closes both streams but keeps the offset tables and the language number, so a later read reopens
// what it needs without another initialize.
void Resource::freeResources() {
    closeStream(sm_resourceDataIn);
    sm_resourceInputStreamPosition = START_OF_FILE_INDEX;
    std::lock_guard<std::recursive_mutex> guard(textLock());
    closeStream(sm_languageDataIn);
    sm_languageInputStreamPosition = START_OF_FILE_INDEX;
}

bool Resource::isNumberlikeSymbol(char16_t c) {
    return std::find(std::begin(NUMBERLIKE_SYMBOLS), std::end(NUMBERLIKE_SYMBOLS), c) !=
           std::end(NUMBERLIKE_SYMBOLS);
}

// Reverses each run of digits and number-like symbols in a string whose first character is in the
// Arabic range, leaving the order of the runs and the other text as it is: a run 123 becomes 321.
// The first character alone decides, so an empty string or one that starts with a Latin letter
// comes back unchanged.
std::u16string Resource::reverseDigitsInString(const std::u16string& s) {
    if (s.empty() || s[0] < UNICODE_ARABIC_CHARACTER_RANGE_START_INDEX ||
        s[0] > UNICODE_ARABIC_CHARACTER_RANGE_STOP_INDEX) {
        return s;
    }
    std::u16string out = s;
    auto numberlike = [](char16_t c) { return (c >= u'0' && c <= u'9') || isNumberlikeSymbol(c); };
    for (size_t i = 0; i < out.size();) {
        if (!numberlike(out[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < out.size() && numberlike(out[end])) ++end;
        std::reverse(out.begin() + static_cast<std::ptrdiff_t>(i),
                     out.begin() + static_cast<std::ptrdiff_t>(end));
        i = end;
    }
    return out;
}

// Replaces the first occurrence only; a placeholder that appears twice in a text keeps its second
// one.
std::u16string Resource::replace(const std::u16string& text, const std::u16string& pattern,
                                 const std::u16string& replacement) {
    const size_t at = text.find(pattern);
    if (at == std::u16string::npos) return text;
    std::u16string out = text;
    out.replace(at, pattern.size(), replacement);
    return out;
}

// For callers that need a string in any case: a text that can't be read becomes an empty one,
// which looks the same as a text that is really empty.
std::u16string text(int32_t id) {
    return Resource::getText(id).value_or(u"");
}

std::u16string text(int32_t id, const TextParams& params) {
    return Resource::getText(id, &params).value_or(u"");
}

}  // namespace toolkit
