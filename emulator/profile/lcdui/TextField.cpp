/*
 * Implements the text field as a set of inert operations: edits are dropped, and each query
 * answers 0 or null whatever was passed before.
 */
#include "emulator/profile/lcdui/TextField.h"

namespace lcdui {

TextField::TextField(const std::u16string*, const std::u16string*, int32_t, int32_t) {}

void TextField::delete_(int32_t, int32_t) {}
int32_t TextField::getCaretPosition() {
    return 0;
}
// The caller's array is left untouched; 0 says that no characters were copied.
int32_t TextField::getChars(std::vector<char16_t>&) {
    return 0;
}
int32_t TextField::getConstraints() {
    return 0;
}
int32_t TextField::getMaxSize() {
    return 0;
}
const std::u16string* TextField::getString() {
    return nullptr;
}
void TextField::insert(const std::u16string*, int32_t) {}
void TextField::insert(const std::vector<char16_t>&, int32_t, int32_t, int32_t) {}
void TextField::setChars(const std::vector<char16_t>&, int32_t, int32_t) {}
void TextField::setConstraints(int32_t) {}
void TextField::setInitialInputMode(const std::u16string*) {}
// The result is the limit in force, not the one asked for: setMaxSize(100) returns 0, in agreement
// with getMaxSize.
int32_t TextField::setMaxSize(int32_t) {
    return 0;
}
void TextField::setString(const std::u16string*) {}
int32_t TextField::size() {
    return 0;
}

}  // namespace lcdui
