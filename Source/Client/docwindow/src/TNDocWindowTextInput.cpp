// The window as the text-input client of the text being edited.
#include "docwindow/TNDocWindow.h"

#include "docwindow/ActiveTextInterface.h"
#include "framework/CMacKeyDownEvent.h"
#include "framework/XTextInputEvent.h"
#include "Lattice/IEvent.h"
#include "Lattice/IView.h"
#include "text/IMEStyleBuffer.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/ScriptRuntimeBase.h"

#include <algorithm>

// Null unless a hook is installed and some object is active, so callers must test the result. The
// hook is not called without an active object.
ActiveTextInterface* TNDocWindow::GetActiveTextInterface()
{
    if (!sDataEntryHooks.activeText || !GetDataEntryModel().GetActiveObject())
        return nullptr;
    return sDataEntryHooks.activeText(*this);
}

bool TNDocWindow::IsInActiveTextEntryCompatibleMode()
{
    const int16_t mode = GetUserMode();
    // Layout, browse and find mode all pass; only preview and printing are ruled out.
    return GetDataEntryModel().GetActiveObject() && mode != kPreviewMode && mode != kPrintingMode;
}

bool TNDocWindow::HasActiveText()
{
    const Vireo::ActiveObjectBase* active = GetDataEntryModel().GetActiveObject();
    return active && active->HasActiveText();
}

bool TNDocWindow::TextEditingIsAvailable()
{
    const Vireo::ActiveObjectBase* active = GetDataEntryModel().GetActiveObject();
    // Tests the kind of the active object, whereas HasActiveText asks the object itself for its
    // present state.
    return active && active->GetActiveKind() == Vireo::ActiveObjectBase::kActiveText;
}

// The last index is part of the range: 2 to 4 asks for 4 - 2 + 1 = 3 characters. The result is the
// length of the text actually delivered, and 0 for a bad range, a failure or no active text.
int32_t TNDocWindow::GetTextContentInRange(Vireo::unistring& text, int32_t first, int32_t last)
{
    text.clear();
    ActiveTextInterface* proxy = IsInActiveTextEntryCompatibleMode() ? GetActiveTextInterface() : nullptr;
    if (!proxy || last < first || first < 0)
        return 0;
    // The active object needs no test here, since a proxy is only obtained while there is one.
    const Vireo::FieldLayoutObject* field = GetDataEntryModel().GetActiveObject()->GetFieldLayoutObject();
    // A concealed field answers as if it were empty, and the test comes before its text is read.
    if (field && field->GetDisplayType() == Vireo::FieldLayoutObject::kConcealed)
        return 0;
    if (proxy->GetActiveText(text, uint32_t(first), uint32_t(last - first + 1)))
        return 0;
    return int32_t(text.size());
}

bool TNDocWindow::HasMarkedText()
{
    ActiveTextInterface* proxy = IsInActiveTextEntryCompatibleMode() ? GetActiveTextInterface() : nullptr;
    return proxy && proxy->HasMarkedText();
}

void TNDocWindow::GetMarkedTextRange(int32_t& first, int32_t& last)
{
    first = last = 0;
    ActiveTextInterface* proxy = IsInActiveTextEntryCompatibleMode() ? GetActiveTextInterface() : nullptr;
    uint32_t start = 0, length = 0;
    if (!proxy || !proxy->GetMarkedRange(start, length))
        return;
    first = int32_t(start);
    // The last index is inclusive: start 5 and length 3 give 5 to 7. Without marked text both stay
    // 0, which reads like a single marked character at 0, so HasMarkedText has to tell the two
    // apart.
    last = int32_t(start + length) - 1;
}

void TNDocWindow::GetSelectedTextRange(int32_t& first, int32_t& second)
{
    first = second = 0;
    ActiveTextInterface* proxy = IsInActiveTextEntryCompatibleMode() ? GetActiveTextInterface() : nullptr;
    uint32_t start = 0, length = 0;
    if (!proxy || !proxy->GetSelectedRange(start, length))
        return;
    first = int32_t(start);
    // Unlike the marked range, the second value lies one past the end: start 5 and length 3 give 5
    // and 8. A bare caret gives two equal values.
    second = int32_t(start + length);
}

Vireo::CoordRect TNDocWindow::GetRectForFirstLineInCharacterRange(int32_t start, int32_t last)
{
    ActiveTextInterface* proxy = IsInActiveTextEntryCompatibleMode() && HasActiveText() && !TriggerAutoPaused()
        ? GetActiveTextInterface() : nullptr;
    if (!proxy || start < 0)
        return {};
    // The range is inclusive, so 4 to 6 asks for three characters. A last index below the start is
    // held at length 0, which keeps the unsigned cast from wrapping to a huge number.
    const Vireo::CoordRect rect
        = proxy->GetFirstRectForCharacterRange(uint32_t(start), uint32_t(std::max(0, last - start + 1)));
    // Text that no view shows answers in its own coordinates.
    IView* textView = proxy->GetActiveTextView();
    return textView ? textView->ConvertRectToView(rect, textView->GetRootView()) : rect;
}

int32_t TNDocWindow::CharacterIndexAtPoint(const Vireo::CoordPoint& point)
{
    ActiveTextInterface* proxy = IsInActiveTextEntryCompatibleMode() && HasActiveText() && !TriggerAutoPaused()
        ? GetActiveTextInterface() : nullptr;
    if (!proxy)
        return 0;
    const uint32_t index = proxy->GetCharacterIndexForPoint(point);
    // A point that hits no character answers 0, the same as the first character.
    return index == ActiveTextInterface::kNoCharacter ? 0 : int32_t(index);
}

// Translates the framework's modifier bits into the Mac ones that key events carry; bits other
// than these four are dropped.
int TNDocWindow::KeyModifiersOf(uint32_t modifiers)
{
    int out = 0;
    if (modifiers & IEvent::kShiftKey)
        out |= kMacShiftKey;
    if (modifiers & IEvent::kControlKey)
        out |= kMacControlKey;
    if (modifiers & IEvent::kOptionKey)
        out |= kMacOptionKey;
    if (modifiers & IEvent::kCommandKey)
        out |= kMacCmdKey;
    return out;
}

void TNDocWindow::FixTextServiceDocument()
{
    if (ActiveTextInterface* proxy = GetActiveTextInterface())
        proxy->FinishTextInput();
}

void TNDocWindow::ImeNeedAlert(const Vireo::Error& error)
{
    // An empty error leaves a pending one untouched.
    if (error)
        SetPendingError(error);
}

bool TNDocWindow::OnTextInsertion(const ITextInputInsertEvent* event)
{
    // Text that arrives while a mouse button is down is not typed into the field.
    if (!event || IView::AnyMouseButtonDown())
        return false;
    // The real key event is passed on only when a key press sent the text and the key yields that
    // same text. When they differ, as when an accent typed earlier turns "e" into "é", the text
    // goes on in a made-up event, so that the inserted text counts and not the key's.
    if (auto* key = static_cast<const CMacKeyDownEvent*>(event->keyEvent.get()); key && event->fromKeyDown) {
        unsigned int code = 0;
        if (key->GetVirtualKeyCode(code) && key->GetInputText() == Vireo::unistring::FromUTF8(event->text))
            return HandleTextInputFromSystem(event, *key);
    }
    XTextInputEvent text(Vireo::unistring::FromUTF8(event->text), KeyModifiersOf(event->modifiers), nullptr);
    return HandleTextInputFromSystem(event, text);
}

bool TNDocWindow::HandleTextInputFromSystem(const ITextInputInsertEvent* event, const CMacKeyDownEvent& key)
{
    return HandleTextInsertion(event, key);
}

bool TNDocWindow::AttemptTextActivation()
{
    // In layout mode an empty insertion is sent to give the window the chance to start text
    // editing. The answer is false even if that worked, so a caller has to ask HasActiveText
    // again.
    if (!HasActiveText() && GetUserMode() == kLayoutMode) {
        XTextInputEvent empty(Vireo::unistring(), 0, nullptr);
        HandleTextInsertion(nullptr, empty);
        return false;
    }
    return HasActiveText();
}

bool TNDocWindow::OnSetMarkedText(const ITextInputSetMarkedTextEvent* event)
{
    if (!event)
        return false;
    // Has to come before the proxy is fetched, because it may be what makes text active. Its
    // result is not needed, as the next test asks again.
    AttemptTextActivation();
    ActiveTextInterface* proxy = IsInActiveTextEntryCompatibleMode() && HasActiveText() && !TriggerAutoPaused()
        ? GetActiveTextInterface() : nullptr;
    if (!proxy) {
        // Nothing takes the composition: the input method drops it.
        if (IView* view = GetActiveObjectView())
            view->AbandonIMETextInput();
        return false;
    }
    const Vireo::unistring marked = Vireo::unistring::FromUTF8(event->text);
    IMEStyleBuffer styles;
    // Underlines arrive with an inclusive last index and the style buffer gets an exclusive end: 0
    // to 2 becomes 0 and 3.
    for (const auto& u : event->underlines)
        styles.Add(u.first, u.last + 1, u.thick ? IMEStyleRecord::kConverted : IMEStyleRecord::kRaw);
    // Without a usable selection the caret goes to the end of the marked text with length 0. A
    // selection from 1 to 2 gives start 1 and length 2.
    const uint32_t start
        = event->hasSelection && event->selectionFirst >= 0 ? uint32_t(event->selectionFirst) : uint32_t(marked.size());
    const uint32_t length = event->hasSelection && event->selectionLast >= event->selectionFirst
        ? uint32_t(event->selectionLast - event->selectionFirst + 1) : 0;
    proxy->SetMarkedText(marked, styles, start, length, static_cast<const CMacKeyDownEvent*>(event->keyEvent.get()));
    return true;
}

bool TNDocWindow::OnUnmarkText(const ITextInputUnmarkTextEvent*)
{
    // Asks for less than setting marked text does: a paused trigger does not stop a composition
    // from being ended.
    ActiveTextInterface* proxy = IsInActiveTextEntryCompatibleMode() ? GetActiveTextInterface() : nullptr;
    if (!proxy)
        return false;
    proxy->UnmarkText();
    return true;
}

bool TNDocWindow::TrackActiveObjectCursor(IView& contentView, const Vireo::CoordPoint& point)
{
    // The hook is optional, and it runs only while an object is active.
    return sDataEntryHooks.trackCursor && GetDataEntryModel().GetActiveObject()
        && sDataEntryHooks.trackCursor(*this, contentView, point);
}

bool TNDocWindow::TriggerAutoPaused() const
{
    const Vireo::ScriptRuntimeBase* runtime = GetScriptRuntime();
    // A window without a script runtime counts as not paused.
    return runtime && runtime->IsTriggerAutoPaused();
}
