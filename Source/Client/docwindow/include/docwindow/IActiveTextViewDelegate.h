#pragma once

#include "Plinth/CoordGeometry.h"
#include "Plinth/unistring.h"

#include <cstdint>

class IKeyDownEvent;
class ITextInputInsertEvent;
class ITextInputSetMarkedTextEvent;
class ITextInputUnmarkTextEvent;

// Where the active text view sends the keys, the typed and composed text
// and the input method's questions about the text being edited.
class IActiveTextViewDelegate {
public:
    virtual bool TextEditingIsAvailable() const = 0;
    virtual void OnIMECompositionStart() = 0;
    virtual void OnIMECompositionEnd() = 0;
    virtual bool ShouldRepositionIMECompositionWindows() = 0;
    virtual void OnPositionableIMECandidateWindowOpen(int window) = 0;
    virtual void OnPositionableIMECandidateWindowClose(int window) = 0;
    virtual int32_t GetTextContentInRange(Vireo::unistring& text, int32_t first, int32_t last) const = 0;
    virtual bool HasMarkedText() const = 0;
    virtual void GetMarkedTextRange(int32_t& first, int32_t& last) const = 0;
    virtual void GetSelectedTextRange(int32_t& first, int32_t& second) const = 0;
    // In the coordinates of the window's root view.
    virtual Vireo::CoordRect GetRectForFirstLineInCharacterRange(int32_t start, int32_t last) const = 0;
    virtual int32_t CharacterIndexAtPoint(const Vireo::CoordPoint& point) const = 0;
    virtual bool OnTextInsertion(const ITextInputInsertEvent* event) = 0;
    virtual bool OnSetMarkedText(const ITextInputSetMarkedTextEvent* event) = 0;
    virtual bool OnUnmarkText(const ITextInputUnmarkTextEvent* event) = 0;
    virtual bool OnIViewKeyDown(const IKeyDownEvent* event) = 0;
    virtual bool WillDisplayTextInputCandidates() const = 0;

protected:
    ~IActiveTextViewDelegate() = default;
};
