#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/ProcessState.h"
#include "toolkit/DataInputStream.h"

namespace lcdui {
class Image;
}

namespace toolkit {

using Bytes = std::vector<int8_t>;
using TextParams = std::vector<std::u16string>;

// The game's data in the built-in archive: the resource pack "r0", resources
// kept as separate entries ("117"), and the language files "l0", "l1", ...
// Pack and language file are kept open between reads so that reading in
// ascending order passes over each file once.
class Resource {
  public:
    static constexpr int32_t START_OF_FILE_INDEX = -2;
    static constexpr int32_t DEFAULT_LANGUAGE_INDEX = 0;
    static constexpr int32_t LANGUAGE_NOT_FOUND = -1;
    static constexpr int32_t LENGTH_OF_UTF_LANGUAGE_BYTES = 7;
    static constexpr int32_t PACKING_BIT_POSITION = 31;
    static constexpr int32_t PACKING_BIT_CHECK_MASK = INT32_MIN;
    static constexpr int32_t PACKING_BIT_REMOVE_MASK = 2147483647;
    static constexpr int32_t RESOURCE_PACK_ID_BIT_POSITION = 16;
    static constexpr int32_t PACKING_INFO_REMOVE_MASK = 32767;
    static constexpr int32_t LAST_RESOURCE_PACK_ID = 0;
    static constexpr int32_t RESOURCE_FILE = 0;
    static constexpr int32_t RESOURCE_COUNT = 122;
    static constexpr int32_t OFFSET_TABLE_SIZE = RESOURCE_COUNT + LAST_RESOURCE_PACK_ID + 1;
    static constexpr int32_t TEXT_COUNT = 175;
    static constexpr int32_t UNICODE_ARABIC_CHARACTER_RANGE_START_INDEX = 1536;
    static constexpr int32_t UNICODE_ARABIC_CHARACTER_RANGE_STOP_INDEX = 1791;
    static constexpr char16_t NUMBERLIKE_SYMBOLS[3] = {u'#', u'\u2212', u'-'};

    struct ProcessData {
        std::array<int32_t, OFFSET_TABLE_SIZE> sm_resourceStartOffset{};
        std::vector<int32_t> sm_textStartOffset;
        int32_t sm_language = DEFAULT_LANGUAGE_INDEX;
        std::unique_ptr<DataInputStream> sm_resourceDataIn;
        std::string sm_resourceDataFile;
        int32_t sm_resourceInputStreamPosition = START_OF_FILE_INDEX;
        std::unique_ptr<DataInputStream> sm_languageDataIn;
        int32_t sm_languageInputStreamPosition = START_OF_FILE_INDEX;
        std::optional<std::vector<std::u16string>> sm_languageNames;
        std::optional<std::vector<std::u16string>> sm_languageCodes;
        // Guards the language stream, which any thread's text lookup reads.
        std::recursive_mutex textLock;
    };
    static ProcessData& processData() { return base::ProcessState::of<ProcessData>(); }

    static constinit inline auto& sm_resourceStartOffset =
        base::ProcessState::of<ProcessData>().sm_resourceStartOffset;
    static constinit inline auto& sm_textStartOffset =
        base::ProcessState::of<ProcessData>().sm_textStartOffset;
    static constinit inline auto& sm_language = base::ProcessState::of<ProcessData>().sm_language;
    static constinit inline auto& sm_resourceDataIn =
        base::ProcessState::of<ProcessData>().sm_resourceDataIn;
    static constinit inline auto& sm_resourceDataFile =
        base::ProcessState::of<ProcessData>().sm_resourceDataFile;
    static constinit inline auto& sm_resourceInputStreamPosition =
        base::ProcessState::of<ProcessData>().sm_resourceInputStreamPosition;
    static constinit inline auto& sm_languageDataIn =
        base::ProcessState::of<ProcessData>().sm_languageDataIn;
    static constinit inline auto& sm_languageInputStreamPosition =
        base::ProcessState::of<ProcessData>().sm_languageInputStreamPosition;
    static constinit inline auto& sm_languageNames =
        base::ProcessState::of<ProcessData>().sm_languageNames;
    static constinit inline auto& sm_languageCodes =
        base::ProcessState::of<ProcessData>().sm_languageCodes;

    // Reads the pack's offset table and the text offsets of the language in
    // the settings. A missing or truncated pack raises an IOException.
    static void initialize();
    // The resource's bytes; null for -1 or when reading fails before any byte,
    // otherwise as many bytes as could be read.
    static std::optional<Bytes> getResourceBytes(int32_t id);
    // Raises ArrayIndexOutOfBoundsException for an index outside the table.
    static int32_t getResourceLength(int32_t id);
    // A new stream at the resource's start, owned by the caller; null for -1
    // or a missing archive entry. The next getResourceBytes reopens the pack.
    static std::unique_ptr<DataInputStream> getResourceStream(int32_t id);
    // The decoded picture; an image without picture when it cannot be decoded.
    static std::shared_ptr<lcdui::Image> getImage(int32_t id);
    // getImage of each id, handed to take(index, image) in the order of the
    // ids; the pictures are decoded side by side before the first is taken.
    static void getImages(std::span<const int32_t> ids,
                          const std::function<void(size_t, std::shared_ptr<lcdui::Image>)>& take);

    static std::optional<std::u16string> getText(int32_t id);
    static std::optional<std::u16string> getText(int32_t id, const TextParams* params);

    static const std::vector<std::u16string>& getLanguageNames();
    static const std::vector<std::u16string>& getLanguageCodes();
    // The language file matching the system locale, or -1. The host defines
    // no "microedition.locale", so this is -1 on the desktop.
    static int32_t getLocaleLanguageIndex();
    static int32_t getLocaleLanguageIndex(const std::optional<std::u16string>& locale);
    // Raises IOException when the language file cannot be read.
    static void setLanguage(int32_t index);
    static void freeResources();

    static bool isNumberlikeSymbol(char16_t c);
    static std::u16string reverseDigitsInString(const std::u16string& s);
    static std::u16string reverseBracketsInString(const std::u16string& s) { return s; }
    // text with the first occurrence of pattern replaced.
    static std::u16string replace(const std::u16string& text, const std::u16string& pattern,
                                  const std::u16string& replacement);

    // A fresh stream over a named entry of the built-in archive; null when missing.
    static std::unique_ptr<DataInputStream> openEntry(const std::string& name);

  private:
    static std::recursive_mutex& textLock();
    static std::string languageFile(int32_t index);
    // Positions a fresh language stream after the header and reads its offsets.
    static void readLanguageHeader(DataInputStream& in);
    static std::u16string substitute(std::u16string text, const TextParams* params);
};

// A text of the pack, or an empty one where the pack has none: what a screen
// shows for a text id.
std::u16string text(int32_t id);
std::u16string text(int32_t id, const TextParams& params);

}  // namespace toolkit
