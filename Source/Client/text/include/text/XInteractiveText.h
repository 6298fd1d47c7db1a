/*
 * Adds editing to a styled text: keyboard commands, mouse tracking, input-method areas and
 * spelling marks all work on the base class's text and selection. The overridden _Begin and _End
 * hooks bracket edits of text, style and selection, while the _Before and _After hooks sit around
 * layout, scrolling and drawing, so caret and selection can be kept in step with each change.
 * Mouse, caret and input-method state lives in members between calls, which makes the order of
 * those calls matter.
 */
#pragma once

#include "Plinth/Error.h"
#include "text/IMEStyleBuffer.h"
#include "text/XText.h"

#include <functional>
#include <memory>

// The editable form of a styled text: a selection with an active end, a
// caret with a side at soft line breaks, the keyboard's cursor and
// deletion commands, mouse selection, input-method areas, smart quotes and
// misspelling marks.
class XInteractiveText : public XText {
public:
    // The extending form of a movement lies at a fixed distance from the plain one: 4 higher for
    // the arrows (kMoveLeft 10, kExtendLeft 14) and 2 higher for word, line and text movements
    // (kMoveWordLeft 16, kExtendWordLeft 18). Keep these distances in mind when adding a value.
    enum Command : int32_t {
        kInsertReturn = 1, kInsertReturnKeepStyle = 2, kDeleteBackward = 3, kDeleteWordBackward = 4, kDeleteForward = 5,
        kDeleteWordForward = 6, kDeleteToLineStart = 7, kMoveUp = 8, kMoveDown = 9, kMoveLeft = 10, kMoveRight = 11,
        kExtendUp = 12, kExtendDown = 13, kExtendLeft = 14, kExtendRight = 15, kMoveWordLeft = 16, kMoveWordRight = 17,
        kExtendWordLeft = 18, kExtendWordRight = 19, kNoEffect1 = 20, kNoEffect2 = 21, kMoveLineStart = 22, kMoveLineEnd = 23,
        kExtendLineStart = 24, kExtendLineEnd = 25, kMoveTextStart = 26, kMoveTextEnd = 27, kExtendTextStart = 28, kExtendTextEnd = 29,
    };

    XInteractiveText(const Vireo::DBFontMapper& mapper, IGraphics* g, Vireo::Locale::Type locale = Vireo::Locale::kDefault);
    // Explicit, so that a plain text is not turned into an editable one by a silent conversion.
    explicit XInteractiveText(const XText& text);
    ~XInteractiveText() override;

    void Activate();
    void Deactivate(bool);
    bool IsActive() const { return m_active; }

    Vireo::Error InputCommand(Command c, int = 1);
    void SelectAllCommand();
    void ScrollToSelection(bool);
    int GetActiveEnd() const { return m_activeEnd; }

    void GetStyleSelection(Vireo::CharacterStyle& s) const;
    void GetStyleSelection(Vireo::ParagraphStyle& s) const;
    void SetStyleSelection(const Vireo::CharacterStyle& s, Vireo::Text::SetStyleOption option, bool flag);
    void SetStyleSelection(const Vireo::ParagraphStyle& s, Vireo::Text::SetStyleOption option);

    Vireo::CoordRect GetAbsoluteCaretRect();
    Vireo::CoordRect GetAbsoluteSelectionBounds();
    bool GetAbsoluteSelectionRects(Vireo::CoordRect& first, Vireo::CoordRect& middle, Vireo::CoordRect& last) override;
    // Whether the point (as the mouse gives it) lies on the selected text.
    bool IsPointInSelection(const Vireo::CoordPoint& p);
    igColor GetSelectionBackgroundColour() const override;
    void SetViewport(const Vireo::CoordRect& r) override;
    bool IsInteractive() const override { return true; }
    bool IsCaretDrawn() const { return m_caretDrawn; }
    const Vireo::CoordRect& GetLastDrawnCaretRect() const { return m_lastCaretRect; }

    // Input-method areas and smart quotes.
    void StartInputArea(uint16_t font, bool keepFont);
    // Belongs between StartInputArea and FinishInputArea and may be called repeatedly as the
    // marked text changes.
    void UpdateInputArea(const Vireo::unistring& marked, const IMEStyleBuffer& runs, int32_t caret, int32_t replaceStart, int32_t replaceLength);
    void FinishInputArea(bool quietDelete, bool);
    void SetInputAreaFont();
    Vireo::CoordRect GetIMERectangleForRange(uint32_t from, uint32_t to);
    // Null while no runs are held, so test it before use. The buffer stays owned by this object.
    const IMEStyleBuffer* GetIMEStyleBuffer() const { return m_imeRuns.get(); }
    uint16_t GetInputAreaFont() const { return m_imeFont; }
    void SetSmartQuotes(bool on, const Vireo::unistring& single, const Vireo::unistring& dbl);
    // Works on the passed string in place and leaves this text untouched, so it can run before the
    // string is inserted.
    bool ConvertToSmartQuotes(Vireo::unistring& s) const;
    void ProcessIMEUnderlines(XTextLine& line) override;

    // Mouse selection and the drop caret. Ticks are sixtieths of a second.
    bool GetMousePosition(uint32_t& position, LineLocator& line, const Vireo::CoordPoint& p, uint32_t* raw = nullptr);
    // For callers that have no use for the line; raw may be left out in both forms.
    bool GetMousePosition(uint32_t& position, const Vireo::CoordPoint& p, uint32_t* raw = nullptr);
    void FindWord(uint32_t& start, uint32_t& end, uint32_t position) const;
    // A gesture is MouseClick, then any number of MouseDrag calls, then MouseUp. The anchor range,
    // click count and drag flags carry over between them, so the calls must keep this order.
    void MouseClick(const Vireo::CoordPoint& p, bool extend, uint64_t modifiers);
    void MouseDrag(const Vireo::CoordPoint& p);
    void MouseUp(const Vireo::CoordPoint& p);
    // Entering needs no preparation: the first point is treated like each later one.
    void DragEnter(const Vireo::CoordPoint& p) { DragWithin(p); }
    void DragWithin(const Vireo::CoordPoint& p);
    void DragLeave();
    bool IsDropCaretShown() const { return m_dropCaretShown; }
    int GetClickCount() const { return m_clickCount; }
    // Replaces the clock behind click timing. The function must count in sixtieths of a second, so
    // 30 ticks are half a second, and it must not be empty, because calling an empty std::function
    // throws.
    void SetTickSource(std::function<uint32_t()> ticks) { m_ticks = std::move(ticks); }

    // Misspelling marks.
    void MarkMisspelling(uint32_t start, uint32_t length, bool redraw);
    void InsertEndSpellingStyle(uint32_t position);
    bool HasMisspellingAtPosition(uint32_t position) const;
    void ClearMisspellings(bool redraw);
    // The signed 64-bit type holds the whole range of uint32_t positions and negative values too.
    void ClearMisspellingAtPosition(int64_t position);
    void CheckVisibleTextSpelling(bool clearFirst);
    void CheckSpelling(const LineLocator& first, const LineLocator& last, bool redraw);
    // Only raises a flag and checks nothing itself, so several requests in a row cost no more than
    // one.
    void SetUpdateVisualSpelling() override { m_visualSpellingPending = true; }
    bool GetUpdateVisualSpelling() const override { return m_visualSpellingPending; }

protected:
    // From here to the style hooks, each _Begin has a matching _End; whatever one half sets up,
    // the other has to finish, so change them together.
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
    void SetSelection_Begin() override;
    void SetSelection_End() override;
    void SetStyle_Begin(const Vireo::CharacterStyle&, uint32_t, uint32_t) override;
    void SetStyle_End(const Vireo::CharacterStyle&, uint32_t, uint32_t) override;
    void SetStyle_Begin(const Vireo::ParagraphStyle&, uint32_t, uint32_t) override;
    void SetStyle_End(const Vireo::ParagraphStyle&, uint32_t, uint32_t) override;
    // Recalculation, view offset and line drawing are hooked on one side only, whereas scrolling,
    // the expand option and vertical justification are hooked on both.
    void Internal_Recalculate_After() override;
    void Internal_Scroll_Before() override;
    void Internal_SetExpandOption_Before() override;
    void Internal_SetExpandOption_After() override;
    void Internal_Scroll_After() override;
    void Internal_OffsetView_After(double dx, double dy) override;
    void Internal_SetVertJustification_Before() override;
    void Internal_SetVertJustification_After() override;
    void Internal_DrawLines_Before(const LineLocator& first, const LineLocator& last) override;

private:
    void Init();
    void ResetTracking();
    // The side matters at a soft line break, where one position is both the end of a line and the
    // start of the next.
    void SetSel(uint32_t a, uint32_t b, CaretSide side);
    void Internal_HideSelection();
    void Internal_ClearCaret();
    void Internal_DrawCaret();
    void Internal_CalculateSelection();
    Vireo::CoordRect Internal_GetOneLineRect(const LineLocator& l, uint32_t from, uint32_t to) const;
    Vireo::CoordRect Internal_CalculateCaretRectangle(uint32_t position, CaretSide side);
    void Internal_CalculateTheCaretRectangle(uint32_t position, CaretSide side);
    // With a soft break after ten characters, position 10 fits two lines; preferEnd decides
    // between them.
    LineLocator LineOf(uint32_t pos, bool preferEnd) const { return m_model.GetLineLocatorFromPosition(pos, preferEnd); }
    bool IsBreakAt(uint32_t pos) const;
    void Notify();
    void EndEdit();

    // In these helpers extend tells a plain move from one that stretches the selection, so one
    // routine serves both forms of a command.
    void CharLeft(bool extend);
    void CharRight(bool extend);
    void WordLeft(bool extend);
    void WordRight(bool extend);
    void LineStart(bool extend);
    void LineEnd(bool extend);
    void LineUp(bool extend);
    void LineDown(bool extend);
    // Takes an extending command, so a deletion covers the same stretch as the matching selection
    // movement.
    void DeleteExtended(Command extendCommand);
    void StoreDragRange();

    bool m_active = false, m_caretDrawn = false;
    bool m_smartQuotes = false;
    // Each default holds the opening quote first and the closing quote second.
    Vireo::unistring m_singleQuotes { u"\u2018\u2019" }, m_doubleQuotes { u"\u201C\u201D" };
    int m_clickCount = 0;
    uint32_t m_clickTick = 0, m_lastClickPos = 0;
    uint32_t m_anchorStart = 0, m_anchorEnd = 0, m_rangeStart = 0, m_rangeEnd = 0, m_prevStart = 0, m_prevEnd = 0;
    uint32_t m_mousePos = 0, m_mouseRaw = 0xFFFFFFFF;
    bool m_mouseAtLineEnd = false, m_extend = false, m_openURLOnUp = false, m_dragStored = false;
    int m_dragSide = 0;
    bool m_mouseDown = false, m_waitingForDelay = false, m_dragging = false;
    bool m_dropCaretShown = false;
    Vireo::CoordRect m_dropCaret;
    uint32_t m_dragPos = 0xFFFFFFFF;
    // The last drawn rectangle is kept apart from the current one, so the caret's old place is
    // still known after it moves.
    Vireo::CoordRect m_caretRect, m_lastCaretRect;
    // The line is remembered for the single position in m_caretCachePos. It must not be used once
    // m_caretCacheValid is false, since an edit or a new layout can put that position on another
    // line.
    LineLocator m_caretLine;
    uint32_t m_caretCachePos = 0;
    bool m_caretCacheValid = false;
    int m_editing = 0;
    int m_activeEnd = 1;
    // One rectangle each for the first line, the middle block and the last line of the selection.
    Vireo::CoordRect m_selRect[3];
    Vireo::CoordRect m_region, m_band;
    LineLocator m_selFirst, m_selLast;
    bool m_selectionHighlighted = false;
    Vireo::Locale::Type m_locale = Vireo::Locale::kDefault;
    std::unique_ptr<IMEStyleBuffer> m_imeRuns;
    uint16_t m_imeFont = 0;
    bool m_visualSpellingPending = false;
    std::function<uint32_t()> m_ticks;
};
