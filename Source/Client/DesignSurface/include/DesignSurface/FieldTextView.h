#pragma once

#include "DesignSurface/ITextBaselineAlignable.h"
#include "text/ITextViewTextObjectProvider.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/ViewImageCacheKey.h"
#include "Plinth/unistring.h"
#include "Trellis/FieldLayoutObject.h"

class XText;

#include <functional>
#include <memory>

class CSSBlockView;
class IGraphicsTextStyle;
class IconBlockView;
class IScrollWheelEvent;
class SearchGlassView;
class TNScrollBar;
class ViewImage;
class ViewImageCache;

// The view of a field shown as text (edit boxes, drop-down lists, pop-up
// menus, calendars, concealed boxes): a text host block in its self block
// and over it the text that its render proxy fetched and formatted. A
// concealed field shows its value masked, its placeholder and the text of
// a failed fetch as they are.
class FieldTextView : public LayoutObjectView, public ITextBaselineAlignable, public ITextViewTextObjectProvider {
public:
    static constexpr uint8_t kConcealed = Vireo::FieldLayoutObject::kConcealed;
    static constexpr char16_t kMaskCharacter = u'\u2022';

    FieldTextView();

    CSSBlockView* InstallComponentViews() override;
    void AdjustContentViewsBasedOnSelfComponent() override;
    bool ShouldHidePadding() const override;
    void HandleMessage(int32_t message) override;
    bool HasEventPriority(const IEvent* event, const Vireo::CoordPoint& point) const override;
    // The table view's empty row casts no shadow.
    void InstallShadowView(IView* shadow, CSSBlockView* block) override;
    bool HasBackgroundColorOverride(Component c, State s, igColor* color) const override;
    bool HasBorderColorOverride(Component c, State s) const override;
    igColor GetBorderColor(Component c, State s) const override;

    // The text as shown: masked for a concealed field, empty for the table
    // view's empty row.
    Vireo::unistring GetTextFromProxy(bool force, bool* placeholder = nullptr, bool* failed = nullptr);
    bool CanAcquireTextObject() const override;
    Vireo::unistring GetTextData(bool force) override;
    bool CanTextBecomeInteractive() const;
    bool ShouldTextPageBreak() const override;
    // Printing: the field gives up the room its text leaves free and slides.
    void InformSlideMgrOfShrinkability(DSDocSlideMgr& manager) override;
    void ApplySlideMgrAdjustments(DSDocSlideMgr& manager) override;
    void ProcessSubViewPageBreak(double y) override;
    void CheckTextPageBreak(const IPageBreakFunctor& functor) override;
    const Vireo::FieldLayoutObject* GetFieldLayoutObject() const;
    CSSBlockView* GetTextHostView() const { return m_textHost.get(); }
    // Of the field's own text view, as it draws.
    bool GetFirstBaselinePosition(Vireo::Coord& y) const override;
    IView* GetTextView() const override { return m_textView.get(); }
    // Where the text is laid out, in the field view's coordinates.
    Vireo::CoordRect GetTextBox() const;
    // Where the edited text's view goes in the bounds of the view that
    // holds it over the text box, so that its lines stand where the field
    // draws them. With the edited text, its value as typed so far.
    Vireo::CoordRect GetEditedTextFrame(const Vireo::CoordRect& bounds, const XText* edited = nullptr);
    // The baseline offset the edited text takes: none for a raised single
    // line, whose frame is raised in its place.
    int16_t EditedBaselineShift(const XText* edited = nullptr) const;
    void SetTextView(IView* view) override;
    // Made on first use through the control-view factory; it shows the
    // interactive copy over the text box in place of the drawn text.
    TextView* GetTextViewForInactiveObject() override;
    void SetInteractiveTextForInactiveObject(std::unique_ptr<XInteractiveText> text) override;
    XInteractiveText* GetInteractiveTextForInactiveObject() const override { return m_inactiveText.get(); }
    Vireo::RefCountedObjPtr<LayoutObjectView> Clone() const override;
    IconBlockView* GetIconView() const { return m_icon.get(); }
    SearchGlassView* GetSearchGlassView() const { return m_searchGlass.get(); }
    // Find mode shows the glass in an empty field that takes a request.
    void UpdateSearchGlassViewIfNeeded();
    void OnResignActive() override;

    // The vertical scroll bar: wanted for a single-repetition field that
    // asks for one; the text scrolls by whole lines within its overflow.
    bool WantsScrollBar() const;
    TNScrollBar* GetScrollBar() const;
    void OnScrollWheelForScrollBar(const IScrollWheelEvent* event);
    // While the field is edited its bar scrolls the edited text: the handler
    // takes the bar's parts, and kWheelPart with the wheel's lines.
    static constexpr int32_t kWheelPart = -1;
    using EditedTextScroller = std::function<void(int32_t part, double lines)>;
    void SetEditedTextScroller(EditedTextScroller scroller) { m_editedScroller = std::move(scroller); }
    // Shows the edited text's scroll on the bar: offset of max, shown of the text.
    void ShowEditedTextScroll(Vireo::Coord offset, Vireo::Coord max, Vireo::Coord shown);
    Vireo::Coord GetTextScroll() const { return m_textScroll; }
    void ScrollTextTo(Vireo::Coord offset);
    // The height of the text less the height shown; 0 when it all shows.
    Vireo::Coord GetTextOverflow() const;
    // Baseline to baseline: the drawn type's line in its style's line spacing.
    Vireo::Coord GetTextLineHeight() const;
    // The layout view's text style in the type of the fetched text's
    // default style; null without a layout view.
    std::unique_ptr<IGraphicsTextStyle> GetDrawnTextStyle() const;
    // One line of the layout view's text, in whole units; 0 without a view.
    static Vireo::Coord TextLineHeight(const LayoutView* lv);

    // Accessibility: the view type by display type, and the value as
    // shown (the edited text while the field is edited; a concealed
    // field's is masked).
    int32_t Automation_GetViewType() const override;
    std::string Automation_GetAutomationIdentificationAsUTF8String() const override;
    std::string Automation_GetValueAsUTF8String() const override;
    bool Automation_IsPassword() const override;
    // Read-only to assistive applications when a value set now would be
    // refused: setting one goes the keyboard's way (the field's privilege,
    // the record's lock, the type's check, then the record is kept).
    bool Automation_IsReadOnly() const override;
    bool Automation_CanSetValue() const override;
    bool Automation_SetValueFromUTF8String(const std::string& value) override;
    // Named by its label (the text beside it on its left, else just above
    // it), else by the field's name.
    Vireo::unistring Automation_GetLabelText() const override;
    std::string Automation_GetMeaningfulTitleForUserAsUTF8String() const override;
    // While the field is edited, "AXConfirm" leaves it as Enter does,
    // keeping what was typed when the field's checks let it.
    std::vector<std::string> Automation_GetActionNames() const override;
    bool Automation_PerformAction(const std::string& action) override;

    std::string DebugStr() const override;

    // The boxes come from the proxy manager's image cache when the field is
    // inactive; the text is drawn live over them.
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    bool DrawContent() const override;
    bool WillNotUseViewImageCache() const;
    std::unique_ptr<IImageCacheEntryDelegate> CreateCacheEntryDelegate() override;
    ViewImageCacheKey GetViewImageCacheKey() const;
    ViewImage* GetCachedImage() const { return m_image; }

protected:
    ~FieldTextView() override;
    void ReleaseCaches() override;

private:
    // Whether the value is edited as the single line drawn in the box: then
    // the line's top in the box and its height. The edited text's value
    // counts once it is typed into.
    bool EditsOneLine(double* top, double* line, const XText* edited = nullptr) const;
    // How far down the edited text's several lines start, where the field
    // draws them by its vertical alignment.
    double EditedBlockShift(const XText* edited) const;
    Vireo::RefCountedObjPtr<CSSBlockView> m_textHost;
    Vireo::RefCountedObjPtr<IconBlockView> m_icon;
    Vireo::RefCountedObjPtr<SearchGlassView> m_searchGlass;
    ViewImageCache* m_imageCache = nullptr;
    ViewImage* m_image = nullptr;
    ViewImageCacheKey m_imageKey;
    bool m_updatingImage = false;
    bool m_drawingFromImage = false;
    IViewReference m_textView;
    Vireo::RefCountedObjPtr<CSSBlockView> m_scrollTrack;
    IView::ViewID m_scrollBarID = IView::kNullViewID;
    Vireo::Coord m_textScroll = 0;
    EditedTextScroller m_editedScroller;
    std::unique_ptr<XInteractiveText> m_inactiveText;
    IViewReference m_inactiveTextView;
    // The drawn text, hidden while the inactive text view shows the copy.
    IViewReference m_hiddenTextView;

    void OnScrollBarAction(int32_t part);
    void UpdateScrollBar();
};
