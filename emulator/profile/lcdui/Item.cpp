/*
 * Gives the form item operations bodies that discard their arguments and answer with fixed values,
 * so no setter ever changes what a getter returns.
 */
#include "emulator/profile/lcdui/Item.h"

namespace lcdui {

Item::Item() = default;

void Item::addCommand(Command*) {}
// Null stands for "no label", even right after setLabel, so a caller must test the pointer before
// reading it.
const std::u16string* Item::getLabel() {
    return nullptr;
}
int32_t Item::getLayout() {
    return 0;
}
int32_t Item::getMinimumHeight() {
    return 0;
}
int32_t Item::getMinimumWidth() {
    return 0;
}
int32_t Item::getPreferredHeight() {
    return 0;
}
int32_t Item::getPreferredWidth() {
    return 0;
}
void Item::notifyStateChanged() {}
void Item::removeCommand(Command*) {}
void Item::setDefaultCommand(Command*) {}
void Item::setItemCommandListener(ItemCommandListener*) {}
void Item::setLabel(const std::u16string*) {}
void Item::setLayout(int32_t) {}
void Item::setPreferredSize(int32_t, int32_t) {}

}  // namespace lcdui
