/*
 * Each method ignores its arguments and returns zero, null or nothing, so callers can build and
 * query a form freely; an Item pointer passed in is not stored, so this class never owns or
 * releases it.
 */
#include "emulator/profile/lcdui/Form.h"

namespace lcdui {

Form::Form(const std::u16string*) {}
Form::Form(const std::u16string*, const std::vector<Item*>&) {}

int32_t Form::getHeight() {
    return 0;
}
int32_t Form::getWidth() {
    return 0;
}
int32_t Form::append(const std::u16string*) {
    return 0;
}
int32_t Form::append(const std::shared_ptr<Image>&) {
    return 0;
}
int32_t Form::append(Item*) {
    return 0;
}
void Form::delete_(int32_t) {}
void Form::deleteAll() {}
Item* Form::get(int32_t) {
    return nullptr;
}
void Form::insert(int32_t, Item*) {}
void Form::set(int32_t, Item*) {}
void Form::setItemStateListener(ItemStateListener*) {}
int32_t Form::size() {
    return 0;
}

}  // namespace lcdui
