#pragma once

#include "Plinth/CoordGeometry.h"
#include "Plinth/unistring.h"

#include <cstdint>

// One shown value of a check-box or radio-button set: where its item, mark
// and text lie in the option view, and the states it shows.
class OptionItemController {
public:
    enum StateBits : uint8_t { kChecked = 0x1, kHover = 0x2, kPressed = 0x4, kFocus = 0x8 };

    OptionItemController(int16_t index, Vireo::unistring text) : m_index(index), m_text(std::move(text)) {}

    int16_t GetOptionIndex() const { return m_index; }
    const Vireo::unistring& GetDisplayText() const { return m_text; }
    bool IsMessageItem() const { return m_message; }
    void SetMessageItem(bool message) { m_message = message; }

    uint8_t GetState() const { return m_state; }
    // True when the state changed.
    bool SetState(uint8_t bit, bool on);
    bool IsChecked() const { return m_state & kChecked; }

    // In the option view's coordinates.
    const Vireo::CoordRect& GetFrame() const { return m_frame; }
    void SetFrame(const Vireo::CoordRect& frame) { m_frame = frame; }
    // Relative to the item's frame.
    const Vireo::CoordRect& GetMarkRect() const { return m_mark; }
    void SetMarkRect(const Vireo::CoordRect& mark) { m_mark = mark; }
    Vireo::Coord GetTextLeft() const { return m_textLeft; }
    void SetTextLeft(Vireo::Coord left) { m_textLeft = left; }
    bool Contains(const Vireo::CoordPoint& point) const;

private:
    int16_t m_index;
    Vireo::unistring m_text;
    bool m_message = false;
    uint8_t m_state = 0;
    Vireo::CoordRect m_frame;
    Vireo::CoordRect m_mark;
    Vireo::Coord m_textLeft = 0;
};
