/*
 * Declares the text field on top of the form item, adding input constraints and editing operations
 * but no data fields. The constants describe what a caller may ask for; nothing in the class acts
 * on them.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "emulator/profile/lcdui/Item.h"

namespace lcdui {

// A text field that never holds text, whatever it was given.
class TextField : public Item {
  public:
    // The low 16 bits hold one kind of input, the bits above them independent flags. NUMERIC |
    // PASSWORD is 2 + 65536 = 65538, and masking that with CONSTRAINT_MASK gives back 2. The kinds
    // are plain numbers, not bits, so they must not be or-ed together.
    static constexpr int32_t ANY = 0, EMAILADDR = 1, NUMERIC = 2, PHONENUMBER = 3, URL = 4,
                             DECIMAL = 5, CONSTRAINT_MASK = 65535, PASSWORD = 65536,
                             UNEDITABLE = 131072, SENSITIVE = 262144, NON_PREDICTIVE = 524288,
                             INITIAL_CAPS_WORD = 1048576, INITIAL_CAPS_SENTENCE = 2097152;

    TextField(const std::u16string* label, const std::u16string* text, int32_t maxSize,
              int32_t constraints);

    // "delete" is a C++ keyword.
    virtual void delete_(int32_t offset, int32_t length);
    virtual int32_t getCaretPosition();
    virtual int32_t getChars(std::vector<char16_t>& data);
    virtual int32_t getConstraints();
    virtual int32_t getMaxSize();
    // Null when there is no text, which is distinct from a pointer to an empty string.
    virtual const std::u16string* getString();
    virtual void insert(const std::u16string* src, int32_t position);
    virtual void insert(const std::vector<char16_t>& data, int32_t offset, int32_t length,
                        int32_t position);
    virtual void setChars(const std::vector<char16_t>& data, int32_t offset, int32_t length);
    virtual void setConstraints(int32_t constraints);
    virtual void setInitialInputMode(const std::u16string* characterSubset);
    virtual int32_t setMaxSize(int32_t maxSize);
    virtual void setString(const std::u16string* text);
    virtual int32_t size();
};

}  // namespace lcdui
