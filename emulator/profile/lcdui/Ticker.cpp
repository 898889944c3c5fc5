/*
 * Discards the ticker's text on construction and in setString, so getString answers null
 * throughout.
 */
#include "emulator/profile/lcdui/Ticker.h"

namespace lcdui {

Ticker::Ticker(const std::u16string*) {}

const std::u16string* Ticker::getString() {
    return nullptr;
}
void Ticker::setString(const std::u16string*) {}

}  // namespace lcdui
