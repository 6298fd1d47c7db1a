#pragma once

#include "Lattice/IView.h"
#include "Plinth/Coord3x3Matrix.h"
#include "text/ITextNotifications.h"

#include <cstdint>
#include <memory>

class ITextViewDelegate;
class XInteractiveText;
class XText;
namespace Vireo {
class DBFontMapper;
}

// The view inside a text view that draws its text and the blinking caret,
// turns clicks and drags into the interactive text's selection, and takes
// the text's notices: what to redraw and which size it wants. Requests
// that come while it draws wait for its own messages.
class TextContentView : public IView, public ITextNotifications {
public:
    static constexpr double kCaretTick = 0.125;
    // Without the desktop's periods the caret flips every fourth tick:
    // half a second on, half off.
    static constexpr int kTicksPerPhase = 4;
    // The desktop's caret periods in milliseconds, as user defaults; an
    // off period of 0 keeps the caret on.
    static constexpr const char* kBlinkPeriodOnKey = "NSTextInsertionPointBlinkPeriodOn";
    static constexpr const char* kBlinkPeriodOffKey = "NSTextInsertionPointBlinkPeriodOff";
    enum Message : int32_t { kWidthRequest = 1100, kHeightRequest = 1101, kRedraw = 1102 };
    // How far a press inside the selection moves before it drags the text.
    static constexpr double kDragThreshold = 3;
    static constexpr double kDragScrollTick = 1.0 / 30;

    explicit TextContentView(const Vireo::DBFontMapper& mapper);

    void SetDelegate(ITextViewDelegate* delegate) { m_delegate = delegate; }
    // The text drawn: the given one, or the default text for null.
    void SetText(XText* text);
    XText* GetText() const { return m_current; }
    XText* CreateDefaultText();
    bool IsInteractiveText() const;
    XInteractiveText* GetInteractiveText() const;
    const Vireo::CoordSize& GetDocumentSize() const { return m_documentSize; }
    void SetDocumentSize(const Vireo::CoordSize& size) { m_documentSize = size; m_synchronised = false; }
    void SetHoldSelectionAndScrolling(bool hold) { m_hold = hold; }
    bool GetHoldSelectionAndScrolling() const { return m_hold; }
    double GetExplicitHeight() const { return m_explicitHeight; }

    // Lays the text out in this view's bounds now, as drawing would.
    void SynchronizeText() { if (m_current) SynchronizeText(*m_current); }

    bool IsCaretShown() const { return m_caretShown; }
    int GetCaretPhase() const { return m_phase; }
    const Vireo::CoordRect& GetCaretRect() const { return m_caretRect; }
    void ForceUpdateCaretRect(bool reset, int phase);

    // IView
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    void OnTimer(uint64_t timerID) override;
    void OnMessage(int32_t message, const std::vector<uint8_t>& data) override;
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void OnMouseUp(const IMouseButtonUpEvent* event) override;
    void OnMouseDrag(const IMouseDragEvent* event) override;
    std::string DebugStr() const override { return "TextContentView"; }

    // ITextNotifications
    void OnDrawNotification(const Vireo::CoordRect* rect) override;
    void HeightChangeRequest(double height, bool flag) override;
    void WidthChangeRequest(double width, const Vireo::ParagraphStyle::Justification& j, bool flag) override;
    Vireo::CoordRect GetViewportInDocument() override;
    igColor GetTextBackgroundColor() override;
    void OnPossibleCaretOrSelectionChange(XText* text) override;
    void OnActivate() override;
    void OnDeactivate() override;
    // Keeps the caret, or the end of the selection that moved, in view in
    // the enclosing document (the text scrolls inside itself).
    void OnScrollSelectionIntoView(bool alsoEnclosing) override;
    // While a drag selects past what shows, a text taller than its box
    // scrolls inside it, else the enclosing document scrolls, toward the
    // pointer, on a timer while the pointer rests.
    void OnSelectionDragScroll(const Vireo::CoordPoint& point) override;
    // Per axis: 2 toward a point less than 16 beyond the visible bounds,
    // 10 toward one farther, else 0.
    static Vireo::CoordPoint GetSelectionDragScrollVector(
        const Vireo::CoordRect& visible, const Vireo::CoordPoint& point);
    // The steps doubled on each axis where more of the bounds lies beyond
    // the visible part in the step's direction.
    static Vireo::CoordPoint DoubleWhereMoreShows(
        const Vireo::CoordPoint& steps, const Vireo::CoordRect& visible, const Vireo::CoordRect& bounds);

protected:
    ~TextContentView() override;

private:
    void Attach(XText* text);
    void Detach(XText* text);
    void StartCaretTimer();
    void StopCaretTimer();
    void SynchronizeText(XText& text);
    void ServiceHeight(double height, uint64_t sequence);
    void ServiceWidth(double width, int justification, uint64_t sequence);
    // A press held back inside the selection becomes a plain click.
    void ClickAtPress(XInteractiveText& text);
    // The caret and the selection's ends, as last seen.
    struct SelectionState {
        bool valid = false;
        bool selection = false;
        Vireo::CoordRect containing, caret;
        Vireo::CoordPoint start, end;
        double firstHeight = 0, lastHeight = 0;
    };
    SelectionState ReadSelectionState(XInteractiveText& text) const;
    // Brings the rectangle (in this view's coordinates) into view in the
    // enclosing document; how far this view's visible bounds moved.
    Vireo::CoordPoint ScrollRectIntoEnclosing(const Vireo::CoordRect& rect);
    void StopDragScroll();
    // The drag's vertical step applied to the text's own scroll; false when
    // the text cannot scroll that way.
    bool DragScrollText(const Vireo::CoordRect& visible, const Vireo::CoordPoint& point);

    const Vireo::DBFontMapper& m_mapper;
    ITextViewDelegate* m_delegate = nullptr;
    XText* m_current = nullptr;
    std::unique_ptr<XText> m_default;
    uint64_t m_caretTimer = 0;
    Vireo::CoordSize m_documentSize;
    double m_explicitHeight = 0;
    uint64_t m_heightSequence = 0;
    uint64_t m_widthSequence = 0;
    Vireo::CoordRect m_caretRect;
    int m_phase = 0;
    int m_ticks = 0;
    int m_ticksOn = kTicksPerPhase;
    int m_ticksOff = kTicksPerPhase;
    bool m_drawing = false;
    bool m_synchronised = false;
    bool m_hold = false;
    // A press inside the selection waits: a drag past the threshold drags
    // the text away, a release places the caret where it went down.
    bool m_pressInSelection = false;
    Vireo::CoordPoint m_pressPoint;
    uint64_t m_pressModifiers = 0;
    bool m_caretShown = false;
    SelectionState m_previous;
    bool m_dragScrolling = false;
    uint64_t m_dragTimer = 0;
    Vireo::CoordPoint m_lastDragPoint;
};
