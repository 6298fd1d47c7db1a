/*
 * Edits formula text and keeps a type-ahead list beside the caret. An insertion records an undo
 * step and arms a timer, which leads through complete to showTypeAhead, where the delegate
 * supplies the entries. Commands are offered to the list before the text view acts on them.
 * Scrolling fades the list out and later places it anew, while a click outside it or the
 * application losing focus closes it through cleanup. m_selectedIndex and m_didSend carry the
 * choice to the delegate and keep the end of editing from being reported twice.
 */
#include "calc/CalcTextView.h"

#include "calc/CalcTextViewDelegate.h"
#include "calc/SETypeAheadWindowController.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSColor.h"
#include "AppKit/NSDrawing.h"
#include "AppKit/NSApplicationDelegate.h"
#include "AppKit/NSClock.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSRunLoop.h"
#include "AppKit/NSScrollView.h"
#include "AppKit/NSTimer.h"
#include "AppKit/NSWindow.h"
#include "AppKit/NSWindowNotifications.h"
#include "Plinth/unistring.h"

#include <algorithm>

namespace {

constexpr unsigned short kUpArrow = 126, kDownArrow = 125;

bool IsLineBreak(char16_t c)
{
    return c == u'\r' || c == u'\n';
}

bool Contains(CGRect rect, CGPoint point)
{
    // The far edges are excluded, so a point on the border between two adjoining rectangles
    // belongs to one of them.
    return point.x >= rect.origin.x && point.x < rect.origin.x + rect.size.width && point.y >= rect.origin.y
        && point.y < rect.origin.y + rect.size.height;
}

bool IsWordCharacter(char16_t c)
{
    // Everything beyond ASCII counts as part of a word, which also keeps the two halves of a
    // surrogate pair together.
    return c == u'_' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c > 0x7f;
}

}

NS_DEFINE_CLASS_FACTORY(CalcTextView, NSTextView, nullptr)

CalcTextView::CalcTextView()
{
    setAllowsUndo(true);
}

CalcTextView::~CalcTextView()
{
    // The timer's block holds this view, and cleanup does not stop it, so it must be cancelled
    // here before the view goes.
    cancelPendingComplete();
    cleanup();
    m_borderColor = nullptr;
}

void CalcTextView::setBorderColor(NSColor* color)
{
    // The color is copied into device RGB, which lets drawing read its components directly. Null
    // removes the border.
    m_borderColor = color ? NSColor::colorWithDeviceRed(color->redComponent(), color->greenComponent(),
                                color->blueComponent(), color->alphaComponent())
                          : nullptr;
    setNeedsDisplay(true);
}

void CalcTextView::drawRect(CGContext& context, CGRect dirtyRect)
{
    NSTextView::drawRect(context, dirtyRect);
    // Drawn after the text, so that the text's background cannot cover the line.
    drawViewBorderInRect(context);
}

void CalcTextView::drawViewBorderInRect(CGContext& context)
{
    if (!m_borderColor)
        return;
    // Around the enclosing view's bounds, half a point inside so that the
    // line covers whole pixels.
    const CGRect around = superview() ? superview()->bounds() : bounds();
    const CGRect edge = CGRectMake(around.origin.x + 0.5, around.origin.y + 0.5, around.size.width - 1, around.size.height - 1);
    context.SaveGState();
    context.ClipToRect(around);
    context.SetRGBStrokeColor(m_borderColor->redComponent(), m_borderColor->greenComponent(),
        m_borderColor->blueComponent(), m_borderColor->alphaComponent());
    context.SetLineWidth(1);
    context.StrokeRect(edge);
    context.RestoreGState();
}

bool CalcTextView::isListVisible() const
{
    return m_windowController && m_windowController->isWindowVisible();
}

void CalcTextView::cancelPendingComplete()
{
    if (m_pendingComplete)
        m_pendingComplete->invalidate();
    m_pendingComplete = nullptr;
}

// The argument is not used. Typing, undo and the wait after scrolling all come through here.
void CalcTextView::complete(NSObject*)
{
    showTypeAhead();
}

NSRange CalcTextView::rangeForUserCompletion() const
{
    // Goes back from the start of the selection over word characters. With "ab+cd" and the caret
    // at 5 the range is { 3, 2 }, and with no word before the caret its length is 0.
    NSUInteger end = selectedRange().location;
    NSUInteger start = end;
    while (start > 0 && IsWordCharacter(text()[start - 1]))
        --start;
    return { start, end - start };
}

CGRect CalcTextView::caretRect() const
{
    // Lines are drawn from the top, one lineHeight() each.
    NSUInteger caret = selectedRange().location;
    NSUInteger lineStart = caret;
    while (lineStart > 0 && !IsLineBreak(text()[lineStart - 1]))
        --lineStart;
    NSUInteger line = 0;
    for (NSUInteger i = 0; i < lineStart; ++i) {
        if (IsLineBreak(text()[i]))
            ++line;
    }
    Vireo::unistring prefix(text().substr(lineStart, caret - lineStart));
    double x = advanceOfText(prefix.ToUTF8());
    const double height = lineHeight();
    // The y axis grows upward, hence the subtraction. In bounds 100 high with lines of 16, a caret
    // in the third line has line at 2 and gets y = 100 - 48 = 52.
    return CGRectMake(x, bounds().size.height - height * double(line + 1), 1, height);
}

double CalcTextView::lineHeight() const
{
    // Without a font 12 points are assumed, which gives lines of 16.
    return (font() ? font()->pointSize() : 12) + 4;
}

bool CalcTextView::isCaretOnScreen() const
{
    NSScrollView* scroll = enclosingScrollView();
    // Height alone decides here, the horizontal position plays no part. Inside a scroll view the
    // whole line must fit, not just its lower edge.
    if (!scroll) {
        CGRect caret = caretRect();
        return caret.origin.y >= 0 && caret.origin.y < bounds().size.height;
    }
    const CGPoint at = caretPositionInParent();
    const double shown = scroll->contentView()->bounds().size.height;
    return at.y >= 0 && at.y + lineHeight() <= shown;
}

NSScrollView* CalcTextView::enclosingScrollView() const
{
    // Starts at the superview and stops at the nearest scroll view, so with nested ones the
    // innermost is used.
    for (NSView* v = superview(); v; v = v->superview())
        if (auto* scroll = NSDynamicCast<NSScrollView>(v))
            return scroll;
    return nullptr;
}

CGPoint CalcTextView::caretPositionInParent() const
{
    NSScrollView* scroll = enclosingScrollView();
    if (!scroll)
        return caretRect().origin;
    NSView* content = scroll->contentView();
    // The x is the content view's left edge and not the caret's. Without a scroll view the result
    // is in this view's own coordinates.
    return { content->bounds().origin.x, convertRectToView(caretRect(), content).origin.y };
}

void CalcTextView::scrollCaretIntoParentView()
{
    NSScrollView* scroll = enclosingScrollView();
    NSView* document = scroll ? scroll->documentView() : nullptr;
    if (!document)
        return;
    // The scroll view counts from the document's top.
    const CGRect caret = convertRectToView(caretRect(), document);
    // Turns the upward y into a distance from the top. In a document 500 high, a caret from 100 to
    // 116 has its top at 384. If the range from 0 to 200 is shown, the view scrolls to 384 + 16 -
    // 200 = 200, just far enough to show the line at the bottom edge.
    const double top = document->frame().size.height - caret.maxY();
    const CGRect shown = scroll->documentVisibleRect();
    if (top < shown.origin.y)
        scroll->scrollToPoint({ shown.origin.x, top });
    else if (top + caret.size.height > shown.maxY())
        scroll->scrollToPoint({ shown.origin.x, top + caret.size.height - shown.size.height });
}

void CalcTextView::didChangeText()
{
    NSScrollView* scroll = enclosingScrollView();
    // Acts just for a text view nested inside a larger document. When the view is the document
    // itself, nothing is done here.
    if (!scroll || scroll->documentView() == this)
        return;
    NSView* content = scroll->contentView();
    const CGRect inContent = convertRectToView(bounds(), content);
    // The height of the strip of this view that shows in the content view. A view that shows in
    // full needs no scrolling.
    const double visible = std::min(inContent.maxY(), content->bounds().maxY())
        - std::max(inContent.origin.y, content->bounds().origin.y);
    if (frame().size.height > visible && !isCaretOnScreen())
        scrollCaretIntoParentView();
}

void CalcTextView::showTypeAhead()
{
    // A new list starts a new round: no entry is chosen, and the end of editing may be reported
    // again.
    m_didSend = false;
    m_selectedIndex = -1;
    if (!m_windowController) {
        m_windowController = NSMake<SETypeAheadWindowController>();
        m_windowController->setDelegate(this);
    }
    NSInteger index = -1;
    SETypeAheadWindowController::Entries entries;
    if (auto* calcDelegate = dynamic_cast<CalcTextViewDelegate*>(delegate()))
        entries = calcDelegate->textViewCompletionsForPartialWordRangeIndexOfSelectedItem(*this,
            rangeForUserCompletion(), index);
    if (!m_windowController)
        return; // the delegate closed the list while answering
    // With nothing to offer the list is closed, unless m_showEmptyCompletionWindow asks for it to
    // stay.
    if (!m_showEmptyCompletionWindow && entries.empty()) {
        cleanup();
        return;
    }
    NSWindow* list = m_windowController->window();
    // The list shows over a key window only; asked for while the view's
    // window is not key, it shows once that window becomes key.
    if (window() && window()->isKeyWindow()) {
        if (!list->isVisible())
            list->orderFront(nullptr);
    } else if (window() && !m_windowDidBecomeKeyNotification) {
        // Registered once and kept until detachMonitors. The list is looked up again when the
        // notice comes, since it may have changed by then.
        m_windowDidBecomeKeyNotification = NSNotificationCenter::defaultCenter().addObserverForName(
            NSWindowDidBecomeKeyNotification, window(), [this](NSNotification&) {
                if (m_windowController && !m_windowController->window()->isVisible())
                    m_windowController->window()->orderFront(nullptr);
            });
    }
    // Safe to repeat at each refresh, as a monitor that is already set is not added a second time.
    attachMonitors();
    CGRect frame = list->frame();
    // A list that has a size and a valid place gets new contents and stays where it is, so it does
    // not jump with every typed letter. An empty frame means that it was never laid out.
    if (!(frame.size.width == 0 && frame.size.height == 0) && !m_frameIsDirty) {
        m_windowController->showContentsSelectIndex(std::move(entries), index);
        return;
    }
    m_frameIsDirty = false;
    if (!window() || !isCaretOnScreen())
        return;
    // Null as the target view means window coordinates. The origin then goes on to screen
    // coordinates, which the list's own window needs, while the size stays as it is.
    CGRect caret = convertRectToView(caretRect(), nullptr);
    caret.origin = window()->convertBaseToScreen(caret.origin);
    caret.origin.x -= 2;
    // Undoes the fade that scrolling may have left on the window.
    list->setAlphaValue(1);
    CGRect textRect = convertRectToView(bounds(), nullptr);
    textRect.origin = window()->convertBaseToScreen(textRect.origin);
    m_windowController->setLineHeight(kLineHeight);
    m_windowController->setMaximumWidth(kMaximumListWidth);
    m_windowController->showContentsSelectIndexInRectWithCaret(std::move(entries), index, textRect, caret);
}

void CalcTextView::attachMonitors()
{
    if (!m_localEventMonitor) {
        m_localEventMonitor = NSApplication::sharedApplication().addLocalMonitorForEventsMatchingMask(
            NSEventMaskFromType(NSEventTypeLeftMouseDown), [this](NSEvent& event) -> NSEvent* {
                NSWindow* list = m_windowController ? m_windowController->window() : nullptr;
                NSWindow* in = NSApplication::sharedApplication().windowWithWindowNumber(event.windowNumber());
                CGPoint at = event.locationInWindow();
                // An event without a window already carries a screen position.
                if (in)
                    at = in->convertBaseToScreen(at);
                // A click outside the list dismisses it with no entry chosen. cleanup removes this
                // monitor while its handler still runs, so after it nothing but the event is used.
                if (list && !Contains(list->frame(), at)) {
                    m_selectedIndex = -1;
                    cleanup();
                }
                // Handing the event back lets the click reach its target as usual.
                return &event;
            });
    }
    if (!m_applicationWillResignNotification) {
        m_applicationWillResignNotification = NSNotificationCenter::defaultCenter().addObserverForName(
            NSApplicationWillResignActiveNotification, nullptr, [this](NSNotification&) {
                m_selectedIndex = -1;
                cleanup();
            });
    }
    observeScrolling();
}

void CalcTextView::observeScrolling()
{
    NSScrollView* scroll = enclosingScrollView();
    if (m_enclosingScrollViewDidScrollNotification || !scroll)
        return;
    // A scroll view moves its content by changing the content view's bounds, so this notice stands
    // for scrolling.
    m_enclosingScrollViewDidScrollNotification = NSNotificationCenter::defaultCenter().addObserverForName(
        NSViewBoundsDidChangeNotification, scroll->contentView(), [this](NSNotification&) { scrolled(); });
}

void CalcTextView::scrolled()
{
    NSWindow* list = m_windowController ? m_windowController->window() : nullptr;
    if (!list)
        return;
    // One fade runs at a time, and a list already transparent needs none. The starting alpha is
    // kept, so a fade that begins halfway does not flash back to full.
    if (!m_fadeOut && list->alphaValue() != 0) {
        m_fadeStart = NSClock::Current().now();
        m_fadeFrom = list->alphaValue();
        m_fadeOut = NSTimer::timerWithTimeInterval(kFadeDuration / 10, true, [this](NSTimer&) { fadeStep(); });
        NSRunLoop::currentRunLoop().addTimer(m_fadeOut, NSRunLoopCommonModes);
    }
    // Back a while after the last step.
    if (m_pendingAnalyze)
        m_pendingAnalyze->invalidate();
    // Each scroll step replaces the timer, so the list returns one kFadeDuration after the last
    // step and not during the scrolling.
    m_pendingAnalyze = NSTimer::timerWithTimeInterval(kFadeDuration, false, [this](NSTimer&) {
        m_pendingAnalyze = nullptr;
        analyzeIfVisible();
    });
    NSRunLoop::currentRunLoop().addTimer(m_pendingAnalyze, NSRunLoopCommonModes);
}

void CalcTextView::fadeStep()
{
    NSWindow* list = m_windowController ? m_windowController->window() : nullptr;
    if (!list) {
        stopFading();
        return;
    }
    // Done within a rounding of the clock's sums.
    double done = std::clamp((NSClock::Current().now() - m_fadeStart) / kFadeDuration, 0.0, 1.0);
    if (done > 1 - 1e-9)
        done = 1;
    list->setAlphaValue(m_fadeFrom * (1 - done));
    if (done >= 1)
        stopFading();
}

void CalcTextView::stopFading()
{
    if (m_fadeOut)
        m_fadeOut->invalidate();
    // Clearing the timer is what lets scrolled start the next fade.
    m_fadeOut = nullptr;
}

void CalcTextView::analyzeIfVisible()
{
    NSScrollView* scroll = enclosingScrollView();
    if (scroll) {
        NSView* content = scroll->contentView();
        const CGRect inContent = convertRectToView(bounds(), content);
        // No overlap in height means that the view is scrolled out of sight. The list then stays
        // away until another scroll step starts a new wait.
        if (std::min(inContent.maxY(), content->bounds().maxY()) - std::max(inContent.origin.y, content->bounds().origin.y) <= 0)
            return;
    }
    // The fade, as long as this wait, ends out.
    if (m_fadeOut && m_windowController)
        m_windowController->window()->setAlphaValue(0);
    stopFading();
    // Makes showTypeAhead place the list anew, since the caret has moved on the screen, and with
    // that restore its alpha.
    m_frameIsDirty = true;
    complete(nullptr);
}

// Each token is cleared after its removal, so a second call does no harm and attachMonitors can
// register again. m_pendingComplete is not among them: a refresh that insertText asked for still
// runs after a cleanup.
void CalcTextView::detachMonitors()
{
    if (m_localEventMonitor)
        NSApplication::sharedApplication().removeMonitor(m_localEventMonitor.get());
    m_localEventMonitor = nullptr;
    if (m_applicationWillResignNotification)
        NSNotificationCenter::defaultCenter().removeObserver(m_applicationWillResignNotification.get());
    m_applicationWillResignNotification = nullptr;
    if (m_windowDidBecomeKeyNotification)
        NSNotificationCenter::defaultCenter().removeObserver(m_windowDidBecomeKeyNotification.get());
    m_windowDidBecomeKeyNotification = nullptr;
    if (m_enclosingScrollViewDidScrollNotification)
        NSNotificationCenter::defaultCenter().removeObserver(m_enclosingScrollViewDidScrollNotification.get());
    m_enclosingScrollViewDidScrollNotification = nullptr;
    stopFading();
    if (m_pendingAnalyze)
        m_pendingAnalyze->invalidate();
    m_pendingAnalyze = nullptr;
}

void CalcTextView::cleanup()
{
    // Comes before the check for a list, so observers and timers go even when no list exists.
    detachMonitors();
    if (!m_windowController)
        return;
    m_windowController->closeWindow();
    m_windowController->setDelegate(nullptr);
    m_windowController = nullptr;
}

// Must run before the change, since it captures the text, the selection and whether a list exists
// as they are now.
void CalcTextView::snapshot()
{
    NSUndoManager* undo = undoManager();
    if (!undo)
        return;
    // Undone last registered first: the text, then the selection, then
    // the list as it was. Setting the text snapshots again, so the step
    // back records its own redo.
    undo->beginUndoGrouping();
    if (m_windowController)
        undo->registerUndo([this] { complete(nullptr); });
    else
        undo->registerUndo([this] { cleanup(); });
    const NSRange range = selectedRange();
    undo->registerUndo([this, range] { setSelectedRange(range); });
    undo->registerUndo([this, text = string()] { setString(text); });
    undo->endUndoGrouping();
}

// Unlike insertText, this arms no refresh of the list.
void CalcTextView::setString(const std::string& text)
{
    snapshot();
    NSTextView::setString(text);
    didChangeText();
}

bool CalcTextView::insertText(const std::u16string& inserted)
{
    snapshot();
    if (!NSTextView::insertText(inserted))
        return false;
    didChangeText();
    // A line break typed alone ends a line and not a word, so it asks for no completions.
    if (inserted.size() == 1 && IsLineBreak(inserted[0]))
        return true;
    // All insertions of one pass of the run loop make one refresh.
    cancelPendingComplete();
    m_pendingComplete = NSTimer::timerWithTimeInterval(0, false, [this](NSTimer&) {
        // Cleared first, so that the timer that has just fired is not taken for a pending one
        // while the list is built.
        m_pendingComplete = nullptr;
        complete(this);
    });
    NSRunLoop::currentRunLoop().addTimer(m_pendingComplete, NSRunLoopCommonModes);
    return true;
}

void CalcTextView::doCommandBySelector(SEL command)
{
    if (command == SEL("cancelOperation:")) {
        // The first cancel just closes a visible list. It takes another one, with the list gone,
        // to cancel the editing.
        if (isListVisible()) {
            m_selectedIndex = -1;
            cleanup();
            return;
        }
        cancelOperation(this);
        return;
    }
    // The list comes first, so that it can use the arrow keys or accept an entry before the text
    // reacts.
    if (m_windowController && m_windowController->textViewDoCommandBySelector(*this, command))
        return;
    if (!m_showEmptyCompletionWindow)
        cleanup();
    if (command == SEL("deleteBackward:")) {
        snapshot();
        // The delegate may do the deletion itself. Either way the undo step is taken before it and
        // didChangeText follows it.
        if (!(delegate() && delegate()->textViewDoCommandBySelector(*this, command)))
            deleteBackward();
        didChangeText();
        return;
    }
    NSTextView::doCommandBySelector(command);
}

void CalcTextView::cancelOperation(NSObject* sender)
{
    // Without a sender the command goes on to the next responder, and editing here is left as it
    // is.
    if (!sender) {
        if (NSResponder* next = nextResponder())
            next->tryToPerformWith("cancelOperation:", nullptr);
        return;
    }
    if (delegate() && delegate()->textViewDoCommandBySelector(*this, "cancelOperation:"))
        return;
    m_selectedIndex = -1;
    fireEndEditingNotification();
    cleanup();
}

void CalcTextView::fireEndEditingNotification()
{
    // Several paths can end the editing, such as a cancel followed by the loss of focus. The flag
    // lets the first one through until showTypeAhead, a final choice or a new focus resets it.
    if (m_didSend)
        return;
    cleanup();
    m_frameIsDirty = true;
    // Set before the delegate is called, so that a call back into this view from there does not
    // report again.
    m_didSend = true;
    if (auto* calcDelegate = dynamic_cast<CalcTextViewDelegate*>(delegate()))
        calcDelegate->textDidEndEditingWithSelectedCompletionIndex(*this, m_selectedIndex);
}

void CalcTextView::typeAheadCompletionControllerSelectedIndexIsFinal(SETypeAheadWindowController&, int64_t index,
    bool isFinal)
{
    // Moving through the list reports entries that are not final, and those must not end the
    // editing.
    if (!isFinal)
        return;
    m_selectedIndex = NSInteger(index);
    fireEndEditingNotification();
    // A chosen entry does not finish the session, so a later end of editing must still be
    // reported.
    m_didSend = false;
}

bool CalcTextView::becomeFirstResponder()
{
    if (!NSTextView::becomeFirstResponder())
        return false;
    m_didSend = false;
    m_selectedIndex = -1;
    return true;
}

bool CalcTextView::resignFirstResponder()
{
    if (!m_windowController)
        return NSTextView::resignFirstResponder();
    if (!NSTextView::resignFirstResponder())
        return false;
    // Reported after the base class has agreed to give up focus, because a refusal means that
    // editing goes on.
    fireEndEditingNotification();
    // Needed when the report was already sent: fireEndEditingNotification then returns before its
    // own cleanup.
    cleanup();
    return true;
}

void CalcTextView::keyDown(NSEvent& event)
{
    // The outer event is put back at the end, so a nested key press does not leave m_keyEvent
    // pointing at an event that is gone.
    const NSEvent* outer = m_keyEvent;
    m_keyEvent = &event;
    const std::string& chars = event.characters();
    if (chars == "\x1b")
        doCommandBySelector("cancelOperation:");
    else if (event.keyCode() == kUpArrow)
        doCommandBySelector("moveUp:");
    else if (event.keyCode() == kDownArrow)
        doCommandBySelector("moveDown:");
    else if (chars == "\x7f" || chars == "\b")
        doCommandBySelector("deleteBackward:");
    else
        NSTextView::keyDown(event);
    m_keyEvent = outer;
}
