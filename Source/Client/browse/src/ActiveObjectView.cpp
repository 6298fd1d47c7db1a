#include "browse/ActiveObjectView.h"

#include "browse/ActiveObject.h"
#include "browse/ActiveTextInterface.h"
#include "browse/BRWS.h"

#include "DesignSurface/FieldTextView.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacKeyDownEvent.h"
#include "framework/XKeyState.h"
#include "framework/XTextInputEvent.h"
#include "text/TextContentView.h"
#include "text/TextView.h"
#include "text/XInteractiveText.h"

#include "Lattice/EventSystem.h"
#include "Lattice/IEvent.h"

namespace {

// The view system's modifier bits as a key event's.
int EventModifiers(uint32_t modifiers)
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

}

ActiveObject* ActiveObjectView::Active() const { return BRWS_GetActive(m_window); }

int32_t ActiveObjectView::EnterObject(LayoutObjectView& view, const IEvent* event, int64_t, Vireo::TNStyle::State)
{
    const Vireo::LayoutObject* object = view.GetLayoutObject();
    if (!object)
        return 108;
    Vireo::Error e = m_window.GetDataEntryModel().GotoObject(object->GetKey(), view.GetRepetition());
    if (e)
        return e.Code();
    m_original = &view;
    // In the root's tree, so that it can hold the root's keyboard.
    if (!GetParent())
        if (IView* root = view.GetRootView(); root && root != this)
            root->AddChild(this);
    EventSystem::Get().CaptureKeyboardForView(this, true);
    // A click puts the caret where it went down.
    ActiveObject* active = Active();
    XInteractiveText* text = active ? active->GetText() : nullptr;
    if (text && active->GetActiveKind() == Vireo::ActiveObjectBase::kActiveText)
        ShowActiveText(view);
    if (active && event && event->GetType() == IEvent::kMouseDown
        && static_cast<const IMouseEvent*>(event)->button == 1) {
        // The secondary button keeps the selection and shows the field's menu.
        const auto& b = object->GetBounds();
        active->TrackContextMenu({ double(b.left) + event->location.x, double(b.top) + event->location.y });
        return 0;
    }
    if (active && event && event->GetType() == IEvent::kMouseDown
        && active->GetActiveKind() == Vireo::ActiveObjectBase::kActivePopupMenu) {
        // A click on a pop-up menu field shows its menu, from the next idle pass.
        active->SetFlag(Vireo::ActiveObjectBase::kFlagOpenPopupAtIdle, true);
        return 0;
    }
    if (text && event && event->GetType() == IEvent::kMouseDown) {
        const auto& b = object->GetBounds();
        Vireo::CoordPoint at { double(b.left) + event->location.x, double(b.top) + event->location.y };
        // The text view lays the text out in its own coordinates.
        if (m_textView && m_textView->GetParent() == &view) {
            TextContentView* content = m_textView->GetDocumentContentView();
            content->SynchronizeText();
            at = content->ConvertPointFromView(event->location, &view);
        }
        if (active->MouseClickInActiveText(true)) {
            text->MouseClick(at, (event->modifiers & IEvent::kShiftKey) != 0, event->modifiers);
            text->MouseUp(at);
            active->FinishMouseClickInActiveText(true);
        }
    }
    return 0;
}

LayoutObjectView* ActiveObjectView::GetOriginalView() const
{
    ActiveObject* active = Active();
    const Vireo::LayoutObject* object = m_original ? m_original->GetLayoutObject() : nullptr;
    return active && object && object->GetKey() == active->GetObjectKey() ? m_original.get() : nullptr;
}

bool ActiveObjectView::HostsView(const IView& view) const
{
    const IView* original = GetOriginalView();
    for (const IView* v = &view; v; v = v->GetParent())
        if (v == original || v == this)
            return true;
    return false;
}

void ActiveObjectView::ShowActiveText(LayoutObjectView& view)
{
    HideActiveText();
    ActiveObject* active = Active();
    auto* field = dynamic_cast<FieldTextView*>(&view);
    IView* own = field ? field->GetTextView() : nullptr;
    const Vireo::DBFontMapper* mapper = active ? active->GetFontMapper() : nullptr;
    if (!own || !mapper || !active->GetText())
        return;
    m_textView = Vireo::MakeRefCounted<TextView>(*mapper, false);
    view.AddChild(m_textView.get());
    m_textView->SetFrame(own->GetFrame());
    m_textView->SetTextObject(active->GetText());
    own->SetVisible(false);
    m_hiddenText = own;
}

void ActiveObjectView::HideActiveText()
{
    if (m_hiddenText)
        m_hiddenText->SetVisible(true);
    m_hiddenText = nullptr;
    if (!m_textView)
        return;
    m_textView->NeedsDisplay();
    m_textView->SetTextObject(nullptr);
    m_textView->RemoveFromParent();
    m_textView = nullptr;
}

void ActiveObjectView::EndActiveView()
{
    HideActiveText();
    m_original = nullptr;
    if (IView::GetKeyboardCapture() == this)
        EventSystem::Get().CaptureKeyboardForView(nullptr, true);
}

bool ActiveObjectView::OnKeyDown(const IKeyDownEvent* event)
{
    if (!event)
        return false;
    // The window's own key path: the keystroke trigger, scrolling, then
    // the browse layer.
    if (auto* key = static_cast<const CMacKeyDownEvent*>(event->nativeEvent.get()))
        return m_window.HandleKeyDown(*key);
    XTextInputEvent text(Vireo::unistring::FromUTF8(event->characters), EventModifiers(event->modifiers), nullptr);
    return m_window.HandleKeyDown(text);
}

bool ActiveObjectView::OnTextInsertion(const ITextInputInsertEvent* event)
{
    if (!event)
        return false;
    // A typed key keeps its key code, so Tab, Return and Enter follow the
    // entry options; other text arrives as typed text.
    if (auto* key = static_cast<const CMacKeyDownEvent*>(event->keyEvent.get()); key && event->fromKeyDown) {
        unsigned int code = 0;
        if (key->GetVirtualKeyCode(code) && key->GetInputText() == Vireo::unistring::FromUTF8(event->text))
            return m_window.HandleTextInsertion(event, *key);
    }
    XTextInputEvent text(Vireo::unistring::FromUTF8(event->text), EventModifiers(event->modifiers), nullptr);
    return m_window.HandleTextInsertion(event, text);
}

bool ActiveObjectView::OnSetMarkedText(const ITextInputSetMarkedTextEvent* event)
{
    ActiveObject* active = Active();
    ActiveTextInterface* proxy = active ? active->GetActiveTextInterface() : nullptr;
    if (!event || !proxy)
        return false;
    const Vireo::unistring marked = Vireo::unistring::FromUTF8(event->text);
    IMEStyleBuffer styles;
    for (const auto& u : event->underlines)
        styles.Add(u.first, u.last + 1, u.thick ? IMEStyleRecord::kConverted : IMEStyleRecord::kRaw);
    const uint32_t start = event->hasSelection && event->selectionFirst >= 0 ? uint32_t(event->selectionFirst) : uint32_t(marked.size());
    const uint32_t length = event->hasSelection && event->selectionLast >= event->selectionFirst
        ? uint32_t(event->selectionLast - event->selectionFirst + 1) : 0;
    proxy->SetMarkedText(marked, styles, start, length, static_cast<const CMacKeyDownEvent*>(event->keyEvent.get()));
    return true;
}

bool ActiveObjectView::OnUnmarkText(const ITextInputUnmarkTextEvent*)
{
    ActiveObject* active = Active();
    ActiveTextInterface* proxy = active ? active->GetActiveTextInterface() : nullptr;
    if (!proxy)
        return false;
    proxy->UnmarkText();
    return true;
}

bool ActiveObjectView::HasMarkedText() const
{
    ActiveObject* active = Active();
    ActiveTextInterface* proxy = active ? active->GetActiveTextInterface() : nullptr;
    return proxy && proxy->HasMarkedText();
}
