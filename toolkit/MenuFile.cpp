/*
 * Decodes menu screens from one binary entry, read strictly forwards through a single shared
 * stream. Each lookup reopens the entry, walks to the wanted record by skipping, reads the fields
 * in their stored order and closes again. The small readers for items, softkeys and set values
 * rely on the stream already standing at their first byte, so reordering any read shifts
 * everything after it. A missing entry throws, while a failed read merely yields 0.
 */
#include "toolkit/MenuFile.h"

#include "base/Errors.h"
#include "toolkit/DataStorage.h"
#include "toolkit/Resource.h"

namespace toolkit {

// A negative type is a skip length: -6 passes over six bytes and returns 0. Failures and a closed
// stream also return 0, so callers cannot tell them from a stored zero; counts then become 0 and
// their loops end.
int32_t MenuFile::readBinary(int32_t type) {
    if (!sm_dataIn) return 0;
    try {
        switch (type) {
            case BYTE:
                return sm_dataIn->readByte();
            case UNSIGNED_BYTE:
                return sm_dataIn->readUnsignedByte();
            case SHORT:
                return sm_dataIn->readShort();
            case INTEGER:
                return sm_dataIn->readInt();
            default:
                // Widened before negating, because the lowest 32-bit value has no positive
                // counterpart in 32 bits.
                if (type < 0) sm_dataIn->skipFully(-static_cast<int64_t>(type));
                return 0;
        }
    } catch (const base::Exception&) {
        return 0;
    }
}

void MenuFile::open() {
    // Dropping any stream still open makes each lookup start afresh, which the skips counted from
    // the start depend on.
    close();
    sm_dataIn = Resource::openEntry(MENUBINARY_FILE);
    if (!sm_dataIn) throw base::IOException(std::string("no entry ") + MENUBINARY_FILE);
}

void MenuFile::close() {
    if (!sm_dataIn) return;
    try {
        sm_dataIn->close();
    } catch (const base::Exception&) {
    }
    // Reached even when closing failed, so the stream is null afterwards and a repeated close does
    // nothing.
    sm_dataIn.reset();
}

MenuHeader MenuFile::readHeader() {
    open();
    MenuHeader header;
    header.screenCount = readBinary(UNSIGNED_BYTE);
    // Passes over the offset table, two bytes per screen: 40 screens take 80 bytes.
    skip(2 * header.screenCount);
    for (int32_t& color : header.colors) color = readBinary(INTEGER);
    skip(readBinary(SHORT));
    // Each map is a length byte followed by one byte per letter, so it holds at most 255 letters,
    // with codes up to 255.
    for (std::u16string& letters : header.characterMap) {
        const int32_t length = readBinary(UNSIGNED_BYTE);
        for (int32_t i = 0; i < length; ++i)
            letters.push_back(static_cast<char16_t>(readBinary(UNSIGNED_BYTE)));
    }
    close();
    return header;
}

// Leaves the stream open just behind the fields read here, so readScreenData can carry on from
// there; the caller closes it.
MenuScreen MenuFile::openScreen(int32_t screenId) {
    open();
    // For screen 0 this is a one-byte read rather than a skip, which lands
    // on the same place: the record of screen 1.
    skip(2 * screenId - 1);
    // The offset counts from the byte after itself. For screen 3, five bytes are skipped, the
    // offset fills bytes 5 and 6, and the distance runs from byte 7.
    skip(readBinary(SHORT));
    MenuScreen screen;
    screen.type = readBinary(UNSIGNED_BYTE);
    if (screen.type == MS_QUESTION) {
        screen.jumpId = readBinary(UNSIGNED_BYTE);
        screen.jumpVariable = readBinary(UNSIGNED_BYTE);
        // One target byte per value of the variable, value 0 first.
        int32_t value = 0;
        // A variable outside the table counts as value 0 and so takes the first target.
        if (screen.jumpVariable < DataStorage::SET_TABLE_SIZE)
            value = DataStorage::sm_setTable[static_cast<size_t>(screen.jumpVariable)];
        // Value 2 skips the targets for 0 and 1 and reads the third byte.
        if (value > 0) skip(value);
        screen.jumpTarget = readBinary(UNSIGNED_BYTE);
        return screen;
    }
    screen.next = readBinary(UNSIGNED_BYTE);
    screen.prev = readBinary(UNSIGNED_BYTE);
    return screen;
}

std::vector<int32_t> MenuFile::readSetValues() {
    const int32_t count = readBinary(UNSIGNED_BYTE);
    std::vector<int32_t> values(static_cast<size_t>(count));
    for (int32_t& value : values) value = readBinary(UNSIGNED_BYTE);
    return values;
}

std::vector<MenuSoftkey> MenuFile::readSoftkeys() {
    const int32_t count = readBinary(UNSIGNED_BYTE);
    // Three bytes per key, so three softkeys with their count occupy ten bytes.
    std::vector<MenuSoftkey> keys(static_cast<size_t>(count));
    for (MenuSoftkey& key : keys) {
        key.label = readBinary(SHORT);
        key.type = readBinary(UNSIGNED_BYTE);
    }
    return keys;
}

MenuItem MenuFile::readItem() {
    MenuItem item;
    item.id = readBinary(UNSIGNED_BYTE);
    item.stateful = readBinary(UNSIGNED_BYTE);
    item.label = readBinary(SHORT);
    item.icon = readBinary(INTEGER);
    item.next = readBinary(UNSIGNED_BYTE);
    item.action = readBinary(UNSIGNED_BYTE);
    const int32_t switches = readBinary(UNSIGNED_BYTE);
    // The variable byte is stored only when there are labels. An item without switches or set
    // values takes 12 bytes; two labels add five.
    if (switches > 0) {
        item.switchVariable = readBinary(UNSIGNED_BYTE);
        item.switchLabels.resize(static_cast<size_t>(switches));
        for (int32_t& label : item.switchLabels) label = readBinary(SHORT);
    }
    item.setValues = readSetValues();
    return item;
}

// Must directly follow openScreen on the same stream, with the type it read, since the type alone
// decides the layout.
void MenuFile::readScreenData(MenuScreen& screen) {
    switch (screen.type) {
        case MS_TEXTBOX:
            screen.align = readBinary(UNSIGNED_BYTE);
            screen.body = readBinary(SHORT);
            return;
        case MS_SELECTION_SCREEN:
        case MS_TEXT_SCREEN:
        case MS_INPUT_SCREEN:
            break;
        default:
            return;  // mode records hold nothing more that is read
    }
    screen.align = readBinary(UNSIGNED_BYTE);
    screen.title = readBinary(SHORT);
    screen.icon = readBinary(INTEGER);
    screen.noTitle = readBinary(BYTE);
    screen.softkeys = readSoftkeys();
    if (screen.type == MS_TEXT_SCREEN) {
        screen.body = readBinary(SHORT);
        screen.action = readBinary(UNSIGNED_BYTE);
        screen.setValues = readSetValues();
    } else if (screen.type == MS_INPUT_SCREEN) {
        screen.inputId = readBinary(UNSIGNED_BYTE);
        screen.inputType = readBinary(UNSIGNED_BYTE);
        screen.action = readBinary(UNSIGNED_BYTE);
        screen.setValues = readSetValues();
    } else {
        // Only the first of these three bytes governs the loop; the two totals are stored as read.
        const int32_t count = readBinary(UNSIGNED_BYTE);
        screen.switchLabelTotal = readBinary(UNSIGNED_BYTE);
        screen.setValueTotal = readBinary(UNSIGNED_BYTE);
        screen.items.resize(static_cast<size_t>(count));
        for (MenuItem& item : screen.items) item = readItem();
    }
}

MenuScreen MenuFile::readScreen(int32_t screenId) {
    MenuScreen screen = openScreen(screenId);
    // A question was already read completely by openScreen.
    if (screen.type != MS_QUESTION) readScreenData(screen);
    close();
    return screen;
}

}  // namespace toolkit
