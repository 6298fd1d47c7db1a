#pragma once

#include "Plinth/CoordGeometry.h"
#include "Plinth/Error.h"
#include "Plinth/unistring.h"
#include "text/IMEStyleBuffer.h"

#include <cstdint>

class CMacKeyDownEvent;
class IView;

// What the root view's text-input client asks of the text being edited.
// Ranges are offsets in the text; 0x7FFFFFFF is no character.
class ActiveTextInterface {
public:
    static constexpr uint32_t kNoCharacter = 0x7FFFFFFF;

    virtual ~ActiveTextInterface() = default;
    virtual void SetMarkedText(const Vireo::unistring& text, const IMEStyleBuffer& styles, uint32_t start,
        uint32_t length, const CMacKeyDownEvent* event) = 0;
    virtual void UnmarkText() = 0;
    virtual bool HasMarkedText() = 0;
    virtual Vireo::Error GetActiveText(Vireo::unistring& out, uint32_t start, uint32_t length) = 0;
    virtual bool GetMarkedRange(uint32_t& start, uint32_t& length) = 0;
    virtual bool GetSelectedRange(uint32_t& start, uint32_t& length) = 0;
    virtual Vireo::CoordRect GetFirstRectForCharacterRange(uint32_t start, uint32_t length) = 0;
    virtual uint32_t GetCharacterIndexForPoint(const Vireo::CoordPoint& point) = 0;
    virtual bool IsActiveTextInContentView() = 0;
    virtual void FinishTextInput() = 0;
    // The view of the active text view that shows the text: rectangles of
    // characters are in its coordinates. Null when none shows it.
    virtual IView* GetActiveTextView() = 0;
};
