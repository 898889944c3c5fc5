/*
 * Describes a soft-key command by its labels, type and priority, set at construction and read
 * through virtual getters. The fields are public, so a later change to them shows in the getters.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/Object.h"

namespace lcdui {

// A soft-key command: a value with no behaviour of its own.
class Command : public base::Object {
  public:
    static constexpr int32_t SCREEN = 1, BACK = 2, CANCEL = 3, OK = 4, HELP = 5, STOP = 6, EXIT = 7,
                             ITEM = 8;

    Command(std::u16string label, int32_t commandType, int32_t priority);
    Command(std::u16string shortLabel, std::optional<std::u16string> longLabel, int32_t commandType,
            int32_t priority);

    virtual int32_t getCommandType() { return emuCommandType; }
    // The reference points into this command, so it must not outlive it.
    virtual const std::u16string& getLabel() { return emuLabel; }
    // Null when none was given.
    virtual const std::u16string* getLongLabel() { return emuLongLabel ? &*emuLongLabel : nullptr; }
    virtual int32_t getPriority() { return emuPriority; }

    std::u16string emuLabel;
    // An empty string still counts as given: getLongLabel() then returns a pointer to it, not
    // null.
    std::optional<std::u16string> emuLongLabel;
    int32_t emuCommandType;
    int32_t emuPriority;
};

}  // namespace lcdui
