#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "emulator/profile/lcdui/Screen.h"

namespace lcdui {

class Command;
class Image;

// A list that holds no elements; its size is the host canvas size.
class List : public Screen {
  public:
    static constexpr int32_t EXCLUSIVE = 1, MULTIPLE = 2, IMPLICIT = 3;

    List(const std::u16string* title, int32_t listType, const std::vector<std::u16string>& elements,
         const std::vector<std::shared_ptr<Image>>& images);

    virtual int32_t getSelectedIndex();
    virtual void setSelectCommand(Command* command);
};

}  // namespace lcdui
