#include "browse/FieldTextDrop.h"

#include "browse/ActiveObject.h"
#include "browse/ActiveObjectView.h"
#include "browse/ActiveTextView.h"
#include "browse/BRWS.h"
#include "browse/NovaDropTargetSupport.h"
#include "app/GenPrefsType.h"
#include "cocoa/XCocoaDragReference.h"
#include "cocoa/XDrag.h"
#include "docwindow/TopLevelViewMac.h"
#include "dialogs/TNError.h"
#include "text/TextContentView.h"
#include "text/TextView.h"
#include "text/XInteractiveText.h"

#include "DesignSurface/BrowseFieldLayoutObjectBehavior.h"
#include "DesignSurface/ContainerBrowseLayoutObjectBehavior.h"
#include "DesignSurface/FieldLayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectView.h"
#include "AppKit/NSDragging.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSPasteboard.h"
#include "Lattice/EventSystem.h"
#include "Lattice/IEvent.h"
#include "Plinth/EightBitText.h"
#include "Stratum/DBField.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/FieldLayoutObject.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr Vireo::QuadChar kUtxt { 'u', 't', 'x', 't' };
constexpr Vireo::QuadChar kText { 'T', 'E', 'X', 'T' };
constexpr char kSourceTokenType[] = "com.tablinum.nova.field-drag-source";
constexpr int32_t kCopyCursor = 25;

// The one live drag source: the edited field's selection when the drag began.
struct Source {
    std::string token;
    TNDocWindow* window = nullptr;
    Vireo::LayoutObject::Key key = Vireo::LayoutObject::kNoObjectKey;
    int16_t repetition = 0;
    uint32_t start = 0;
    uint32_t end = 0;
};
std::optional<Source> sSource;

std::string NewToken()
{
    std::random_device random;
    std::string token;
    static constexpr char kHex[] = "0123456789abcdef";
    for (int i = 0; i < 32; ++i)
        token += kHex[random() & 15];
    return token;
}

const Source* SourceOf(NSDraggingInfo& info)
{
    const std::string* token = info.draggingPasteboard().dataForType(kSourceTokenType);
    return token && sSource && sSource->token == *token ? &*sSource : nullptr;
}

std::optional<Vireo::unistring> DraggedText(NSDraggingInfo& info)
{
    auto drag = XCocoaDragReference::Create(nullptr, &info.draggingPasteboard(), true);
    for (Vireo::QuadChar type : { kUtxt, kText }) {
        long size = 0;
        if (drag->GetFlavorDataSize(1, type, &size) || size <= 0)
            continue;
        std::string bytes(size_t(size), '\0');
        long length = size;
        if (drag->GetFlavorData(1, type, bytes.data(), &length, 0))
            continue;
        bytes.resize(size_t(length));
        if (type == kText)
            return Vireo::EightBitText::Decode(bytes);
        std::u16string chars(bytes.size() / 2, u'\0');
        std::memcpy(chars.data(), bytes.data(), chars.size() * 2);
        return Vireo::unistring(std::move(chars));
    }
    return std::nullopt;
}

// The behaviour of the container field under the point, or null.
ContainerBrowseLayoutObjectBehavior* ContainerAt(IView& root, const Vireo::CoordPoint& point)
{
    for (IView* v = root.GetViewHit(point); v; v = v->GetParent()) {
        if (auto* view = dynamic_cast<LayoutObjectView*>(v))
            return dynamic_cast<ContainerBrowseLayoutObjectBehavior*>(view->GetBehavior());
    }
    return nullptr;
}

// A container takes pictures and files; its behaviour decides.
unsigned ContainerDrag(ContainerBrowseLayoutObjectBehavior& container, TNDocWindow::DragPhase phase, NSDraggingInfo& info)
{
    auto drag = XCocoaDragReference::Create(nullptr, &info.draggingPasteboard(), true);
    switch (phase) {
    case TNDocWindow::DragPhase::enter:
    case TNDocWindow::DragPhase::update:
        return container.OnDragTargetEntered(drag.get()) ? NSDragOperationCopy : NSDragOperationNone;
    case TNDocWindow::DragPhase::exit:
        container.OnDragTargetExited(drag.get());
        return 0;
    case TNDocWindow::DragPhase::drop:
        container.OnDragTargetExited(drag.get());
        return container.OnDragTargetDrop(drag.get()) ? 1 : 0;
    }
    return 0;
}

ActiveObjectView* EditingView(TNDocWindow& window) { return dynamic_cast<ActiveObjectView*>(window.GetActiveObjectView()); }

// The field view under the point that may take text now, or null.
LayoutObjectView* TargetAt(TNDocWindow& window, IView& root, const Vireo::CoordPoint& point)
{
    const int16_t mode = window.GetUserMode();
    if (mode != Vireo::DataEntryView::kBrowseMode && mode != Vireo::DataEntryView::kFindMode)
        return nullptr;
    IView* hit = root.GetViewHit(point);
    ActiveObjectView* editing = EditingView(window);
    LayoutObjectView* view = nullptr;
    if (hit && editing && editing->HostsView(*hit))
        view = editing->GetOriginalView();
    for (IView* v = hit; v && !view; v = v->GetParent())
        view = dynamic_cast<LayoutObjectView*>(v);
    auto* behavior = view ? dynamic_cast<BrowseFieldLayoutObjectBehavior*>(view->GetBehavior()) : nullptr;
    const Vireo::FieldLayoutObject* field = behavior ? behavior->GetFieldLayoutObject() : nullptr;
    if (!field || field->GetDisplayType() != Vireo::FieldLayoutObject::kEditBox || !behavior->AllowFieldEntry())
        return nullptr;
    if (!behavior->HasRecords() && !behavior->IsGlobalField())
        return nullptr;
    return view;
}

bool IsEdited(TNDocWindow& window, const LayoutObjectView& view)
{
    ActiveObject* active = BRWS_GetActive(window);
    auto* behavior = view.GetBehavior();
    return active && behavior && view.GetLayoutObject() && active->GetObjectKey() == view.GetLayoutObject()->GetKey()
        && active->GetRepetition() == behavior->GetRepetition();
}

bool IsSourceField(TNDocWindow& window, const Source* source, const LayoutObjectView& view)
{
    return source && source->window == &window && IsEdited(window, view) && source->key == view.GetLayoutObject()->GetKey()
        && source->repetition == view.GetBehavior()->GetRepetition();
}

TextContentView* EditedContent(TNDocWindow& window)
{
    ActiveObjectView* editing = EditingView(window);
    ActiveTextView* activeText = editing ? editing->GetActiveTextView() : nullptr;
    TextView* textView = activeText ? activeText->GetTextView() : nullptr;
    return textView ? textView->GetDocumentContentView() : nullptr;
}

// The drop caret of the edited field follows the pointer; null removes it.
void ShowDropCaret(TNDocWindow& window, IView& root, const Vireo::CoordPoint* point)
{
    ActiveObject* active = BRWS_GetActive(window);
    XInteractiveText* text = active ? active->GetText() : nullptr;
    TextContentView* content = EditedContent(window);
    if (!text || !content)
        return;
    if (point)
        text->DragWithin(content->ConvertPointFromView(*point, &root));
    else if (text->IsDropCaretShown())
        text->DragLeave();
    else
        return;
    content->ForceUpdateCaretRect(true, 1);
    content->NeedsDisplay();
}

// The field not being edited that shows the drop caret of the drag now.
IView::ViewID sInactiveCaret = IView::kNullViewID;

void EndInactiveCaret()
{
    auto* view = dynamic_cast<LayoutObjectView*>(IView::ViewByIDIfExists(std::exchange(sInactiveCaret, IView::kNullViewID)));
    if (!view)
        return;
    if (TextView* text = view->GetInteractiveTextForInactiveObject() ? view->GetTextViewForInactiveObject() : nullptr) {
        text->OnTextDragTargetExited();
        text->ReleaseTextObjectProviderForInactiveCaret();
    }
    view->SetInteractiveTextForInactiveObject(nullptr);
}

// A field not being edited shows the caret in an interactive copy of its
// text, which is dropped when the drag leaves; null ends it.
void ShowInactiveCaret(TNDocWindow& window, IView& root, LayoutObjectView* view, const Vireo::CoordPoint& point)
{
    if (!view || view->GetViewID() != sInactiveCaret)
        EndInactiveCaret();
    auto* behavior = view ? dynamic_cast<BrowseFieldLayoutObjectBehavior*>(view->GetBehavior()) : nullptr;
    if (!behavior)
        return;
    if (sInactiveCaret == view->GetViewID()) {
        if (view->GetInteractiveTextForInactiveObject())
            view->GetTextViewForInactiveObject()->OnTextDragTargetUpdated(point, &root);
        return;
    }
    TextView* text = FieldTextDrop::NeedsCaretDuringExternalDrop(window, *behavior) ? view->GetTextViewForInactiveObject() : nullptr;
    XText* shown = text ? text->AcquireCurrentTextObject() : nullptr;
    if (!shown)
        return;
    auto copy = std::make_unique<XInteractiveText>(*shown);
    text->ReleaseCurrentTextObject(shown, false);
    XInteractiveText& caretText = *copy;
    view->SetInteractiveTextForInactiveObject(std::move(copy));
    text->ResetTextObjectProviderForInactiveCaret(caretText);
    text->OnTextDragTargetEntered(point, &root);
    sInactiveCaret = view->GetViewID();
}

unsigned OperationFor(TNDocWindow& window, NSDraggingInfo& info, IView& root, const Vireo::CoordPoint& point)
{
    LayoutObjectView* view = TargetAt(window, root, point);
    const bool edited = view && IsEdited(window, *view);
    ShowDropCaret(window, root, edited ? &point : nullptr);
    auto drag = XCocoaDragReference::Create(nullptr, &info.draggingPasteboard(), true);
    const bool text = view && NovaDropTargetSupport::HasTextTypes(drag.get());
    ShowInactiveCaret(window, root, text && !edited ? view : nullptr, point);
    if (!text)
        return NSDragOperationNone;
    const bool option = info.draggingModifierFlags() & NSEventModifierFlagOption;
    const bool move = !option && IsSourceField(window, SourceOf(info), *view);
    // A move within the field keeps the plain cursor; every copy shows the copy cursor.
    if (ITopLevelViewBackEnd* backEnd = root.GetTopLevelBackEnd())
        backEnd->SetCurrentVisibleCursor(move ? IView::kCursorDefault : kCopyCursor);
    return move ? NSDragOperationMove : NSDragOperationCopy;
}

// The character of the edited text under a point of the root view.
uint32_t OffsetAt(TNDocWindow& window, IView& root, const Vireo::CoordPoint& point, XInteractiveText& text)
{
    TextContentView* content = EditedContent(window);
    uint32_t offset = text.GetLength();
    if (content)
        text.GetMousePosition(offset, content->ConvertPointFromView(point, &root));
    return std::min(offset, text.GetLength());
}

bool Drop(TNDocWindow& window, NSDraggingInfo& info, IView& root, const Vireo::CoordPoint& point)
{
    Vireo::RefCountedObjPtr<LayoutObjectView> view(TargetAt(window, root, point));
    std::optional<Vireo::unistring> dropped = view ? DraggedText(info) : std::nullopt;
    ActiveObjectView* editing = EditingView(window);
    if (!dropped || dropped->empty() || !editing)
        return false;
    const bool option = info.draggingModifierFlags() & NSEventModifierFlagOption;
    const Source* source = SourceOf(info);
    const bool move = !option && IsSourceField(window, source, *view);
    const bool wasEdited = IsEdited(window, *view);
    if (!wasEdited) {
        const Vireo::LayoutObject::Key key = view->GetLayoutObject()->GetKey();
        const int16_t repetition = view->GetBehavior()->GetRepetition();
        if (Vireo::Error e = window.GetDataEntryModel().GotoObject(key, repetition, 0, std::nullopt, nullptr, Vireo::TNStyle::kNormal)) {
            TNError::HandleError(TNError(e));
            return false;
        }
        if (!IsEdited(window, *view))
            return false;
    }
    ActiveObject* active = BRWS_GetActive(window);
    XInteractiveText* text = active ? active->GetText() : nullptr;
    if (!text)
        return false;
    const uint32_t at = OffsetAt(window, root, point, *text);
    // A move never lands inside its own range, and a copy not strictly inside it.
    if (move && at >= source->start && at <= source->end)
        return false;
    if (option && IsSourceField(window, source, *view) && at > source->start && at < source->end)
        return false;
    if (!active->DropText(*dropped, at, move ? source->start : 0, move ? source->end : 0))
        return false;
    if (wasEdited)
        return true;
    Vireo::Error e = window.GetDataEntryModel().CommitRecord();
    if (e)
        TNError::HandleError(TNError(e));
    return !e;
}

}

unsigned FieldTextDrop::HandleDrag(TNDocWindow& window, TNDocWindow::DragPhase phase, NSDraggingInfo* info, IView& root,
    const Vireo::CoordPoint& point)
{
    if (!info)
        return 0;
    if (ContainerBrowseLayoutObjectBehavior* container = ContainerAt(root, point)) {
        EndInactiveCaret();
        return ContainerDrag(*container, phase, *info);
    }
    switch (phase) {
    case TNDocWindow::DragPhase::enter:
    case TNDocWindow::DragPhase::update:
        return OperationFor(window, *info, root, point);
    case TNDocWindow::DragPhase::exit:
        ShowDropCaret(window, root, nullptr);
        EndInactiveCaret();
        return 0;
    case TNDocWindow::DragPhase::drop:
        ShowDropCaret(window, root, nullptr);
        EndInactiveCaret();
        return Drop(window, *info, root, point) ? 1 : 0;
    }
    return 0;
}

bool FieldTextDrop::NeedsCaretDuringExternalDrop(TNDocWindow& window, const BrowseFieldLayoutObjectBehavior& behavior)
{
    const Vireo::FieldLayoutObject* field = behavior.GetFieldLayoutObject();
    if (!field)
        return true;
    Vireo::DBFieldDefinition definition;
    return FieldLayoutObjectBehavior::GetFieldDefinition(window, *field, definition) && definition.kind == Vireo::DBFieldDefinition::kNormal
        && definition.dataType == Vireo::DBDataType::kText && field->GetDisplayType() == Vireo::FieldLayoutObject::kEditBox;
}

bool FieldTextDrop::BeginSourceDrag(TNDocWindow& window, NSPasteboard& pasteboard)
{
    ActiveObject* active = BRWS_GetActive(window);
    XInteractiveText* text = active ? active->GetText() : nullptr;
    if (!text || active->IsConcealed() || text->GetSelectionStart() >= text->GetSelectionEnd())
        return false;
    const uint32_t start = text->GetSelectionStart(), end = text->GetSelectionEnd();
    const std::u16string chars = text->GetString().substr(start, end - start).str();
    sSource = Source { NewToken(), &window, active->GetObjectKey(), active->GetRepetition(), start, end };
    auto drag = XCocoaDragReference::Create(nullptr, &pasteboard, false);
    drag->AddDragItemFlavor(1, kUtxt, chars.data(), long(chars.size() * 2), 0);
    std::vector<std::string> types = pasteboard.types();
    std::vector<std::pair<std::string, std::string>> kept;
    for (const std::string& type : types)
        if (const std::string* data = pasteboard.dataForType(type))
            kept.emplace_back(type, *data);
    types.push_back(kSourceTokenType);
    pasteboard.declareTypes(types);
    for (auto& [type, data] : kept)
        pasteboard.setDataForType(std::move(data), type);
    pasteboard.setDataForType(sSource->token, kSourceTokenType);
    return true;
}

void FieldTextDrop::EndSourceDrag() { sSource.reset(); }

bool FieldTextDrop::DragSelection(TNDocWindow& window, IView& from)
{
    if (!(gGenPrefs.options & GenPrefsType::kDragText))
        return false;
    ActiveObject* active = BRWS_GetActive(window);
    XInteractiveText* text = active ? active->GetText() : nullptr;
    auto* root = dynamic_cast<TopLevelViewMac*>(from.GetRootView());
    std::shared_ptr<XInternalDragReference> drag = root && text ? root->CreateDragObjectForView(&from) : nullptr;
    auto* cocoa = dynamic_cast<XCocoaDragReference*>(drag.get());
    if (!cocoa || !cocoa->Pasteboard() || !BeginSourceDrag(window, *cocoa->Pasteboard()))
        return false;
    IViewReference keep(root);
    Vireo::CoordRect first, middle, last;
    text->GetAbsoluteSelectionRects(first, middle, last);
    root->BeginDragForView(&from, nullptr, *drag, {}, { first.width, first.height });
    EndSourceDrag();
    XDrag::DisposeDrag(drag.get());
    return true;
}
