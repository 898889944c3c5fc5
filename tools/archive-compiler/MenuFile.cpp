/*
 * Compiles a text description of menu screens into a binary menu file and verifies such files.
 * MenuSource first reads all lines into a map of screens plus colours and keys, then turns each
 * screen into a record and writes the offset table, colours, records and key table. check follows
 * the offsets back to the records and walks each one byte by byte. The writers finish and
 * parseItem and the reader checkRecord describe the same layout, so a field changed in one must be
 * changed in the other.
 */
#include "tools/archive-compiler/MenuFile.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "tools/archive-compiler/ByteReader.h"
#include "tools/archive-compiler/ByteWriter.h"
#include "tools/archive-compiler/DataError.h"
#include "tools/archive-compiler/SourceFile.h"

namespace archive_compiler {

namespace {

// The values are the first byte of a record, and their order is used: checkRecord treats
// everything from kGame up to kDebugger as a short mode record and refuses whatever lies above
// kJump.
enum ScreenType {
    kSelection = 0,
    kText = 1,
    kTextBox = 2,
    kInput = 3,
    kGame = 4,
    kHighScore = 5,
    kDebugger = 6,
    kJump = 7,
};

// The type words a source may use. Text boxes and input screens have no word here, though
// checkRecord can read their records.
const std::map<std::string, int> kScreenTypes = {
    {"selection", kSelection}, {"text", kText},         {"game", kGame},
    {"highscore", kHighScore}, {"debugger", kDebugger}, {"jump", kJump},
};

// Each action except NONE is a bit of its own, so several fit in one byte: GOTO+SET is 1 | 32 =
// 33.
const std::map<std::string, int> kActions = {
    {"NONE", 0},     {"GOTO", 1},       {"EXIT", 2}, {"SETSWITCH", 4},
    {"GETSTATE", 8}, {"GETSWITCH", 16}, {"SET", 32}, {"SAVETEXT", 64},
};

const std::map<std::string, int> kCommandTypes = {
    {"SCREEN", 1}, {"BACK", 2}, {"CANCEL", 3}, {"OK", 4}, {"EXIT", 7},
};

constexpr int kColourCount = 9;
constexpr int kKeyCount = 10;

// An empty string gives no parts, and a separator at the end adds none: "3,4," gives two. An empty
// part in the middle is kept.
std::vector<std::string> split(const std::string& s, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
    return parts;
}

// What is known of one screen while the source is read. Items are encoded at once but held back,
// because their count and totals come before them in the record.
struct Screen {
    // Lets errors found while the records are written still point at the screen's line.
    const SourceFile::Line* line = nullptr;
    int type = -1;
    int alias = 0;                // nonzero: shares the record of that screen
    std::vector<uint8_t> record;  // the record body, built as lines arrive
    std::vector<uint8_t> items;   // selection: item records
    int itemCount = 0;
    int switchLabelTotal = 0;
    // Counts bytes, not pairs: each variable:value pair adds 2.
    int setValueTotal = 0;
    // Pairs of label text id and command type, in the order of the source.
    std::vector<std::pair<int, int>> softkeys;
    std::map<std::string, std::string> head;
};

// Reads the words of a menu source and emits the records.
class MenuSource {
  public:
    explicit MenuSource(const std::string& path) : m_source(path) {}

    std::vector<uint8_t> compile() {
        // All lines are read before a record is written, so screens may come in any id order and
        // an alias may name a screen further down.
        for (const SourceFile::Line& line : m_source.lines()) parseLine(line);
        if (m_colours.size() != kColourCount)
            throw DataError(m_source.path() + ": needs one colours line of 9 values");
        if (m_keys.size() != kKeyCount)
            throw DataError(m_source.path() + ": needs one keys line of 10 entries");
        // The map is sorted by id, so its last key is the highest one.
        const int count = m_screens.empty() ? 0 : m_screens.rbegin()->first;
        // The offset table has no ids of its own; a screen is found by its place in it, so the ids
        // must run from 1 without gaps.
        for (int id = 1; id <= count; ++id) {
            if (!m_screens.count(id))
                throw DataError(m_source.path() + ": screen " + std::to_string(id) + " missing");
        }
        if (count > 255) throw DataError(m_source.path() + ": too many screens");

        // Records in id order; an alias takes its target's record.
        std::vector<uint8_t> records;
        std::map<int, size_t> recordAt;
        for (auto& [id, screen] : m_screens) {
            if (screen.alias) continue;
            // The position is relative to the record area, whose place in the file is added below.
            recordAt[id] = records.size();
            const std::vector<uint8_t> bytes = finish(screen);
            records.insert(records.end(), bytes.begin(), bytes.end());
        }
        ByteWriter out;
        out.u8(count);
        // The count byte, two bytes per screen, nine colours of four bytes and the two-byte length
        // of the record area come before the records: with 3 screens, 1 + 6 + 36 + 2 = 45.
        const size_t recordsStart = 1 + 2 * count + 4 * kColourCount + 2;
        for (int id = 1; id <= count; ++id) {
            const Screen& screen = m_screens.at(id);
            const int target = screen.alias ? screen.alias : id;
            // Aliases were never entered in recordAt, so this one lookup catches both a missing
            // target and a target that is itself an alias.
            if (!recordAt.count(target))
                m_source.fail(*screen.line, "alias of an alias or of a missing screen");
            // An entry counts from the byte after itself. In the example with 3 screens, the entry
            // of screen 1 ends at byte 3, so a first record at 45 is stored as 42.
            const size_t afterEntry = 1 + 2 * (id - 1) + 2;
            out.s16(static_cast<int>(recordsStart + recordAt[target] - afterEntry));
        }
        for (int64_t colour : m_colours) out.s32(colour);
        // A reader needs this length to find the key table and the end of the last record.
        out.s16(static_cast<int>(records.size()));
        out.bytes(records);
        for (const std::string& key : m_keys) {
            out.u8(static_cast<int>(key.size()));
            for (char c : key) out.u8(static_cast<unsigned char>(c));
        }
        return out.data();
    }

  private:
    void parseLine(const SourceFile::Line& line) {
        const std::string& keyword = line.words[0];
        if (keyword == "colours") {
            // Colours are appended, so the required total of nine is taken over all colours lines,
            // whereas a later keys line replaces the earlier one.
            for (size_t i = 1; i < line.words.size(); ++i) {
                m_colours.push_back(m_source.number(line, "0x" + line.words[i]));
            }
        } else if (keyword == "keys") {
            m_keys.assign(line.words.begin() + 1, line.words.end());
        } else if (keyword == "screen") {
            parseScreen(line);
        } else if (keyword == "softkey") {
            Screen& s = current(line);
            const auto kv = m_source.keyValues(line, 1);
            if (!kv.count("type") || !kCommandTypes.count(kv.at("type")))
                m_source.fail(line, "softkey needs type=BACK|CANCEL|OK|EXIT|SCREEN");
            s.softkeys.emplace_back(static_cast<int>(m_source.required(line, kv, "label")),
                                    kCommandTypes.at(kv.at("type")));
        } else if (keyword == "item") {
            parseItem(line);
        } else {
            m_source.fail(line, "unknown keyword '" + keyword + "'");
        }
    }

    Screen& current(const SourceFile::Line& line) {
        // m_last is 0 after an alias, so a softkey or item line below an alias is refused instead
        // of going to an earlier screen.
        if (m_screens.empty() || m_last == 0) m_source.fail(line, "no screen before this line");
        Screen& s = m_screens.at(m_last);
        if (s.type != kSelection && s.type != kText)
            m_source.fail(line, "this screen type has no soft keys or items");
        return s;
    }

    void parseScreen(const SourceFile::Line& line) {
        if (line.words.size() < 3) m_source.fail(line, "expected screen <id> <type> ...");
        const int id = static_cast<int>(m_source.number(line, line.words[1]));
        // Ids start at 1 because 0 is the default for next and prev and never names a screen.
        if (id < 1 || m_screens.count(id)) m_source.fail(line, "screen id invalid or given twice");
        Screen s;
        s.line = &line;
        // rfind with position 0 is a test for a prefix; for same=12 the id begins at index 5.
        if (line.words[2].rfind("same=", 0) == 0) {
            s.alias = static_cast<int>(m_source.number(line, line.words[2].substr(5)));
            m_screens[id] = std::move(s);
            m_last = 0;
            return;
        }
        if (!kScreenTypes.count(line.words[2]))
            m_source.fail(line, "unknown screen type '" + line.words[2] + "'");
        s.type = kScreenTypes.at(line.words[2]);
        // The key=value words are kept unread until finish, which knows which of them the screen
        // type needs.
        s.head = m_source.keyValues(line, 3);
        m_screens[id] = std::move(s);
        m_last = id;
    }

    int actionBits(const SourceFile::Line& line, const std::string& text) {
        int bits = 0;
        for (const std::string& name : split(text, '+')) {
            // An unknown name is an error rather than a 0 bit, so a misspelt action cannot vanish
            // from the record.
            if (!kActions.count(name)) m_source.fail(line, "unknown action '" + name + "'");
            bits |= kActions.at(name);
        }
        return bits;
    }

    // "set=12:3,15:12" as (variable, value) bytes.
    std::vector<uint8_t> setPairs(const SourceFile::Line& line,
                                  const std::map<std::string, std::string>& kv) {
        ByteWriter pairs;
        if (!kv.count("set")) return {};
        for (const std::string& pair : split(kv.at("set"), ',')) {
            const auto colon = pair.find(':');
            if (colon == std::string::npos) m_source.fail(line, "set pairs are variable:value");
            // Each number becomes one byte, so the example above gives 12, 3, 15, 12, and the
            // count written in front of it is 4, not 2.
            pairs.u8(static_cast<int>(m_source.number(line, pair.substr(0, colon))));
            pairs.u8(static_cast<int>(m_source.number(line, pair.substr(colon + 1))));
        }
        return pairs.data();
    }

    // Encodes one item in exactly the field order that checkRecord reads, and adds its share to
    // the screen's totals.
    void parseItem(const SourceFile::Line& line) {
        Screen& s = current(line);
        if (s.type != kSelection) m_source.fail(line, "items belong to selection screens");
        const auto kv = m_source.keyValues(line, 1);
        ByteWriter item;
        item.u8(static_cast<int>(m_source.value(line, kv, "id", 0)));
        item.u8(static_cast<int>(m_source.value(line, kv, "stateful", 0)));
        item.s16(static_cast<int>(m_source.required(line, kv, "label")));
        // An item without an icon stores -1, which sets all four bytes to 0xFF.
        item.s32(m_source.value(line, kv, "icon", -1));
        item.u8(static_cast<int>(m_source.value(line, kv, "next", 0)));
        item.u8(kv.count("action") ? actionBits(line, kv.at("action")) : 0);
        std::vector<std::string> labels;
        if (kv.count("labels")) labels = split(kv.at("labels"), ',');
        // True when just one of the two is given. An empty labels= counts as not given, since
        // split returns no parts for it.
        if (labels.empty() != !kv.count("switch"))
            m_source.fail(line, "switch= and labels= go together");
        item.u8(static_cast<int>(labels.size()));
        // The switch byte exists only when there are labels; a reader has to look at the label
        // count before it reads on.
        if (!labels.empty()) {
            item.u8(static_cast<int>(m_source.number(line, kv.at("switch"))));
            for (const std::string& label : labels)
                item.s16(static_cast<int>(m_source.number(line, label)));
        }
        const std::vector<uint8_t> pairs = setPairs(line, kv);
        item.u8(static_cast<int>(pairs.size()));
        item.bytes(pairs);
        s.items.insert(s.items.end(), item.data().begin(), item.data().end());
        ++s.itemCount;
        // The totals stand ahead of the items in the record, and check adds the items up again to
        // compare.
        s.switchLabelTotal += static_cast<int>(labels.size());
        s.setValueTotal += static_cast<int>(pairs.size());
    }

    // Encodes one screen as a record. The type decides the shape: a jump has its own short form,
    // the modes end after next, prev and a zero byte, and text and selection screens share a head
    // with title, icon and soft keys before they part.
    std::vector<uint8_t> finish(const Screen& s) {
        const SourceFile::Line& line = *s.line;
        const auto& kv = s.head;
        ByteWriter out;
        out.u8(s.type);
        if (s.type == kJump) {
            out.u8(static_cast<int>(m_source.required(line, kv, "id")));
            out.u8(static_cast<int>(m_source.required(line, kv, "var")));
            if (!kv.count("targets")) m_source.fail(line, "jump needs targets=");
            // The number of targets is not stored. A reader takes all bytes up to the start of the
            // next record, so nothing may be put between a jump and its neighbour.
            for (const std::string& t : split(kv.at("targets"), ','))
                out.u8(static_cast<int>(m_source.number(line, t)));
            return out.data();
        }
        out.u8(static_cast<int>(m_source.value(line, kv, "next", 0)));
        out.u8(static_cast<int>(m_source.value(line, kv, "prev", 0)));
        if (s.type == kGame || s.type == kHighScore || s.type == kDebugger) {
            // checkRecord insists on this zero byte for the mode screens.
            out.u8(0);
            return out.data();
        }
        out.u8(static_cast<int>(m_source.value(line, kv, "align", 1)));
        out.s16(static_cast<int>(m_source.required(line, kv, "title")));
        out.s32(m_source.value(line, kv, "icon", -1));
        out.s8(static_cast<int>(m_source.value(line, kv, "notitle", 0)));
        out.u8(static_cast<int>(s.softkeys.size()));
        for (const auto& [label, type] : s.softkeys) {
            out.s16(label);
            out.u8(type);
        }
        // Only text and selection screens get this far, so the else branch is the selection.
        if (s.type == kText) {
            out.s16(static_cast<int>(m_source.required(line, kv, "body")));
            out.u8(kv.count("action") ? actionBits(line, kv.at("action")) : 0);
            const std::vector<uint8_t> pairs = setPairs(line, kv);
            out.u8(static_cast<int>(pairs.size()));
            out.bytes(pairs);
        } else {
            out.u8(s.itemCount);
            out.u8(s.switchLabelTotal);
            out.u8(s.setValueTotal);
            out.bytes(s.items);
        }
        return out.data();
    }

    SourceFile m_source;
    std::vector<int64_t> m_colours;
    std::vector<std::string> m_keys;
    // Sorted by id, which gives both the record order and the highest id.
    std::map<int, Screen> m_screens;
    // Id of the screen that takes the softkey and item lines that follow; 0 when there is none.
    int m_last = 0;
};

// Checks a reference against the 175 texts of the language file and notes it in used, the set that
// check hands back.
void checkTextId(ByteReader& in, int id, std::set<int>& used) {
    if (id < 0 || id >= 175) in.fail("text id " + std::to_string(id) + " out of range");
    used.insert(id);
}

void checkScreenId(ByteReader& in, int id, int count, bool zeroAllowed) {
    // Some fields may hold 0 for no screen, but a jump target must name a real one, hence the
    // flag.
    if ((id == 0 && !zeroAllowed) || id > count)
        in.fail("screen id " + std::to_string(id) + " out of range");
}

// Parses one record; returns when its last byte is consumed.
void checkRecord(ByteReader& in, int count, std::set<int>& used) {
    const int type = in.u8();
    if (type == kJump) {
        in.u8();
        in.u8();
        // The targets run to the next record; the caller checks they are screens.
        return;
    }
    // Jumps have already returned, so a byte above kJump is no type at all.
    if (type > kJump) in.fail("unknown screen type " + std::to_string(type));
    checkScreenId(in, in.u8(), count, true);
    checkScreenId(in, in.u8(), count, true);
    // With jumps and unknown types gone, this leaves the game, high-score and debugger screens.
    if (type >= kGame) {
        if (in.u8() != 0) in.fail("mode record's reserved byte is not 0");
        return;
    }
    if (in.u8() > 1) in.fail("alignment is neither 0 nor 1");
    // A text box ends after one text id; it has no icon, soft keys or actions.
    if (type == kTextBox) {
        checkTextId(in, in.s16(), used);
        return;
    }
    checkTextId(in, in.s16(), used);
    in.s32();
    in.s8();
    const int softkeys = in.u8();
    for (int k = 0; k < softkeys; ++k) {
        checkTextId(in, in.s16(), used);
        const int command = in.u8();
        // The accepted numbers are those of kCommandTypes; 5 and 6 are not among them.
        if (command != 1 && command != 2 && command != 3 && command != 4 && command != 7)
            in.fail("unknown soft key type");
    }
    // Text and input screens differ only in the fields before the action byte; from there on they
    // share the set values.
    if (type == kText || type == kInput) {
        if (type == kText) checkTextId(in, in.s16(), used);
        if (type == kInput) {
            in.u8();
            if (in.u8() > 1) in.fail("input type is neither text nor number");
        }
        in.u8();
        const int pairs = in.u8();
        // The count is in bytes, so whole pairs make it even. The values themselves are skipped
        // unchecked.
        if (pairs % 2) in.fail("odd count of set values");
        in.skip(pairs);
        return;
    }
    const int items = in.u8();
    const int labelTotal = in.u8();
    const int setTotal = in.u8();
    int labels = 0;
    int sets = 0;
    for (int i = 0; i < items; ++i) {
        in.u8();
        in.u8();
        checkTextId(in, in.s16(), used);
        in.s32();
        checkScreenId(in, in.u8(), count, true);
        in.u8();
        const int switches = in.u8();
        // As in parseItem, the switch byte is there only when labels follow; reading it for an
        // item without labels would shift all later fields by one.
        if (switches > 0) {
            in.u8();
            for (int k = 0; k < switches; ++k) checkTextId(in, in.s16(), used);
        }
        const int pairs = in.u8();
        if (pairs % 2) in.fail("odd count of set values");
        in.skip(pairs);
        labels += switches;
        sets += pairs;
    }
    // Two items with 2 and 3 labels need a label total of 5; the total of set values is compared
    // in bytes in the same way.
    if (labels != labelTotal || sets != setTotal)
        in.fail("selection totals do not match its items");
}

}  // namespace

std::vector<uint8_t> MenuFile::compile(const std::string& sourcePath) {
    return MenuSource(sourcePath).compile();
}

std::set<int> MenuFile::check(const std::vector<uint8_t>& file) {
    ByteReader in(file, "m");
    const int count = in.u8();
    // One entry more than there are screens, so that ids starting at 1 can be used as the index;
    // entry 0 stays unused.
    std::vector<size_t> starts(count + 1);
    for (int id = 1; id <= count; ++id) {
        const size_t afterEntry = 1 + 2 * static_cast<size_t>(id);
        const int value = in.s16();
        if (value < 0) in.fail("screen " + std::to_string(id) + " points backwards");
        // Undoes the relative entry. For screen 1 the entry ends at byte 3, so a stored 42 means a
        // record at 45.
        starts[id] = afterEntry + static_cast<size_t>(value);
    }
    for (int c = 0; c < kColourCount; ++c) {
        if (static_cast<uint32_t>(in.s32()) > 0xFFFFFF) in.fail("colour has bits above RRGGBB");
    }
    const int recordBytes = in.s16();
    const size_t recordsStart = in.position();
    // A negative length is taken as 0; the record area is then empty and each screen fails the
    // range test below.
    const size_t recordsEnd = recordsStart + static_cast<size_t>(std::max(recordBytes, 0));
    // Aliases share a start, so the set checks a shared record once. It also sorts the starts,
    // which the loop below needs to find where each record ends.
    std::set<size_t> distinct;
    for (int id = 1; id <= count; ++id) {
        if (starts[id] < recordsStart || starts[id] >= recordsEnd)
            in.fail("screen " + std::to_string(id) + " lies outside the record area");
        distinct.insert(starts[id]);
    }
    std::set<int> used;
    for (auto it = distinct.begin(); it != distinct.end(); ++it) {
        // A record ends where the next distinct one begins, or at the end of the area for the
        // last. For a jump this is the only way to know its number of targets.
        const size_t end = std::next(it) == distinct.end() ? recordsEnd : *std::next(it);
        in.seek(*it);
        const bool jump = in.u8() == kJump;
        // The type was only peeked at; checkRecord reads it again as the first byte of the record.
        in.seek(*it);
        checkRecord(in, count, used);
        if (jump) {
            if (in.position() >= end) in.fail("jump record without targets");
            while (in.position() < end) checkScreenId(in, in.u8(), count, false);
        }
        // A record that is too short or too long for its type shows up here, since all records
        // must touch.
        if (in.position() != end)
            in.fail("record ends at " + std::to_string(in.position()) + ", the next begins at " +
                    std::to_string(end));
    }
    // If there are no screens the loop above has not moved the reader, so the jump to the key
    // table is made explicitly.
    in.seek(recordsEnd);
    // Each key is a length byte followed by that many characters; only the lengths matter here,
    // and ten of them must use up the file exactly.
    for (int key = 0; key < kKeyCount; ++key) in.skip(static_cast<size_t>(in.u8()));
    if (in.remaining() != 0) in.fail("bytes after the key table");
    return used;
}

}  // namespace archive_compiler
