#pragma once

#include "browse/ActiveObject.h"
#include "docwindow/ActiveTextInterface.h"

// The input method's way into the active field's text: marked text goes
// into the text's input area; a finished composition is typed through the
// active object, so it takes the same road as keys.
class ActiveObject::ActiveTextProxy : public ActiveTextInterface {
public:
    explicit ActiveTextProxy(ActiveObject& active) : m_active(active) {}

    void SetMarkedText(const Vireo::unistring& text, const IMEStyleBuffer& styles, uint32_t start, uint32_t length,
        const CMacKeyDownEvent* event) override;
    void UnmarkText() override;
    bool HasMarkedText() override;
    Vireo::Error GetActiveText(Vireo::unistring& out, uint32_t start, uint32_t length) override;
    bool GetMarkedRange(uint32_t& start, uint32_t& length) override;
    bool GetSelectedRange(uint32_t& start, uint32_t& length) override;
    Vireo::CoordRect GetFirstRectForCharacterRange(uint32_t start, uint32_t length) override;
    uint32_t GetCharacterIndexForPoint(const Vireo::CoordPoint& point) override;
    bool IsActiveTextInContentView() override;
    void FinishTextInput() override;
    IView* GetActiveTextView() override;

    // Lock failures met while composing, kept for one alert.
    const Vireo::Error& GetPendingAlert() const { return m_pendingAlert; }

private:
    // Takes the composed text out of the input area and types it.
    void CommitComposition(bool triggers);

    ActiveObject& m_active;
    Vireo::Error m_pendingAlert;
};
