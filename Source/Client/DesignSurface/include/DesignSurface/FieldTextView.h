#pragma once

#include "DesignSurface/LayoutObjectView.h"
#include "Plinth/unistring.h"

namespace Vireo {
class FieldLayoutObject;
}
class CSSBlockView;

// What a text view asks of the view whose text it shows.
class ITextViewTextObjectProvider {
public:
    virtual ~ITextViewTextObjectProvider() = default;
    virtual bool CanAcquireTextObject() const = 0;
    // The text to show; with force it is fetched when stale.
    virtual Vireo::unistring GetTextData(bool force) = 0;
};

// The view of a field shown as text (edit boxes, drop-down lists, pop-up
// menus, calendars, concealed boxes): a text host block in its self block
// and over it the text that its render proxy fetched and formatted. A
// concealed field shows its value masked, its placeholder and the text of
// a failed fetch as they are.
class FieldTextView : public LayoutObjectView, public ITextViewTextObjectProvider {
public:
    // Display types of the solution model.
    enum DisplayType : uint8_t { kEditBox = 0, kDropDownList = 1, kPopUpMenu = 2, kCalendar = 6, kConcealed = 7 };
    static constexpr char16_t kMaskCharacter = u'\u2022';

    FieldTextView();

    CSSBlockView* InstallComponentViews() override;
    void AdjustContentViewsBasedOnSelfComponent() override;
    bool ShouldHidePadding() const override;
    void HandleMessage(int32_t message) override;
    bool HasEventPriority(const IEvent* event, const Vireo::CoordPoint& point) const override;
    bool HasBackgroundColorOverride(Component c, State s, igColor* color) const override;
    bool HasBorderColorOverride(Component c, State s) const override;
    igColor GetBorderColor(Component c, State s) const override;

    // The text as shown: masked for a concealed field, empty for the table
    // view's empty row.
    Vireo::unistring GetTextFromProxy(bool force, bool* placeholder = nullptr);
    bool CanAcquireTextObject() const override;
    Vireo::unistring GetTextData(bool force) override;
    bool CanTextBecomeInteractive() const;
    const Vireo::FieldLayoutObject* GetFieldLayoutObject() const;
    CSSBlockView* GetTextHostView() const { return m_textHost.get(); }
    IView* GetTextView() const { return m_textView.get(); }

    std::string DebugStr() const override;

protected:
    ~FieldTextView() override;

private:
    Vireo::RefCountedObjPtr<CSSBlockView> m_textHost;
    IViewReference m_textView;
};
