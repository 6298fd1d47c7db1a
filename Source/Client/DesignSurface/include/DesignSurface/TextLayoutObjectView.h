#pragma once

#include "DesignSurface/ITextBaselineAlignable.h"
#include "text/ITextViewTextObjectProvider.h"
#include "DesignSurface/LayoutObjectView.h"
#include "Plinth/ParagraphStyle.h"

class CSSBlockView;

// The view of a text object: the text its render proxy fetched, merged
// fields and symbols resolved, drawn line by line in a text block. Outside
// layout mode the text may grow the view while it is typed into.
class TextLayoutObjectView : public LayoutObjectView, public ITextBaselineAlignable, public ITextViewTextObjectProvider {
public:
    enum Justification : int { kJustifyLeft = 0, kJustifyFull = 1, kJustifyCentre = 2, kJustifyRight = 3 };

    TextLayoutObjectView();

    CSSBlockView* InstallComponentViews() override;
    void AdjustContentViewsBasedOnSelfComponent() override;
    void SetFrame(const Vireo::CoordRect& frame) override;
    void HandleMessage(int32_t message) override;
    bool ShouldTextPageBreak() const override;
    void CheckTextPageBreak(const IPageBreakFunctor& functor) override;
    void InformSlideMgrOfShrinkability(DSDocSlideMgr& manager) override;
    void ApplySlideMgrAdjustments(DSDocSlideMgr& manager) override;

    bool CanAcquireTextObject() const override { return true; }
    Vireo::unistring GetTextData(bool force) override;
    // The paragraph the object's text is drawn with: its own settings and
    // the alignment of its style.
    Vireo::ParagraphStyle GetParagraphStyle() const;
    CSSBlockView* GetTextHostView() const { return m_textHost.get(); }
    bool GetFirstBaselinePosition(Vireo::Coord& y) const override;
    IView* GetTextView() const override { return m_textView.get(); }
    // The copy being typed into shows the edited text in place of its own.
    void SetTextView(IView* view) override;
    Vireo::RefCountedObjPtr<LayoutObjectView> Clone() const override;

    // Growing while typed into: the width or height the text needs, with
    // the object's content offsets; answers the new size.
    double RequestNewWidth(double textWidth, int justification);
    double RequestNewHeight(double textHeight);
    // Room between the object's box and its text, across and down.
    double GetObjectToTextWidthDiff() const;
    double GetObjectToTextHeightDiff() const;

    // Accessibility.
    bool Automation_IsIgnored() const override;
    Vireo::unistring Automation_GetValue() const;
    std::string Automation_GetValueAsUTF8String() const override { return Automation_GetValue().ToUTF8(); }
    // The text shown, else the base's title.
    std::string Automation_GetMeaningfulTitleForUserAsUTF8String() const override;
    int32_t Automation_GetViewType() const override { return 1; }

    std::string DebugStr() const override;
    // How far the style's baseline shift raises the text, 0 when it lowers it.
    double Raise() const;

protected:
    ~TextLayoutObjectView() override;

private:
    Vireo::CoordRect ContentRect() const;

    Vireo::RefCountedObjPtr<CSSBlockView> m_textHost;
    IViewReference m_textView;
};
