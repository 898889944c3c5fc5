/*
 * Puts the flight's text boxes on the shared menu renderer and keeps enough to rebuild one. Each
 * box goes up through show, which records its request; remember moves that record aside with the
 * page, and restore composes the box again and pages forward to it.
 */
#include "game/FlightTextBoxes.h"

#include "base/Text.h"
#include "toolkit/MenuDraw.h"
#include "toolkit/Resource.h"

namespace game {

using toolkit::MenuDraw;
using toolkit::text;

void FlightTextBoxes::open(const TextBoxRequest& box) {
    std::u16string body;
    for (size_t i = 0; i < box.textIds.size(); ++i) {
        if (i > 0) body += u"\\n\\n";
        // The player number is filled into the last text only, and only when it is above 0.
        const bool last = i + 1 == box.textIds.size();
        body += last && box.playerNumber > 0 ? text(box.textIds[i], {base::toU16(box.playerNumber)})
                                             : text(box.textIds[i]);
    }
    show(box, body);
}

void FlightTextBoxes::openAnalysis(const TextBoxRequest& box, const std::u16string& body) {
    m_analysisText = body;
    show(box, body);
}

void FlightTextBoxes::remove() {
    MenuDraw::removeScreen();
    m_textBox.reset();
}

bool FlightTextBoxes::onLastPage() const {
    return MenuDraw::isLastPage();
}

void FlightTextBoxes::page(int32_t direction) {
    MenuDraw::updateMenuScreen(direction);
}

void FlightTextBoxes::remember(bool flightShowsBox) {
    m_hiddenTextBox = flightShowsBox ? m_textBox : std::nullopt;
    m_hiddenTextBoxPage = MenuDraw::sm_currentPage;
}

void FlightTextBoxes::restore() {
    if (!m_hiddenTextBox) {
        MenuDraw::removeScreen();
        return;
    }
    // The request is copied out first, because the reset destroys the stored one.
    const TextBoxRequest box = *m_hiddenTextBox;
    m_hiddenTextBox.reset();
    if (box.textIds.empty()) {
        // The analysis box carries its text already composed.
        show(box, m_analysisText);
    } else {
        open(box);
    }
    // With page 2 kept, this steps forward twice, or stops sooner if the last page is reached.
    for (int32_t i = 0; i < m_hiddenTextBoxPage && !MenuDraw::isLastPage(); ++i)
        MenuDraw::updateMenuScreen(1);
}

void FlightTextBoxes::show(const TextBoxRequest& box, const std::u16string& body) {
    MenuDraw::setTextBox(box.x, box.y, box.width, box.height, 255, MenuDraw::ALIGN_CENTER, nullptr);
    MenuDraw::setText(body);
    m_textBox = box;
}

}  // namespace game
