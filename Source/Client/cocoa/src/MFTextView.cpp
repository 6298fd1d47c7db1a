/*
 * Ties a text view to a dialog's command target and edit control, which setupdialogEditctl
 * supplies and detachdialog clears; after that no events are sent and neither filter nor
 * validation applies. Losing the focus goes through resignFirstResponder, which can refuse it, and
 * moveFocus asks there before it moves on.
 */
#include "MFTextView.h"

#include "cocoa/CocoaDialog.h"
#include "cocoa/MFWindow.h"

#include "framework/CocoaCallbacks.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSWindow.h"

#include <algorithm>
#include <vector>

NS_DEFINE_CLASS_FACTORY(MFTextView, NSTextView, nullptr)

namespace {

// Collects depth first, a parent before its children, which sets the Tab order. A hidden view
// drops out with everything inside it.
void CollectKeyViews(NSView* view, std::vector<NSView*>& out)
{
    if (!view || view->isHidden())
        return;
    if (view->acceptsFirstResponder())
        out.push_back(view);
    for (const NSRef<NSView>& v : view->subviews())
        CollectKeyViews(v.get(), out);
}

NSButton* DefaultButton(NSView* view)
{
    if (!view)
        return nullptr;
    if (auto* b = NSDynamicCast<NSButton>(view); b && b->keyEquivalent() == "\r")
        return b;
    for (const NSRef<NSView>& v : view->subviews()) {
        if (NSButton* found = DefaultButton(v.get()))
            return found;
    }
    return nullptr;
}

}

void MFTextView::setupdialogEditctl(CMacCmdTarget* target, CMacEdit* editControl)
{
    m_cmdTarget = target;
    m_editControl = editControl;
    setDelegate(this);
    // A text view whose text starts with a lowercase "a" holds placeholder text.
    if (!text().empty() && text()[0] == u'a')
        setString({});
}

void MFTextView::detachdialog()
{
    m_cmdTarget = nullptr;
    m_editControl = nullptr;
}

void MFTextView::notify(unsigned code)
{
    if (m_cmdTarget)
        CocoaControlEvent(m_cmdTarget, unsigned(tag()), 273, int(code), nullptr);
}

bool MFTextView::insertText(const std::u16string& inserted)
{
    if (m_editControl && !inserted.empty() && !CocoaEditCtlFilterChar(m_editControl, inserted[0]))
        return false;
    return NSTextView::insertText(inserted);
}

bool MFTextView::becomeFirstResponder()
{
    // An existing selection is kept; otherwise all the text is selected, ready to be typed over.
    if (selectedRange().length == 0)
        setSelectedRange({ 0, text().size() });
    return true;
}

bool MFTextView::resignFirstResponder()
{
    auto* mf = NSDynamicCast<MFWindow>(window());
    // A closing dialog skips validation, since a refused value would otherwise hold on to the
    // focus.
    bool closing = mf && mf->controller() && mf->controller()->isDialogClosing();
    if (mf && mf->controller() && !closing && m_editControl && !CocoaEditCtlValidate(m_editControl))
        return false;
    return NSTextView::resignFirstResponder();
}

void MFTextView::keyDown(NSEvent& event)
{
    const std::string& chars = event.characters();
    // In read-only text both Return and Enter are used up here, even when there is no enabled
    // default button. In editable text, Enter falls through to the base class in that case.
    if (!isEditable() && (chars == "\r" || chars == "\x03")) {
        clickDefaultButton();
        return;
    }
    // Enter ends the dialog through its default button; Return breaks the line.
    if (chars == "\x03" && clickDefaultButton())
        return;
    NSTextView::keyDown(event);
}

bool MFTextView::textViewShouldChangeTextInRangesReplacementStrings(NSTextView&, const std::vector<NSRange>& ranges,
    const std::vector<std::u16string>& replacements)
{
    if (m_maxTextSize <= 0)
        return true;
    // Works out the length after the change. With a limit of 10 and 8 characters, replacing 3 by 5
    // gives 10 and passes; replacing 3 by 6 gives 11 and is refused. A limit of 0 or less means
    // none.
    long length = long(text().size());
    for (const NSRange& r : ranges)
        length -= long(r.length);
    for (const std::u16string& s : replacements)
        length += long(s.size());
    if (length <= m_maxTextSize)
        return true;
    CocoaDispalyMaxTextLengthAlert(m_maxTextSize);
    setSelectedRange({ 0, text().size() });
    return false;
}

bool MFTextView::clickDefaultButton()
{
    NSButton* button = window() ? DefaultButton(window()->contentView()) : nullptr;
    if (!button || !button->isEnabled())
        return false;
    button->performClick(this);
    return true;
}

void MFTextView::moveFocus(bool forward)
{
    NSWindow* w = window();
    if (!w)
        return;
    std::vector<NSView*> views;
    CollectKeyViews(w->contentView(), views);
    auto it = std::find(views.begin(), views.end(), this);
    if (it == views.end() || views.size() < 2)
        return;
    size_t i = size_t(it - views.begin());
    // Adding the size before subtracting keeps the unsigned index from wrapping below zero: of
    // three views, going back from index 0 gives (0 + 3 - 1) % 3 = 2.
    size_t next = forward ? (i + 1) % views.size() : (i + views.size() - 1) % views.size();
    if (!resignFirstResponder())
        return;
    w->makeFirstResponder(views[next]);
}

bool MFTextView::textViewDoCommandBySelector(NSTextView&, SEL command)
{
    if (command == SEL("insertTab:")) {
        // Handled even when the focus stays, so Tab does not fall back to the text view's own
        // action.
        moveFocus(true);
        return true;
    }
    if (command == SEL("insertBacktab:")) {
        moveFocus(false);
        return true;
    }
    return false;
}
