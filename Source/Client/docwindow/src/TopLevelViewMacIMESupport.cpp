/*
 * Turns Cocoa key events and input-method callbacks into events for the view system, sent relative
 * to the root view. keyDown holds the current event while the host interprets it, and callbacks
 * arriving meanwhile, such as insertTextReplacementRange or doCommandBySelector, read that held
 * event to attach the key to what they send. The text queries answer from the view with keyboard
 * capture, or from the root view when none has it. Cocoa gives ranges as location and length,
 * while the event system takes inclusive first and last positions, so an empty range ends one
 * before its start.
 */
#include "docwindow/TopLevelViewMacIMESupport.h"

#include "docwindow/TNInputAttributedString.h"
#include "docwindow/TNTopLevelView.h"
#include "docwindow/TNTopLevelViewHost.h"

#include "AppKit/NSClock.h"
#include "AppKit/NSString.h"
#include "Lattice/EventSystem.h"
#include "Lattice/ViewSystemSupportMac.h"
#include "framework/CMacCocoaKeyDownEvent.h"
#include "framework/ScreenConversions.h"

#include <memory>

NS_DEFINE_CLASS(TopLevelViewMacIMESupport, NSObject, nullptr)

namespace {

// Option is bit 19 (0x80000) and Command is bit 20 (0x100000) in AppKit's modifier flags. Testing
// with & succeeds when either one is held.
constexpr NSUInteger kCommandOrOptionFlags = 0x180000;
constexpr int32_t kTextInputKind = 76;

// Text may arrive plain or attributed, so both classes are tried. An object of neither class
// yields the literal "<error>", which the callers pass on as the text.
std::string TrueString(NSObject* string)
{
    if (auto* attributed = NSDynamicCast<TNInputAttributedString>(string))
        return attributed->string();
    if (auto* plain = NSDynamicCast<NSString>(string))
        return plain->UTF8String();
    return "<error>";
}

// Length in UTF-16 units, as input-method ranges count.
int32_t UTF16Length(const std::string& utf8)
{
    int32_t n = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        // Continuation bytes (binary 10xxxxxx) add nothing, so a character is counted once, at its
        // lead byte.
        if ((c & 0xC0) == 0x80)
            continue;
        // A lead byte from 0xF0 up starts a four-byte sequence, a code point above U+FFFF, which
        // takes a surrogate pair in UTF-16. An "a", a two-byte letter and a four-byte emoji give 1
        // + 1 + 2 = 4.
        n += c >= 0xF0 ? 2 : 1;
    }
    return n;
}

// A key-down object for the view system, owned by it from then on.
void* NewKeyDownEvent(NSEvent* event)
{
    // Text that arrives outside a key press simply carries no key object.
    if (!event || event->type() != NSEventTypeKeyDown)
        return nullptr;
    auto key = std::make_unique<CMacCocoaKeyDownEvent>(event);
    // The pointer becomes a CMacKeyDownEvent before it turns into void*, because the destroy
    // function sent with it belongs to that class and has only the bare address to go by.
    return static_cast<CMacKeyDownEvent*>(key.release());
}

// Timestamp for events that do not take theirs from an NSEvent.
double TimeSinceStartup()
{
    return NSClock::Current().now();
}

}

TopLevelViewMacIMESupport::TopLevelViewMacIMESupport(TNTopLevelView* view, IView* root, EventSystem* eventSystem)
    : ourNSView(view), pIView(root), pEventSystem(eventSystem)
{
}

// Null when no view has capture and there is no root view, so callers must check the result.
IView* TopLevelViewMacIMESupport::getKeyboardView() const
{
    if (IView* capture = IView::GetKeyboardCapture())
        return capture;
    return rootView();
}

void TopLevelViewMacIMESupport::keyDown(NSEvent& event)
{
    // Handling a key can run commands that drop the last outside reference to this object, and
    // members are still written afterwards.
    NSRef<NSObject> keepSelf(this);
    pTempKeyDownEvent = NSRef<NSEvent>(&event);
    const std::string& characters = event.characters();
    if (characters == "\x7f" && (event.modifierFlags() & kCommandOrOptionFlags)) {
        // Command- and Option-Delete go to the tree past the input method.
        doCommandBySelector(SEL());
    } else {
        // Only a keyDown that finds queueing off may switch it on and drain the queue. If it was
        // on already, the flag stays false and the queue is left to whoever started it.
        isDeferInsertText = !pEventSystem->IsKeyboardEventQueueing();
        if (ourNSView)
            TNTopLevelViewHost::Get().InterpretKeyEvent(*this, event);
        if (isDeferInsertText) {
            // Queueing that insertTextReplacementRange switched on ends here, once the host has
            // finished interpreting the key, and the held events are then processed.
            pEventSystem->SetKeyboardEventQueueing(false);
            pEventSystem->ProcessKeyboardEventQueue();
        }
        isDeferInsertText = false;
    }
    pTempKeyDownEvent.reset();
}

// Sends the key press itself rather than inserted text. The characters are read without modifiers
// because the modifiers travel separately.
void TopLevelViewMacIMESupport::keyDownProxy(NSEvent& event)
{
    IView* root = rootView();
    if (!root)
        return;
    uint32_t modifiers = ViewSystemSupportMac::GetModifiersFromOSModifierFlags(event.modifierFlags());
    const std::string& text = event.charactersIgnoringModifiers();
    pEventSystem->SystemEventRelativeToView_KeyDown(root, modifiers, NewKeyDownEvent(&event),
        &CMacKeyDownEvent::DestroyInstanceFromVoidPointer, text, text, event.keyCode(), event.timestamp());
}

void TopLevelViewMacIMESupport::keyUp(NSEvent& event)
{
    IView* root = rootView();
    if (!root)
        return;
    uint32_t modifiers = ViewSystemSupportMac::GetModifiersFromOSModifierFlags(event.modifierFlags());
    const std::string& text = event.charactersIgnoringModifiers();
    pEventSystem->SystemEventRelativeToView_KeyUp(root, modifiers, text, text, event.keyCode(), event.timestamp());
}

void TopLevelViewMacIMESupport::flagsChanged(NSEvent& event)
{
    IView* root = rootView();
    if (!root)
        return;
    uint32_t modifiers = ViewSystemSupportMac::GetModifiersFromOSModifierFlags(event.modifierFlags());
    pEventSystem->SystemEventRelativeToView_KeyModifiersChanged(root, modifiers, event.timestamp());
}

// The selector is ignored: the view tree receives the original key and decides what it means.
// Outside keyDown no event is held and nothing is sent.
void TopLevelViewMacIMESupport::doCommandBySelector(SEL selector)
{
    (void)selector;
    if (pTempKeyDownEvent)
        keyDownProxy(*pTempKeyDownEvent);
}

void TopLevelViewMacIMESupport::insertTextReplacementRange(NSObject* string, NSRange replacement)
{
    IView* root = rootView();
    if (!root)
        return;
    // Switched on before the insertion is sent, so that it waits for keyDown to drain the queue
    // instead of running while the key is still being interpreted.
    if (isDeferInsertText)
        pEventSystem->SetKeyboardEventQueueing(true);
    NSEvent* current = pTempKeyDownEvent.get();
    bool fromKeyDown = current && current->type() == NSEventTypeKeyDown;
    bool hasReplacement = replacement.location != kNotFound;
    // A replacement at location 5 with length 3 becomes 5 and 7. Without one the pair is 0 and -1,
    // and hasReplacement tells the receiver to disregard it.
    int32_t first = hasReplacement ? static_cast<int32_t>(replacement.location) : 0;
    int32_t last = hasReplacement ? static_cast<int32_t>(replacement.location + replacement.length) - 1 : -1;
    pEventSystem->SystemEventRelativeToView_TextInsertion(root, current ? current->timestamp() : TimeSinceStartup(),
        TrueString(string), kTextInputKind, fromKeyDown, NewKeyDownEvent(current),
        &CMacKeyDownEvent::DestroyInstanceFromVoidPointer, hasReplacement, first, last);
}

void TopLevelViewMacIMESupport::setMarkedTextSelectedRangeReplacementRange(NSObject* string, NSRange selected,
    NSRange replacement)
{
    IView* root = rootView();
    if (!root)
        return;
    // Text inserted earlier in the same key press may still be queued. It is processed first, so
    // that the range queries below see the text as it then stands.
    if (isDeferInsertText) {
        pEventSystem->SetKeyboardEventQueueing(false);
        pEventSystem->ProcessKeyboardEventQueue();
    }
    // The new text replaces the given range, failing that the current marked text, and failing
    // that the selection.
    NSRange range = replacement;
    if (range.location == kNotFound)
        range = markedRange();
    if (range.location == kNotFound)
        range = selectedRange();

    std::string text = TrueString(string);
    int32_t length = UTF16Length(text);
    std::vector<IEvent::IMEUnderline> underlines;
    if (auto* attributed = NSDynamicCast<TNInputAttributedString>(string)) {
        for (const auto& run : attributed->underlineRuns()) {
            if (!run.underlineStyle || run.length == 0)
                continue;
            // The flag is true for any style other than 1, which is AppKit's single underline.
            underlines.push_back({ static_cast<int32_t>(run.location),
                static_cast<int32_t>(run.location + run.length) - 1, *run.underlineStyle != 1 });
        }
    } else if (length > 0) {
        // A plain string has no runs of its own, so one underline covers the whole text. Empty
        // text gets none, as its last position would be -1.
        underlines.push_back({ 0, length - 1, true });
    }

    int32_t location = static_cast<int32_t>(range.location);
    // The first pair is the text being replaced and the second the marked text that takes its
    // place: range {4, 2} and three new units give {4, 5} and {4, 6}. The selection counts from
    // the start of the marked text, so location is not added to it.
    pEventSystem->SystemEventRelativeToView_SetMarkedText(root, TimeSinceStartup(), text,
        { location, location + static_cast<int32_t>(range.length) - 1 }, { location, location + length - 1 }, true,
        { static_cast<int32_t>(selected.location), static_cast<int32_t>(selected.location + selected.length) - 1 },
        std::move(underlines), NewKeyDownEvent(pTempKeyDownEvent.get()), &CMacKeyDownEvent::DestroyInstanceFromVoidPointer);
}

void TopLevelViewMacIMESupport::unmarkText()
{
    if (IView* root = rootView())
        pEventSystem->SystemEventRelativeToView_UnmarkText(root, TimeSinceStartup());
}

bool TopLevelViewMacIMESupport::hasMarkedText() const
{
    IView* view = getKeyboardView();
    return view && view->HasMarkedText();
}

NSRange TopLevelViewMacIMESupport::markedRange() const
{
    IView* view = getKeyboardView();
    if (!view || !view->HasMarkedText())
        return kNoRange;
    int32_t first = 0, last = -1;
    view->GetMarkedTextRange(first, last);
    // The last position is inclusive, hence the + 1: 4 to 6 gives location 4, length 3.
    return { static_cast<NSUInteger>(first), static_cast<NSUInteger>(last - first + 1) };
}

NSRange TopLevelViewMacIMESupport::selectedRange() const
{
    IView* view = getKeyboardView();
    if (!view)
        return kNoRange;
    int32_t first = 0, end = 0;
    view->GetSelectedTextRange(first, end);
    // Here the end is exclusive, unlike the marked range, so a caret at 5 gives location 5, length
    // 0.
    return { static_cast<NSUInteger>(first), static_cast<NSUInteger>(end - first) };
}

NSRef<TNInputAttributedString> TopLevelViewMacIMESupport::attributedSubstringForProposedRangeActualRange(NSRange range,
    NSRange* actual) const
{
    IView* view = getKeyboardView();
    std::string text;
    int32_t n = 0;
    if (view) {
        int32_t first = static_cast<int32_t>(range.location);
        n = view->GetTextContentInRange(text, first, first + static_cast<int32_t>(range.length) - 1);
    }
    // The actual range keeps the requested start and takes the length the view reported, or 0
    // without a view.
    if (actual)
        *actual = { range.location, static_cast<NSUInteger>(n) };
    return NSRef<TNInputAttributedString>(new TNInputAttributedString(text, {}));
}

CGRect TopLevelViewMacIMESupport::firstRectForCharacterRange(NSRange range) const
{
    IView* view = getKeyboardView();
    // A view can keep capture after its branch has left the tree, where it has no meaningful
    // screen position, so it is looked up by ID first.
    if (!view || !IView::ViewByIDIfExistsAndIsNotInOrphanedHierarchy(view->GetViewID()))
        return {};
    int32_t first = static_cast<int32_t>(range.location);
    Vireo::CoordRect local = view->GetRectForFirstLineInCharacterRange(first, first + static_cast<int32_t>(range.length) - 1);
    Vireo::CoordRect screen = view->GetScreenBoundingRectFromLocal(local);
    float x = static_cast<float>(screen.left);
    // Cocoa's y axis points up and a rect's origin is its lower left corner, so the bottom edge is
    // flipped, not the top.
    float y = FlipScreenY(static_cast<float>(screen.top + screen.height));
    return { { x, y }, { static_cast<float>(screen.width), static_cast<float>(screen.height) } };
}

NSUInteger TopLevelViewMacIMESupport::characterIndexForPoint(CGPoint screenPoint) const
{
    IView* view = getKeyboardView();
    if (!view)
        return 0;
    Vireo::CoordPoint p { screenPoint.x, FlipScreenY(static_cast<float>(screenPoint.y)) };
    return static_cast<NSUInteger>(view->CharacterIndexAtPoint(view->GetLocalCoordinatesFromScreen(p)));
}

// The identifier changes when capture moves to another view, which lets the input method keep
// their texts apart.
NSInteger TopLevelViewMacIMESupport::conversationIdentifier() const
{
    IView* view = getKeyboardView();
    return view ? static_cast<NSInteger>(view->GetViewID()) : 0;
}

void TopLevelViewMacIMESupport::abandonIMETextInput()
{
    if (ourNSView)
        ourNSView->inputContext().discardMarkedText();
}

// Pair each call with endForceRomanInputSourcesOnly. A second call in between would save the
// restricted list over the original one.
void TopLevelViewMacIMESupport::beginForceRomanInputSourcesOnly()
{
    if (!ourNSView)
        return;
    TNTextInputContext& context = ourNSView->inputContext();
    cachedInputSourceLocales = context.allowedInputSourceLocales;
    cachedKeyboardInputSource = context.selectedKeyboardInputSource;
    didCacheInputSources = true;
    context.allowedInputSourceLocales = { TNTextInputContext::kAllRomanInputSourcesLocaleIdentifier };
}

void TopLevelViewMacIMESupport::endForceRomanInputSourcesOnly()
{
    // A flag marks the saved state because an empty locale list is itself a value that may need
    // restoring.
    if (!didCacheInputSources || !ourNSView)
        return;
    TNTextInputContext& context = ourNSView->inputContext();
    // The locale limit is lifted first, so the saved keyboard source is selected with the original
    // list back in place.
    context.allowedInputSourceLocales = cachedInputSourceLocales;
    context.selectedKeyboardInputSource = cachedKeyboardInputSource;
    cachedInputSourceLocales.clear();
    cachedKeyboardInputSource.clear();
    didCacheInputSources = false;
}
