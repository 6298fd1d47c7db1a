/*
 * Lets the framework drive AppKit dialogs and controls through plain functions, without knowing
 * the view classes. A dialog is loaded from a nib into a counted CocoaDialogRef, shown modally or
 * not, and taken down by CocoaDialogDestroy, which also returns the focus it took. Functions on a
 * control find out its kind with NSDynamicCast, and a view of the wrong kind, or none, mostly gets
 * a neutral answer such as 0, -1 or no action. Control ids are view tags, and text crosses as
 * Vireo::unistring, usually by way of UTF-8.
 */
#include "framework/CocoaBridge.h"

#include "ButtonClickHandler.h"
#include "cocoa/CocoaDialog.h"
#include "cocoa/MFFormatter.h"
#include "cocoa/MFRadioButton.h"
#include "cocoa/MFTableView.h"
#include "MFTextView.h"
#include "cocoa/MFView.h"
#include "cocoa/MFWindow.h"
#include "cocoa/ScreenGeometry.h"

#include "framework/CMacMenuBase.h"
#include "framework/CocoaCallbacks.h"

#include "AppKit/NSAlert.h"
#include "AppKit/NSApplication.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSColorWell.h"
#include "AppKit/NSComboBox.h"
#include "AppKit/NSImage.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSScreen.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSTextView.h"
#include "AppKit/NSTimer.h"
#include "AppKit/NSViewFinding.h"
#include "AppKit/NSWindowFrameAutosave.h"

namespace {

std::string UTF8(const Vireo::unistring& text) { return text.ToUTF8(); }

// Replaces characters one for one, so the length and any offsets into the text stay the same:
// "a\nb" becomes "a\rb", and a "\r\n" pair comes out as two returns.
Vireo::unistring LinesAsReturns(Vireo::unistring text)
{
    for (char16_t& c : text.str()) {
        if (c == u'\n')
            c = u'\r';
    }
    return text;
}

// Folds a missing dialog, window or content view into one null, so callers have a single pointer
// to test.
NSView* ContentView(CocoaDialog* dialog)
{
    NSWindow* window = dialog ? dialog->getwindow() : nullptr;
    return window ? window->contentView() : nullptr;
}

}

void CocoaDialogReleaser::operator()(CocoaDialog* cocoaDialog) const
{
    if (cocoaDialog)
        cocoaDialog->Release();
}

bool CocoaDialogCreate(CMacDialog* dialog, CocoaDialogRef& cocoaDialog, NSView*& contentView,
    const std::string& nibName)
{
    auto* made = new CocoaDialog();
    // This is the count that CocoaDialogReleaser gives back when the reference is reset.
    made->Retain();
    // Stored before the nib is loaded, so code called during the load already finds the dialog.
    // When the load fails the caller still holds it and has to destroy it.
    cocoaDialog.reset(made);
    contentView = nullptr;
    NSWindow* window = cocoaDialog->loaddialogCmdtargetToplevelobjects(nibName, dialog);
    if (!window)
        return false;
    contentView = window->contentView();
    return true;
}

bool CocoaPaneCreate(CocoaDialog* cocoaDialog, CMacPropertyPage* page, NSView*& paneView, unsigned templateId)
{
    paneView = cocoaDialog ? cocoaDialog->loadpaneCpppane(templateId, page) : nullptr;
    return paneView != nullptr;
}

int CocoaDialogDoModal(CocoaDialog* cocoaDialog)
{
    if (!cocoaDialog)
        return 0;
    // Handlers run inside the modal loop may destroy the dialog, and its result is still read
    // after the loop.
    NSRef<CocoaDialog> keepAlive(cocoaDialog);
    NSWindow* window = cocoaDialog->getwindow();
    // A result of 0 means the dialog has not ended. One that was ended before being shown skips
    // the window and returns its result at once.
    if (cocoaDialog->getresult() == 0 && window) {
        NSApplication& app = NSApplication::sharedApplication();
        // Noted before the dialog's window becomes key, as afterwards the previous key window
        // could no longer be asked for. CocoaDialogDestroy gives it the focus back.
        cocoaDialog->setFocusToOnClose(app.keyWindow());
        window->makeKeyAndOrderFront(nullptr);
        cocoaDialog->windowDidBecomeMain();
        // Showing the window can itself end the dialog, through windowDidBecomeMain; entering the
        // loop then would wait for an end that has already come.
        if (cocoaDialog->getresult() == 0)
            app.runModalForWindow(window);
    }
    return cocoaDialog->getresult();
}

void CocoaDialogCascadeWindows(CocoaDialog* cocoaDialog)
{
    NSWindow* window = cocoaDialog ? cocoaDialog->getwindow() : nullptr;
    if (!window)
        return;
    std::string name = NSWindowFrameAutosaveName(*window);
    for (NSWindow* other : NSWindow::allWindows()) {
        // A match is another visible window with the same autosave name and exactly the same
        // frame, which would be completely covered by this one.
        if (other == window || !other->isVisible() || NSWindowFrameAutosaveName(*other) != name
            || !(other->frame() == window->frame()))
            continue;
        // AppKit's y axis points up, so subtracting moves the window down: an origin of (100, 500)
        // becomes (123, 477). It moves one step at most, and the new place is not compared with
        // other windows.
        CGRect f = window->frame();
        f.origin.x += 23;
        f.origin.y -= 23;
        window->setFrame(f);
        return;
    }
}

void CocoaDialogShowWindow(CocoaDialog* cocoaDialog, bool allowDisable)
{
    NSWindow* window = cocoaDialog ? cocoaDialog->getwindow() : nullptr;
    if (!window)
        return;
    // Done before the window is shown, so the setting is in force when windowDidBecomeMain runs.
    if (allowDisable)
        cocoaDialog->allowDialogToBeDisabled();
    // Only a hidden window is shifted; one already on screen stays where the user put it and is
    // just brought to the front.
    if (!window->isVisible())
        CocoaDialogCascadeWindows(cocoaDialog);
    window->makeKeyAndOrderFront(nullptr);
    cocoaDialog->windowDidBecomeMain();
}

void CocoaDialogSetResult(CocoaDialog* cocoaDialog, int code)
{
    if (cocoaDialog)
        cocoaDialog->setresult(code);
}

int CocoaDialogGetResult(CocoaDialog* cocoaDialog)
{
    return cocoaDialog ? cocoaDialog->getresult() : 0;
}

void CocoaDialogDestroy(CocoaDialogRef& cocoaDialog)
{
    // Held here until the window has closed, even if the caller goes.
    NSRef<CocoaDialog> dialog(cocoaDialog.get());
    // Cleared before the window closes, so anything called during the close finds the caller's
    // reference already empty.
    cocoaDialog.reset();
    if (!dialog)
        return;
    if (NSWindow* window = dialog->getwindow()) {
        // The frame is saved under the nib's name while the window is still open, so that a later
        // window can be given the same place.
        NSWindowSaveFrameUsingName(*window, dialog->nibName());
        // If the destroy was reached from a close already under way, closing again would re-enter
        // it.
        if (!dialog->isDialogClosing())
            window->close();
    }
    // A counted reference of its own keeps the window alive once the dialog has forgotten it. A
    // window hidden in the meantime is not brought back.
    if (NSRef<NSWindow> focus = NSRef<NSWindow>(dialog->focusToOnClose())) {
        dialog->setFocusToOnClose(nullptr);
        if (focus->isVisible())
            focus->makeKeyAndOrderFront(nullptr);
    }
}

void CocoaDialogSetTitle(CocoaDialog* cocoaDialog, const Vireo::unistring& title)
{
    if (NSWindow* window = cocoaDialog ? cocoaDialog->getwindow() : nullptr)
        window->setTitle(UTF8(title));
}

Vireo::unistring CocoaDialogCopyTitle(CocoaDialog* cocoaDialog)
{
    NSWindow* window = cocoaDialog ? cocoaDialog->getwindow() : nullptr;
    return window ? Vireo::unistring::FromUTF8(window->title()) : Vireo::unistring();
}

NSWindow* CocoaGetNSWindow(CocoaDialog* cocoaDialog)
{
    return cocoaDialog ? cocoaDialog->getwindow() : nullptr;
}

void CocoaDialogSetSecurityIcon(CocoaDialog* cocoaDialog, short kind)
{
    NSWindow* window = cocoaDialog ? cocoaDialog->getwindow() : nullptr;
    if (!window)
        return;
    // AppKit shows a title-bar icon for a window that has a represented file, so the title is used
    // as the filename before the icon is chosen.
    window->setRepresentedFilename(window->title());
    switch (kind) {
    case 1538: window->setDocumentIconImageName("ssl_lock"); break;
    case 1539: window->setDocumentIconImageName("ssl_unlock"); break;
    case 1540: window->setDocumentIconImageName("ssl_insecure"); break;
    // Any other kind removes the icon image, while the represented filename stays set.
    default: window->setDocumentIconImageName({}); break;
    }
}

void CocoaSetPaneByIdent(CocoaDialog* cocoaDialog, unsigned templateId)
{
    if (cocoaDialog)
        cocoaDialog->setpanebyident(templateId);
}

CMacPropertyPage* CocoaGetActivePane(CocoaDialog* cocoaDialog)
{
    return cocoaDialog ? cocoaDialog->getactivepane() : nullptr;
}

void CocoaHideTabControls(CocoaDialog* cocoaDialog)
{
    if (cocoaDialog)
        cocoaDialog->hidetabcontrols();
}

NSRef<NSTimer> CocoaStartTimer(CocoaDialog* cocoaDialog, unsigned long id, long ticks)
{
    if (!cocoaDialog)
        return nullptr;
    // Ticks are sixtieths of a second, so 30 ticks make a timer of 0.5 seconds.
    return cocoaDialog->scheduledtimerUserdata(double(ticks) / 60.0, id);
}

bool CocoaControlCopyRef(NSView* rootView, unsigned id, const char* className, NSRef<NSView>& control)
{
    // Going through int turns an id with its top bit set into a negative tag: 0xFFFFFFFF looks for
    // tag -1.
    NSView* found = NSViewWithTagOfClass(rootView, NSInteger(int(id)), className);
    // Assigned on failure too, so the caller's reference becomes null instead of keeping an
    // earlier control.
    control = NSRef<NSView>(found);
    return found != nullptr;
}

std::vector<NSRef<NSView>> CocoaControlCopyList(NSView* rootView)
{
    std::vector<NSRef<NSView>> list;
    if (!rootView)
        return list;
    // Takes direct subviews in their order and does not descend. Text views are not NSControls in
    // AppKit and are left out.
    for (const NSRef<NSView>& v : rootView->subviews()) {
        if (v->isKindOfClass(NSControl::Class()))
            list.push_back(v);
    }
    return list;
}

Vireo::unistring CocoaControlCopyStringValue(NSView* control)
{
    if (auto* textView = NSDynamicCast<NSTextView>(control))
        return LinesAsReturns(Vireo::unistring(textView->text()));
    auto* c = NSDynamicCast<NSControl>(control);
    if (!c)
        return {};
    return LinesAsReturns(Vireo::unistring::FromUTF8(c->stringValue()));
}

void CocoaControlSetStringValue(NSView* control, const Vireo::unistring& text)
{
    if (auto* textView = NSDynamicCast<NSTextView>(control)) {
        textView->setString(UTF8(text));
        // The text is already in place, so a handler of this event reads the new value. Outside an
        // MFWindow with a controller there is no command target to tell, and no event is sent.
        auto* window = NSDynamicCast<MFWindow>(textView->window());
        CocoaDialog* dialog = window ? window->controller() : nullptr;
        if (dialog)
            CocoaControlEvent(dialog->commandTarget(textView), unsigned(textView->tag()), 273, 768, nullptr);
        return;
    }
    if (auto* field = NSDynamicCast<NSTextField>(control)) {
        // A field with an MFFormatter gets its text through the formatter, and the return keeps
        // the plain setter below from writing it a second time.
        if (auto* formatter = NSDynamicCast<MFFormatter>(field->formatter())) {
            formatter->setText(text.str());
            return;
        }
    }
    if (auto* c = NSDynamicCast<NSControl>(control))
        c->setStringValue(UTF8(text));
}

bool CocoaControlIsEnabled(NSView* control)
{
    // A text view has no enabled state of its own; being selectable stands for it, matching what
    // CocoaControlSetEnabled sets.
    if (auto* textView = NSDynamicCast<NSTextView>(control))
        return textView->isSelectable();
    auto* c = NSDynamicCast<NSControl>(control);
    // A view that is no control cannot be disabled here, so it counts as enabled.
    return c ? c->isEnabled() : true;
}

void CocoaControlSetEnabled(NSView* control, bool enabled)
{
    if (auto* textView = NSDynamicCast<NSTextView>(control)) {
        textView->setSelectable(enabled);
        textView->setEditable(enabled);
        NSWindow* window = textView->window();
        // A disabled text view must not keep the keyboard focus.
        if (!enabled && window && window->firstResponder() == textView)
            window->makeFirstResponder(nullptr);
        return;
    }
    auto* c = NSDynamicCast<NSControl>(control);
    if (!c)
        return;
    auto* field = NSDynamicCast<NSTextField>(c);
    // An edit in progress is ended and the focus given up before the field is disabled, so that no
    // open edit remains in a field that takes no input.
    if (field && !enabled && field->isEditing()) {
        // The pending edit ends without validation.
        if (auto* formatter = NSDynamicCast<MFFormatter>(field->formatter()))
            formatter->setValidated(true);
        field->abortEditing();
        if (NSWindow* window = field->window(); window && window->firstResponder() == field)
            window->makeFirstResponder(nullptr);
    }
    c->setEnabled(enabled);
}

int CocoaButtonState(NSView* button)
{
    auto* b = NSDynamicCast<NSButton>(button);
    return b ? int(b->state()) : 0;
}

void CocoaButtonSetState(NSView* button, int state)
{
    if (auto* b = NSDynamicCast<NSButton>(button))
        b->setState(state);
}

void CocoaViewSetHidden(NSView* rootView, NSView* control, bool hidden)
{
    if (!control)
        return;
    // Climbs to the outermost view that belongs to the control alone. A text view inside a scroll
    // view thus hides together with its scroller, while the climb stops below rootView or an
    // NSBox, which may hold other controls.
    NSView* view = control;
    while (view->superview() && view->superview() != rootView && !NSIsKindOfClassNamed(view->superview(), "NSBox"))
        view = view->superview();
    view->setHidden(hidden);
    // A pop-up's label carries the negated tag, so tag 57 pairs with -57. Tag 1 is left out
    // because -1 is the default tag of AppKit views and would match unrelated ones.
    if (control->isKindOfClass(NSPopUpButton::Class()) && control->tag() > 1) {
        if (NSView* label = rootView ? rootView->viewWithTag(-control->tag()) : nullptr)
            label->setHidden(hidden);
    }
}

bool CocoaRadioControlRange(NSView* radio, CMacCmdTarget* target, int& first, int& last)
{
    auto* r = NSDynamicCast<MFRadioButton>(radio);
    // For any other kind of view the answer is false, and first and last are left unchanged.
    return r && r->radiobuttonrangeBeginrangeEndrange(target, &first, &last);
}

int CocoaGetFirstResponder(CocoaDialog* cocoaDialog)
{
    NSWindow* window = cocoaDialog ? cocoaDialog->getwindow() : nullptr;
    if (!window)
        return 0;
    NSResponder* responder = window->firstResponder();
    // A control answers with its own tag, even 0 or a negative one.
    if (auto* control = NSDynamicCast<NSControl>(responder))
        return int(control->tag());
    // Otherwise the chain is climbed, starting at the responder itself, to the first view with a
    // positive tag: an untagged view inside one tagged 12 gives 12.
    for (NSResponder* r = responder; r; r = r->nextResponder()) {
        if (auto* view = NSDynamicCast<NSView>(r); view && view->tag() > 0)
            return int(view->tag());
    }
    return 0;
}

void CocoaMakeFirstResponder(CocoaDialog* cocoaDialog, unsigned id)
{
    NSView* content = ContentView(cocoaDialog);
    NSView* view = content ? content->viewWithTag(NSInteger(int(id))) : nullptr;
    if (!view || !view->acceptsFirstResponder())
        return;
    // Fields, text views and MFTableViews are asked directly and may refuse, in which case the
    // window's focus stays where it was.
    if (auto* field = NSDynamicCast<NSTextField>(view)) {
        if (!field->becomeFirstResponder())
            return;
    }
    if (auto* textView = NSDynamicCast<NSTextView>(view)) {
        if (!textView->becomeFirstResponder())
            return;
    }
    if (auto* table = NSDynamicCast<MFTableView>(view)) {
        if (!table->becomeFirstResponder())
            return;
    }
    // The window needs no test, because a view was found and that took a window with a content
    // view.
    cocoaDialog->getwindow()->makeFirstResponder(view);
}

int CocoaGetControlIDWithKeyEquivalent(CocoaDialog* cocoaDialog, char16_t character)
{
    NSView* content = ContentView(cocoaDialog);
    if (!content)
        return 0;
    // Key equivalents are kept as UTF-8 strings, so the character is converted once and compared
    // exactly, including its case.
    std::string key = Vireo::unistring(std::u16string(1, character)).ToUTF8();
    for (const NSRef<NSView>& v : content->subviews()) {
        if (auto* button = NSDynamicCast<NSButton>(v.get()); button && button->keyEquivalent() == key)
            return int(button->tag());
    }
    return 0;
}

void CocoaSetKeyEquivalent(NSView* button, char16_t character)
{
    auto* b = NSDynamicCast<NSButton>(button);
    if (!b)
        return;
    // Zero clears the equivalent; converted like the rest, it would become a string holding one
    // NUL character.
    b->setKeyEquivalent(character == 0 ? std::string() : Vireo::unistring(std::u16string(1, character)).ToUTF8());
}

void CocoaSetDefaultButton(CocoaDialog* cocoaDialog, NSView* button)
{
    auto* b = NSDynamicCast<NSButton>(button);
    NSView* content = ContentView(cocoaDialog);
    if (!b || !content)
        return;
    // The window's default button is the one that answers Return.
    for (const NSRef<NSView>& v : content->subviews()) {
        if (auto* other = NSDynamicCast<NSButton>(v.get()); other && other != b && other->keyEquivalent() == "\r")
            other->setKeyEquivalent({});
    }
    b->setKeyEquivalent("\r");
}

void CocoaViewInvalidate(NSView* view)
{
    // A presenter draws only what needs it: the control's new content shows at once.
    if (view)
        view->setNeedsDisplay(true);
}

void CocoaPerformClick(NSView* control)
{
    if (auto* c = NSDynamicCast<NSControl>(control))
        c->performClick(c);
}

bool CocoaGetCtlBounds(NSView* control, CGRect& bounds)
{
    NSWindow* window = control ? control->window() : nullptr;
    if (!window)
        return false;
    CGRect frame = control->frame();
    CGPoint origin = frame.origin;
    // Each frame is relative to its superview, so adding the origins up the chain gives a position
    // in the window; the window's own origin then makes it a screen position.
    for (NSView* v = control->superview(); v; v = v->superview()) {
        origin.x += v->frame().origin.x;
        origin.y += v->frame().origin.y;
    }
    origin.x += window->frame().origin.x;
    origin.y += window->frame().origin.y;
    NSScreen* screen = NSScreen::mainScreen();
    CGRect s = screen ? screen->frame() : CGRect {};
    // Flips from AppKit's bottom-left origin to one at the top left of the main screen. On a
    // screen 900 high at y 0, a control 20 high whose bottom is at 700 gets y = 900 - (700 + 20) =
    // 180.
    bounds = CGRectMake(origin.x, s.origin.y + s.size.height - (origin.y + frame.size.height), frame.size.width,
        frame.size.height);
    return true;
}

int CocoaStandardAlert(int style, const Vireo::unistring& title, const Vireo::unistring& message,
    const Vireo::unistring* informative, const Vireo::unistring* const* buttonTitles,
    const Vireo::unistring* const* keyEquivalents, int count)
{
    // The alert's buttons are the present titles in order; its answer (a
    // scripted one names the position: NSAlertFirstButtonReturn for the
    // first present button) becomes that button's 1-based tag.
    std::vector<int> tags;
    auto alert = NSMake<NSAlert>();
    for (int i = 0; i < count; ++i) {
        if (!buttonTitles || !buttonTitles[i])
            continue;
        // A tag keeps the title's place in the caller's array. With titles at 0 and 2 the tags are
        // 1 and 3, so an answer with the second button shown returns 3.
        tags.push_back(i + 1);
        alert->addButtonWithTitle(UTF8(*buttonTitles[i]),
            keyEquivalents && keyEquivalents[i] ? UTF8(*keyEquivalents[i]) : std::string());
    }
    // With no titles no alert is shown, and 0 cannot be mistaken for a button, as tags start at 1.
    if (tags.empty())
        return 0;
    alert->setAlertStyle(style == 2 ? NSAlertStyleCritical : NSAlertStyleWarning);
    alert->setMessageText(UTF8(title));
    std::string text = UTF8(message);
    // The extra text follows after a blank line, or stands alone when the message is empty.
    if (informative && !informative->empty())
        text += (text.empty() ? "" : "\n\n") + UTF8(*informative);
    alert->setInformativeText(std::move(text));
    long index = long(alert->runModal() - NSAlertFirstButtonReturn);
    // An answer that matches no button counts as the first one, which exists because tags is not
    // empty here.
    if (index < 0 || index >= long(tags.size()))
        index = 0;
    return tags[size_t(index)];
}

int CocoaGetMenuCount(NSView* control)
{
    if (auto* p = NSDynamicCast<NSPopUpButton>(control))
        return int(p->numberOfItems());
    if (auto* c = NSDynamicCast<NSComboBox>(control))
        return int(c->numberOfItems());
    return 0;
}

int CocoaGetMenuSelection(NSView* control)
{
    if (auto* p = NSDynamicCast<NSPopUpButton>(control))
        return int(p->indexOfSelectedItem());
    if (auto* c = NSDynamicCast<NSComboBox>(control))
        return int(c->indexOfSelectedItem());
    // The same value AppKit gives when no item is selected, so callers treat both cases alike.
    return -1;
}

void CocoaSetMenuSelection(NSView* control, int index)
{
    if (auto* p = NSDynamicCast<NSPopUpButton>(control))
        p->selectItemAtIndex(index);
    else if (auto* c = NSDynamicCast<NSComboBox>(control))
        c->selectItemAtIndex(index);
}

int CocoaAddMenuItem(NSView* control, const Vireo::unistring& title)
{
    if (auto* p = NSDynamicCast<NSPopUpButton>(control)) {
        p->addItemWithTitle(UTF8(title));
        // The count after the addition is returned, not an index, which leaves 0 to mean that the
        // view takes no items.
        return int(p->numberOfItems());
    }
    if (auto* c = NSDynamicCast<NSComboBox>(control)) {
        c->addItemWithObjectValue(UTF8(title));
        return int(c->numberOfItems());
    }
    return 0;
}

bool CocoaSetItemText(NSView* control, int index, const Vireo::unistring& title)
{
    if (auto* p = NSDynamicCast<NSPopUpButton>(control))
        return p->setItemTitle(index, UTF8(title));
    if (auto* c = NSDynamicCast<NSComboBox>(control))
        c->replaceItemAtIndex(index, UTF8(title));
    return false;
}

bool CocoaEnableMenuItem(NSView* control, int index, bool enabled)
{
    auto* p = NSDynamicCast<NSPopUpButton>(control);
    return p && p->setItemEnabled(index, enabled);
}

void CocoaResetMenuContents(NSView* control)
{
    if (auto* p = NSDynamicCast<NSPopUpButton>(control)) {
        // Runs from the last item to the first, so a removal never shifts the index of an item
        // still to be removed.
        for (NSInteger i = p->numberOfItems() - 1; i >= 0; --i)
            p->removeItemAtIndex(i);
    } else if (auto* c = NSDynamicCast<NSComboBox>(control)) {
        c->removeAllItems();
    }
}

int CocoaFindMenu(NSView* control, int start, const Vireo::unistring& text)
{
    int count = CocoaGetMenuCount(control);
    // A negative start searches from the beginning and one past the end finds nothing. The count
    // is 0 for views without items, so the loop body meets only pop-ups and combo boxes.
    for (int i = start < 0 ? 0 : start; i < count; ++i) {
        std::string title;
        if (auto* p = NSDynamicCast<NSPopUpButton>(control))
            title = p->itemAtIndex(i)->title;
        else if (auto* c = NSDynamicCast<NSComboBox>(control))
            title = *c->itemAtIndex(i);
        // The whole title must match, ignoring case; a matching beginning is not enough.
        if (Vireo::StringCaseCompare(Vireo::unistring::FromUTF8(title), text) == 0)
            return i;
    }
    return -1;
}

bool CocoaAddEditCtlFormatter(CMacCmdTarget* target, CMacEdit* editControl, NSView* control)
{
    // An MFTextView is connected to the dialog directly and needs no formatter.
    if (auto* textView = NSDynamicCast<MFTextView>(control)) {
        textView->setupdialogEditctl(target, editControl);
        return true;
    }
    auto* field = NSDynamicCast<NSTextField>(control);
    if (!field)
        return false;
    auto formatter = NSMake<MFFormatter>(field, target, editControl);
    // The formatter also acts as the field's delegate, passed as a bare pointer; the counted
    // reference goes to setFormatter on the next line. CocoaEditCtlDropFormatter has to undo both.
    field->setDelegate(formatter.get());
    field->setFormatter(formatter);
    return true;
}

void CocoaEditCtlDropFormatter(NSView* control)
{
    if (auto* textView = NSDynamicCast<MFTextView>(control)) {
        textView->detachdialog();
        return;
    }
    auto* field = NSDynamicCast<NSTextField>(control);
    if (!field)
        return;
    // The formatter is told to forget first, because a reference held elsewhere could keep it
    // alive beyond the edit control it was made for.
    if (auto* formatter = NSDynamicCast<MFFormatter>(field->formatter()))
        formatter->forget();
    // The delegate goes before the formatter, since dropping the formatter may destroy the object
    // that the delegate pointer names.
    field->setDelegate(nullptr);
    field->setFormatter(nullptr);
}

void CocoaEditCtlSetLimitText(NSView* control, long limit)
{
    if (auto* textView = NSDynamicCast<MFTextView>(control)) {
        textView->setlimittext(int(limit));
        return;
    }
    auto* field = NSDynamicCast<NSTextField>(control);
    // The limit lives in the formatter, so a field needs CocoaAddEditCtlFormatter first; without
    // it the call has no effect.
    if (auto* formatter = field ? NSDynamicCast<MFFormatter>(field->formatter()) : nullptr)
        formatter->setlimittext(int(limit));
}

void CocoaEditCtlGetSelection(NSView* control, int& start, int& length)
{
    // Zeroed first, so a view without text reports an empty selection at the start.
    start = length = 0;
    if (auto* textView = NSDynamicCast<NSTextView>(control)) {
        start = int(textView->selectedRange().location);
        length = int(textView->selectedRange().length);
        return;
    }
    auto* field = NSDynamicCast<NSTextField>(control);
    if (!field)
        return;
    NSRange r = field->selectedRange();
    // When there is an MFFormatter its selection takes precedence over the field's own.
    if (auto* formatter = NSDynamicCast<MFFormatter>(field->formatter()))
        r = formatter->gettextselection();
    start = int(r.location);
    length = int(r.length);
}

void CocoaEditCtlSetSelection(NSView* control, int start, int length)
{
    // Negative values are refused because the casts to the unsigned NSUInteger would turn -1 into
    // an enormous position. A text view given one falls through and fails the field test below.
    if (auto* textView = NSDynamicCast<NSTextView>(control); textView && start >= 0 && length >= 0) {
        textView->setSelectedRange({ NSUInteger(start), NSUInteger(length) });
        return;
    }
    auto* field = NSDynamicCast<NSTextField>(control);
    if (!field || start < 0 || length < 0)
        return;
    NSRange r { NSUInteger(start), NSUInteger(length) };
    if (auto* formatter = NSDynamicCast<MFFormatter>(field->formatter()))
        formatter->settextselection(r);
    else
        field->setSelectedRange(r);
}

void CocoaEditCtlInsertText(NSView* control, const Vireo::unistring& text)
{
    if (auto* textView = NSDynamicCast<NSTextView>(control)) {
        textView->insertText(text.str());
        return;
    }
    if (auto* field = NSDynamicCast<NSTextField>(control))
        field->insertText(text.str());
}

NSRef<NSImage> CocoaCopyNSImage(const std::string& name)
{
    return NSImage::imageNamed(name);
}

void CocoaSetColorWellColor(NSView* well, float red, float green, float blue, float alpha)
{
    if (auto* w = NSDynamicCast<NSColorWell>(well))
        w->setColor(NSColor::colorWithDeviceRed(red, green, blue, alpha));
}

CGRect CocoaScreenWithMenuBarFrame()
{
    return GetBoundsForScreenWithMenuBar();
}

void CocoaInitializeGraphicControl(NSView* view, CMacCmdTarget* target, CMacControlBase* control, bool isStatic)
{
    if (auto* mf = NSDynamicCast<MFView>(view))
        mf->setCmdTargetSetGraphicCntlIsStaticView(target, control, isStatic);
}

void CocoaReleaseGraphicControl(NSView* view, CMacControlBase* control)
{
    auto* mf = NSDynamicCast<MFView>(view);
    // Cleared only while the view still belongs to this control, so a late release by an old
    // control does not detach its successor.
    if (mf && mf->graphicControl() == control)
        mf->forgetGraphicControl();
}

void CocoaAttachMenu(CMacMenuBase* menu, NSView* control)
{
    NSMenu* native = menu ? menu->GetNativeMenu() : nullptr;
    if (!native)
        return;
    if (auto* popUp = NSDynamicCast<NSPopUpButton>(control)) {
        std::vector<NSPopUpButton::Item> items;
        for (NSInteger i = 0; i < native->numberOfItems(); ++i) {
            NSMenuItem* source = native->itemAtIndex(i);
            NSPopUpButton::Item item;
            item.separator = source->isSeparatorItem();
            // A separator is passed on as disabled and without a title, so it cannot be chosen
            // like an ordinary item.
            item.enabled = !item.separator && source->isEnabled();
            if (!item.separator) {
                item.title = source->title();
                item.keyEquivalent = source->keyEquivalent();
            }
            items.push_back(std::move(item));
        }
        popUp->setItems(std::move(items));
        return;
    }
    if (auto* combo = NSDynamicCast<NSComboBox>(control)) {
        // Titles are appended to those already in the list, so attaching a menu twice repeats them
        // unless CocoaResetMenuContents is called in between.
        for (NSInteger i = 0; i < native->numberOfItems(); ++i)
            combo->addItemWithObjectValue(native->itemAtIndex(i)->title());
    }
}

NSRef<NSObject> CocoaAddLinkCtlButtonHandler(CMacLinkControl* linkControl, NSView* control)
{
    auto* c = NSDynamicCast<NSControl>(control);
    if (!c)
        return nullptr;
    auto handler = NSMake<ButtonClickHandler>(linkControl);
    // AppKit controls do not retain their target, so the caller must hold the returned handler for
    // as long as the control can be clicked.
    c->setTarget(handler.get());
    // Must match the name under which ButtonClickHandler registers its method.
    c->setAction("buttonClick:");
    return handler;
}

void CocoaSetLinkText(NSView* control, const char16_t* characters, size_t length)
{
    auto* button = NSDynamicCast<NSButton>(control);
    if (!button || !characters)
        return;
    // The length is explicit, so the characters need no terminating zero.
    button->setTitle(Vireo::unistring(characters, length).ToUTF8());
    button->setLinkStyle(true);
}

void CocoaAddColorButtonHandler(CMacColorButton*, NSView* control)
{
    auto* c = NSDynamicCast<NSControl>(control);
    // The action is sent to the target already set, so that target has to be in place before this
    // call; one that does not know the selector leaves the control's action unchanged.
    if (c && c->target() && c->target()->respondsToSelector("colorButtonEvent:"))
        c->setAction("colorButtonEvent:");
}

void CocoaSetImage(NSView* control, const std::string& name)
{
    if (auto* button = NSDynamicCast<NSButton>(control))
        button->setImageName(name);
}
