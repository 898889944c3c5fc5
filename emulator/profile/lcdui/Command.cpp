/*
 * Fills a command's fields from its constructor arguments, moving the strings in. The
 * three-argument form leaves emuLongLabel empty, which makes getLongLabel() return null.
 */
#include "emulator/profile/lcdui/Command.h"

namespace lcdui {

Command::Command(std::u16string label, int32_t commandType, int32_t priority)
    : emuLabel(std::move(label)), emuCommandType(commandType), emuPriority(priority) {}

Command::Command(std::u16string shortLabel, std::optional<std::u16string> longLabel,
                 int32_t commandType, int32_t priority)
    : emuLabel(std::move(shortLabel)),
      emuLongLabel(std::move(longLabel)),
      emuCommandType(commandType),
      emuPriority(priority) {}

}  // namespace lcdui
