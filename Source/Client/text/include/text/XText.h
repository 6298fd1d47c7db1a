/*
 * Joins a styled text to its layout: edits arrive through the DSText hooks, the model holds the
 * paragraphs and lines, and drawing, measuring and scrolling work from them. Rectangles, writing
 * direction, masking and expansion are kept in fields here, while the viewport and word wrap are
 * asked of the model. The owner supplies the font mapper, a graphics device and an optional
 * notification object, which the inline calls test for null. Subclasses add selection and input
 * behaviour through virtual hooks that do little or nothing here. Several inline setters only
 * store a value and start no layout or drawing themselves.
 */
#pragma once

#include "Lattice/igColor.h"
#include "Plinth/DSText.h"
#include "Plinth/NotificationSubject.h"
#include "Stratum/DBFontManager.h"
#include "text/IPageBreakFunctor.h"
#include "text/ITextNotifications.h"
#include "text/XGraphicsTextStyle.h"
#include "text/XTLineBreaker.h"
#include "text/XTextModel.h"
#include "text/XTextStyleInfoCache.h"
#include "text/XTextWidthCache.h"

#include <map>

#include <memory>

class IGraphics;

// A styled text that lays itself out into paragraphs, lines and units and
// draws itself on a graphics device. Every edit goes through the text's
// own operations; the change hooks keep the layout current.
class XText : public DSText, public Vireo::NotificationObserver {
public:
    enum CaretSide : int32_t { kCaretNone = 0, kCaretAtLineEnd = 1 };
    // Bits that combine in one uint16_t: growing and shrinking in height but not in width is
    // kGrowV | kShrinkV, 0x2 + 0x8 = 0xA.
    enum ExpandOption : uint16_t { kGrowH = 0x1, kGrowV = 0x2, kShrinkH = 0x4, kShrinkV = 0x8, kShrinkNotBelowViewport = 0x10 };

    // The mapper is kept by reference, so it must outlive the text. The device is a plain pointer
    // that SetIGraphics can replace later.
    XText(const Vireo::DBFontMapper& mapper, IGraphics* g);
    XText(const Vireo::DBFontMapper& mapper, const Vireo::Text& text, IGraphics* g);
    // Copies the text, its settings and callbacks; the layout starts afresh.
    XText(const XText& o);
    ~XText() override;

    enum InternalError : int32_t { kNoError = 0 };
    using ErrorHandler = bool (*)(void*, InternalError);
    // There is one handler at a time, so a second call replaces the first. The context is stored
    // as a bare pointer and must stay valid for as long as the handler is set.
    void SetErrorHandler(ErrorHandler f, void* ctx) { m_errorHandler = f; m_errorCtx = ctx; }
    // Holds a single error: a later one overwrites one not yet handled, and kNoError drops it.
    void SetPendingError(InternalError e) { m_pendingError = e; }
    // Hands the pending error to the handler and clears it.
    bool InternalHandleError(bool);

    // The text watches the subject while it is set, so that it forgets a
    // subject announcing its own end.
    void SetTextNotification(ITextNotifications* n);
    void Update(Vireo::NotificationSubject* subject, void* data) override;
    ITextNotifications* GetTextNotification() const { return m_notify; }
    void SetIGraphics(IGraphics* g) { m_graphics = g; }
    IGraphics* GetIGraphics() const { return m_graphics; }
    const Vireo::DBFontMapper& GetFontMapper() const { return m_mapper; }
    // The drawing style of a character style, its font resolved once per text.
    XGraphicsTextStyle MakeGraphicsStyle(const Vireo::CharacterStyle& s, bool vertical) const;
    Vireo::SystemFontID MapFont(uint16_t fileFontId) const;
    // The system font a file's font number draws in, given rather than
    // looked up in the file (a text laid out in a drawn style).
    void SetMappedFont(uint16_t fileFontId, Vireo::SystemFontID font) { m_fonts[fileFontId] = font; }
    // The drawing style of the units of this text: vertical unless masked.
    XGraphicsTextStyle MakeUnitStyle(const Vireo::CharacterStyle& s) const { return MakeGraphicsStyle(s, m_vertical && !m_mask); }

    bool IsDrawingEnabled() const override { return m_drawingEnabled; }
    void SetDrawingEnabled(bool on) override;
    void Recalculate() override;
    void EnsureModelIsUpToDate() override;
    void ForceRecalculate(bool pending) override;
    void Draw();
    void Inval(const Vireo::CoordRect& r);
    void DrawOrNotifyForRefresh(const Vireo::CoordRect* r);

    // Sets the working and the saved rectangle together, so that the saved one always starts from
    // what the caller asked for.
    void SetDestinationRectangle(const Vireo::CoordRect& r) override { m_dest = r; m_savedDest = r; }
    const Vireo::CoordRect& GetDestinationRectangle() const { return m_dest; }
    // Changes the working rectangle alone. The saved one keeps the caller's box, which would be
    // lost if layout code went through SetDestinationRectangle instead.
    void SetDestinationRectangleInternal(const Vireo::CoordRect& r) { m_dest = r; }
    // The viewport has no field here: it is written to and read from the model, so the two cannot
    // disagree.
    void SetViewport(const Vireo::CoordRect& r) override { m_model.SetViewport(r); }
    Vireo::CoordRect GetViewport() const { return m_model.GetViewport(); }
    void SetFrameRectangle(const Vireo::CoordRect& r) { m_frame = r; }
    const Vireo::CoordRect& GetFrameRectangle() const { return m_frame; }
    void SetBorderMargins(const Vireo::CoordRect& m);
    const Vireo::CoordRect& GetBorderMargins() const { return m_margins; }
    void SetSavedDestination(const Vireo::CoordRect& r) { m_savedDest = r; }

    void SetVerticalJustification(VerticalJustification v) override;
    VerticalJustification GetVerticalJustification() const override { return m_vjust; }
    void SetBaselineOffset(int16_t o) override;
    int16_t GetBaselineOffset() const { return m_baselineOffset; }
    void SetIgnoreLeading(bool on);
    bool GetIgnoreLeading() const { return m_ignoreLeading; }
    void SetExpandOption(uint16_t f) override;
    uint16_t GetExpandOption() const { return m_expand; }
    void SetLineBreakOption(int32_t option);
    uint32_t GetLineBreakFlags() const { return m_lineBreakFlags; }
    // Stores the flag in the text, not in m_breaker, which carries a Korean flag of its own.
    void SetGeumchikLineBreak(bool on) override { m_korean = on; }
    bool GetGeumchikLineBreak() const { return m_korean; }
    void SetVerticalWriting(bool on) override { m_vertical = on; }
    bool IsVerticalWriting() const { return m_vertical; }
    // Masking wins over vertical writing in MakeUnitStyle, which tests m_vertical && !m_mask. With
    // both on, units get the horizontal style; m_vertical is untouched, so turning the mask off
    // brings the vertical style back.
    void EnableMaskText(bool on) override { m_mask = on; }
    bool IsMaskTextEnabled() const override { return m_mask; }
    char16_t GetMaskCharacter() const { return m_maskChar; }
    // Giving a colour also makes the background opaque, so a call after SetBackgroundTransparent
    // undoes the transparency.
    void SetBackgroundColor(const igColor& c) { m_background = c; m_opaque = 1; }
    void SetBackgroundTransparent() override;
    bool IsBackgroundOpaque() const { return m_opaque != 0; }
    const igColor& GetBackgroundColor() const { return m_background; }
    const igColor& GetHighlightColor() const { return m_highlight; }
    void EnableVerticalScrollBar(bool on) { m_wantsScrollBar = on; }
    bool WantsVerticalScrollbar() const { return m_wantsScrollBar; }
    void ReserveExtraSpaceForDescenders(bool on) { m_reserveDescenders = on; }
    bool ReservesExtraSpaceForDescenders() const { return m_reserveDescenders; }
    // A constant answer that does not follow m_wantsScrollBar; the wish itself is read through
    // WantsVerticalScrollbar.
    bool Internal_IsVerticalScrollBarEnabled() const { return false; }

    XTextModel& GetModel() { return m_model; }
    const XTextModel& GetModel() const { return m_model; }
    XTextWidthCache& GetTextWidthCache() { return m_widthCache; }
    XTextStyleInfoCache& GetTextStyleInfoCache() { return m_styleCache; }
    const XTLineBreaker& GetLineBreaker() const { return m_breaker; }
    Vireo::CoordPoint GetRenderAdjustments() const { return m_adjust; }
    bool IsDownscaled() const { return m_downscaled; }
    // Width and height factors are both fixed at 1.0, so multiplying by them leaves a size as it
    // was.
    static std::pair<double, double> GetEffectiveScaleFactor() { return { 1.0, 1.0 }; }

    bool IsMultiLine() const { return m_model.IsMultiLine(); }
    bool IsWordWrap() const override { return m_model.IsWordWrap(); }
    double GetTextHeight() const override { return m_model.GetTextHeight(); }
    double GetDefaultLineHeight() override;
    double GetWidth(bool justification, bool margins) override;
    double GetShrinkWidth(bool first, bool second) override;
    // Without a notification object there is no document to ask, and the caller gets a default
    // rectangle.
    Vireo::CoordRect GetViewportInDocument() const { return m_notify ? m_notify->GetViewportInDocument() : Vireo::CoordRect {}; }
    double GetMaxVisibleLineWidth() override;
    std::vector<int32_t> GetVisibleBaselines();
    double ClosestFullLineHeight(double height) override;
    bool HasCustomMargin() const override { return HasCustomMargin(0, GetLength()); }
    bool HasCustomMargin(uint32_t from, uint32_t to) const;
    void GetLineMetrics(const Vireo::ParagraphStyle& style, bool firstLine, float& width, float& leftInset, float& rightInset) const;

    uint32_t FindStartOfParagraph(uint32_t offset, bool afterBreak) const;
    uint32_t FindEndOfParagraph(uint32_t offset, bool withBreak) const;
    bool IsStartOfParagraph(uint32_t offset) const;
    // This and EndsWithCR take a start and a length, not an end offset: the range from 5 up to 12
    // is passed as 5 and 7.
    bool IsEndOfParagraph(uint32_t start, uint32_t length) const;
    bool EndsWithCR(uint32_t start, uint32_t length) const;
    // Covers the space, the no-break space and the ideographic space. Tabs and paragraph ends do
    // not count, so trimming by this test stops at them.
    static bool IsTrimmableWhitespace(char16_t c) { return c == 0x20 || c == 0xA0 || c == 0x3000; }

    void SetSelection(uint32_t start, uint32_t end);
    void SetSelection(uint32_t start, uint32_t end, CaretSide side);
    uint32_t GetAdjustedSelectionStart() const;
    uint32_t GetAdjustedSelectionEnd() const;
    CaretSide GetCaretSide() const { return m_caretSide; }

    // A larger offset moves the text up: with the destination's top at 10 and an offset of 30,
    // GetDrawingOrigin gives a top of 10 - 30 = -20.
    int32_t GetScrollOffset() const { return m_scroll; }
    // Where the text's top left lies in its view: the destination's corner,
    // less what has scrolled up out of the box. Drawing, hit tests and the
    // caret and selection rectangles go through it.
    Vireo::CoordPoint GetDrawingOrigin() const { return { m_dest.left, m_dest.top - double(m_scroll) }; }
    // How far the text can scroll inside its box: its height past the box
    // (0 for a box as tall as the text).
    int32_t GetMaxScrollOffset() const;
    void CalculateScrollDelta(uint32_t offset);
    // The height of the lines in sight: the viewport's, else the destination's.
    double SeenHeight() const;
    void Internal_ScrollDelta(int32_t delta);
    int32_t GetPendingScrollDelta() const { return m_pendingDelta; }
    bool IsLineTallerThanView() const { return m_tallLine; }
    void OnSelectionDragScroll(const Vireo::CoordPoint& p) { if (m_notify) m_notify->OnSelectionDragScroll(p); }
    void RequestSelectionScrolledIntoView(bool b)
    {
        if (!m_notify)
            return;
        // Whatever the callback does to m_imeStart is undone afterwards, so that scrolling to the
        // selection cannot move the start of the input area.
        int32_t start = m_imeStart;
        m_notify->OnScrollSelectionIntoView(b);
        m_imeStart = start;
    }
    void MakeWidthRequest(double width, Vireo::ParagraphStyle::Justification j, bool flag);
    void MakeHeightRequest(double height, bool flag);

    // The functor is held by a plain pointer, null by default, so it must live until another one
    // or null is set.
    void SetPageBreakFunction(const IPageBreakFunctor* f) { m_pageBreak = f; }
    void SetPageBreakOffset(const Vireo::Coord& o) override { m_pageBreakOffset = o; }
    void CheckPageBreak();
    // The visible lines on the page being printed; false when none is.
    bool ScanPageBreak(LineLocator& first, LineLocator& last) const;

    bool Truncate() override;
    bool AdjustMaskText();
    float Internal_MaskCharWidth();

    using AfterRelayout = void (*)(void*);
    // Keeps one function and its context; the context is handed back as the function's only
    // argument and must be valid whenever a layout ends.
    void SetAfterRelayoutCallback(AfterRelayout f, void* ctx) { m_afterRelayout = f; m_afterRelayoutCtx = ctx; }
    using VisualSpelling = void (*)(void*, uint32_t*, uint32_t*);
    void SetVisualSpellingCallback(VisualSpelling f, void* ctx) { m_visualSpelling = f; m_visualSpellingCtx = ctx; }

    // Signed, unlike the length, because -1 is the starting value and 0 is a real text offset.
    // Test for a negative value before using it as an offset.
    int32_t GetInputAreaStart() const { return m_imeStart; }
    uint32_t GetInputAreaLength() const { return m_imeLength; }

    virtual bool IsInteractive() const { return false; }
    virtual void ProcessIMEUnderlines(XTextLine&) {}
    // False means the three rectangles were not filled in, so callers must look at the result
    // before they use them.
    virtual bool GetAbsoluteSelectionRects(Vireo::CoordRect&, Vireo::CoordRect&, Vireo::CoordRect&) { return false; }
    virtual igColor GetSelectionBackgroundColour() const { return { 0.7f, 0.8f, 1.0f, 1.0f }; }
    void SetLastDrawnAbsoluteSelection(bool drawn, const Vireo::CoordRect& a, const Vireo::CoordRect& b, const Vireo::CoordRect& c)
    {
        // The rectangles are stored even when drawn is false, so m_selDrawn has to be read before
        // m_selRects is relied on.
        m_selDrawn = drawn; m_selRects[0] = a; m_selRects[1] = b; m_selRects[2] = c;
    }

    static double ConvertToPixels(double value, Vireo::ParagraphStyle::SpaceUnits units, double lineHeight, double resolution);
    static double GetLineHeightInPixels(double lineHeight, const Vireo::ParagraphStyle& style);
    // Left, right and first are changed in place through the references, so pass copies when the
    // style's own values must survive.
    static void AdjustMargins(double width, double& left, double& right, double& first);

protected:
    // The base class's edit hooks, in pairs for the two sides of a change. Add_End alone returns a
    // bool; the others return nothing.
    void Reset_Begin() override;
    void Reset_End() override;
    void Set_Begin() override;
    void Set_End() override;
    void Add_Begin() override;
    bool Add_End() override;
    void Insert_Begin(uint32_t) override;
    void Insert_End(uint32_t, uint32_t) override;
    void Replace_Begin(uint32_t) override;
    void Replace_End(uint32_t) override;
    void Delete_Begin(uint32_t, uint32_t) override;
    void Delete_End(uint32_t, uint32_t) override;
    void SetStyle_Begin(const Vireo::CharacterStyle&, uint32_t, uint32_t) override;
    void SetStyle_End(const Vireo::CharacterStyle&, uint32_t, uint32_t) override;
    void SetStyle_Begin(const Vireo::ParagraphStyle&, uint32_t, uint32_t) override;
    void SetStyle_End(const Vireo::ParagraphStyle&, uint32_t, uint32_t) override;

    bool BeginChange(int kind);
    bool EndChange(int kind);
    void Internal_DrawLines(const LineLocator& first, const LineLocator& last, bool page);
    // These hooks have empty bodies, so an override need not call the base version, and a text
    // without a subclass passes through them unchanged.
    virtual void Internal_Recalculate_Before() {}
    virtual void Internal_Recalculate_After() {}
    virtual void Internal_DrawLines_Before(const LineLocator&, const LineLocator&) {}
    virtual void Internal_DrawLines_After() {}
    virtual void Internal_SetExpandOption_Before() {}
    virtual void Internal_SetExpandOption_After() {}
    void Internal_EraseBackground(const Vireo::CoordRect& r);
    virtual void Internal_Scroll_Before() {}
    virtual void Internal_Scroll_After() {}
    virtual void Internal_OffsetView_Before() {}
    virtual void Internal_OffsetView_After(double, double) {}
    virtual void Internal_SetVertJustification_Before() {}
    virtual void Internal_SetVertJustification_After() {}
    virtual void Internal_SetIgnoreLeading_Before() {}
    virtual void Internal_SetIgnoreLeading_After() {}
    void Internal_ResetDataMembers();

    IGraphics* m_graphics;
    // Null until SetTextNotification is called, and null again once the subject announces its end,
    // so test it before each use.
    ITextNotifications* m_notify = nullptr;
    igColor m_background { 0, 0, 0, 1 };
    igColor m_highlight { 1, 1, 0, 1 };
    bool m_wantsScrollBar = false, m_reserveDescenders = false, m_downscaled = false;
    Vireo::CoordPoint m_adjust;
    bool m_selDrawn = false;
    Vireo::CoordRect m_selRects[3];
    // The last flag starts true and the others false, so a new text begins with a scroll to its
    // selection still due.
    bool m_relayoutPending = false, m_vertical = false, m_mask = false, m_scrollToSelectionPending = true;
    bool m_drawingEnabled = true;
    Vireo::CoordRect m_dest, m_savedDest, m_frame, m_margins;
    // Starts at 0, so the black in m_background does not count as opaque until SetBackgroundColor
    // sets this to 1.
    int32_t m_opaque = 0;
    VerticalJustification m_vjust = kTop;
    int16_t m_baselineOffset = 0;
    bool m_ignoreLeading = false;
    uint16_t m_expand = 0;
    // Members are initialised in the order of declaration, so the model is built before the
    // caches, m_mapper and m_fonts. Its constructor must not reach for them through the text.
    XTextModel m_model;
    XTextWidthCache m_widthCache;
    XTextStyleInfoCache m_styleCache;
    const Vireo::DBFontMapper& m_mapper;
    // Shared by MapFont and SetMappedFont, keyed by the file's font number. It is mutable so that
    // the const style calls can remember a font they have resolved.
    mutable std::map<uint16_t, Vireo::SystemFontID> m_fonts;
    XTLineBreaker m_breaker;
    uint32_t m_lineBreakFlags = 0;
    // The scroll is a whole number while the rectangles hold coordinates, so GetDrawingOrigin
    // turns it into a double before subtracting.
    int32_t m_scroll = 0, m_pendingDelta = 0;
    bool m_tallLine = false;
    AfterRelayout m_afterRelayout = nullptr;
    void* m_afterRelayoutCtx = nullptr;
    VisualSpelling m_visualSpelling = nullptr;
    void* m_visualSpellingCtx = nullptr;
    int m_changeKind = 0;
    // Both start at -1, outside the range of text offsets, together with an input area length of
    // 0.
    int32_t m_imeStart = -1, m_imeCaret = -1;
    uint32_t m_imeLength = 0;
    CaretSide m_caretSide = kCaretNone;
    bool m_korean = false;
    const IPageBreakFunctor* m_pageBreak = nullptr;
    ErrorHandler m_errorHandler = nullptr;
    void* m_errorCtx = nullptr;
    InternalError m_pendingError = kNoError;
    Vireo::Coord m_pageBreakOffset = 0;
    int32_t m_maxMask = 8;
    // U+25CF, the black circle, is the character GetMaskCharacter reports by default.
    char16_t m_maskChar = 0x25CF;
};
