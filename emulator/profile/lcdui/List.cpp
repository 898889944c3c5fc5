/*
 * Builds a list that drops its title, type, elements and images, and reports index 0 as selected
 * although it is empty.
 */
#include "emulator/profile/lcdui/List.h"

namespace lcdui {

List::List(const std::u16string*, int32_t, const std::vector<std::u16string>&,
           const std::vector<std::shared_ptr<Image>>&) {}

int32_t List::getSelectedIndex() {
    return 0;
}
void List::setSelectCommand(Command*) {}

}  // namespace lcdui
