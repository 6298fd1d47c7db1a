/*
 * Copies, pastes, applies, redefines, resets and deletes the styles of whatever is selected in a
 * layout. Copy and paste look for a target in a fixed order: text being edited, then the selected
 * part, then the selected objects, and the layout background when there are none; the commands on
 * named styles follow the same order without the text step. What was copied is held in two
 * function-local statics shared by all windows, one for the object and one for the segments of a
 * button bar. Object changes are marked in the store, and FinishCommand then closes the command.
 */
#include "layoutmode/LayoutCommands.h"

#include "dialogs/TNError.h"
#include "docwindow/MinFieldSize.h"
#include "docwindow/TNDocWindow.h"
#include "layoutmode/LAY.h"
#include "LMU_PasteObjectStyleCommand.h"
#include "layoutmode/SelectionViewManager.h"
#include "layoutmode/TextObjectUpdater.h"
#include "TextStyleColor.h"

#include "layoutmode/SelectionPropMgr.h"

#include "Plinth/Coord3x3Matrix.h"
#include "Stratum/DBFontManager.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/LayoutPart.h"
#include "Trellis/ObjectStyle.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TabLayoutObject.h"
#include "Plinth/CommandIds.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <vector>
#include "Stratum/DBError.h"

namespace {

using LO = Vireo::LayoutObject;

// Reported once after a paste that passed over locked objects, however many there were.
constexpr int16_t kLockedObjectsSkipped = 3312;

using State = std::optional<Vireo::TNStyle::State>;

// The copied style and where it came from. The values mean something only while hasStyle is true,
// which also tells an empty copied style from no copy at all.
struct CopiedObjectStyle {
    bool hasStyle = false;
    Vireo::ObjectStyle style;
    // The state it was copied from; none for the whole style.
    State state;
    // Assigning a fresh value drops the flag, the style and the state together, so none of them
    // can linger from an earlier copy.
    void Clear() { *this = {}; }
    void Copy(const Vireo::ObjectStyle& from, State fromState = {})
    {
        style = from;
        state = fromState;
        hasStyle = true;
    }
    // Without a state the whole style; with one, that state's values take
    // the copied state's (or, from a whole style, the same state's).
    void PasteInto(Vireo::ObjectStyle& target, State into) const
    {
        using S = Vireo::TNStyle;
        if (!into) {
            target = style;
            return;
        }
        // The state's old values are collected first and cleared afterwards, because clearing
        // inside ForEach would change the set while it is being walked. Values of other states,
        // and the target's style name, are kept.
        std::vector<std::pair<S::Component, S::Property>> dropped;
        target.local.ForEach([&](S::Component c, S::State s, S::Property p, const S::Value&) {
            if (s == *into)
                dropped.emplace_back(c, p);
        });
        for (auto [c, p] : dropped)
            target.local.Clear(c, *into, p);
        // If the copy came from state A and goes into B, A's values are stored under B. If the
        // whole style was copied, B's own values are used. A source without values for that state
        // leaves the target's state empty.
        const S::State from = state.value_or(*into);
        style.local.ForEach([&](S::Component c, S::State s, S::Property p, const S::Value& v) {
            if (s == from)
                target.local.Set(c, *into, p, v);
        });
    }
};

CopiedObjectStyle& CopiedStyle()
{
    // Created on first use and kept until the program ends, so a style copied in one window can be
    // pasted in another.
    static CopiedObjectStyle copied;
    return copied;
}

// A button bar's first segment's style, for the segments of the bars the
// style is pasted into.
CopiedObjectStyle& SubObjectCopiedStyle()
{
    static CopiedObjectStyle copied;
    return copied;
}

// A segment is recognised by its class and its own flag, not by its kind. For any other class the
// cast gives null and the answer is false.
bool IsSegment(const LO& object)
{
    const auto* button = dynamic_cast<const Vireo::ButtonLayoutObject*>(&object);
    return button && button->IsSegment();
}

// The selected objects the style commands act on: not groups, tab
// controls or slide panels.
std::vector<LO*> StyleTargets(const Vireo::LayoutObjectStore& store)
{
    std::vector<LO*> targets;
    for (LO* object : store.GetAllObjects()) {
        const uint8_t kind = object->GetKind();
        if (object->HasFlag(LO::kSelected) && kind != LO::kGroup && kind != LO::kTabControl && kind != LO::kSlidePanel)
            targets.push_back(object);
    }
    return targets;
}

// Drops the values set on the object, or with named also its named style.
void ResetStyle(Vireo::LayoutObjectStore& store, LO& object, bool named)
{
    Vireo::ObjectStyle& style = object.GetStyle();
    // With nothing to drop the object isn't marked as changed. A style name alone counts only when
    // named asks for it to go too.
    if (style.local.IsEmpty() && (!named || style.styleName.empty()))
        return;
    style.local = {};
    if (named)
        style.styleName.clear();
    store.MarkChanged(object.GetKey(), Vireo::LayoutObjectStore::kChangedStyle);
}

// A button bar's segments go with it.
void ResetWithSegments(Vireo::LayoutObjectStore& store, LO& object, bool named)
{
    ResetStyle(store, object, named);
    if (object.GetKind() != LO::kSegmentedBar)
        return;
    for (LO::Key key : store.GetChildren(object.GetKey()))
        if (LO* segment = store.GetObject(key))
            ResetStyle(store, *segment, named);
}

// What the default style reaches: every selected object but a slide
// panel, a lone segment through its bar, each object once.
std::vector<LO*> DefaultStyleTargets(const Vireo::LayoutObjectStore& store)
{
    std::vector<LO*> targets;
    for (LO* object : store.GetAllObjects()) {
        if (!object->HasFlag(LO::kSelected) || object->GetKind() == LO::kSlidePanel)
            continue;
        LO* target = object;
        if (IsSegment(*object)) {
            LO* bar = object->GetContainerObject();
            // A segment whose bar is selected is left out, since the bar is reached in its own
            // right and ResetWithSegments carries the reset down to it.
            if (!bar || bar->HasFlag(LO::kSelected))
                continue;
            target = bar;
        }
        // Two selected segments of one unselected bar both lead to that bar, which must be listed
        // once.
        if (std::find(targets.begin(), targets.end(), target) == targets.end())
            targets.push_back(target);
    }
    return targets;
}

// The opposite of the early return in ResetStyle: true exactly when a reset with the same named
// value would change the object. Keep the two conditions in step, or a menu command is enabled
// with nothing to do.
bool HasOwnValues(const LO& object, bool named)
{
    return !object.GetStyle().local.IsEmpty() || (named && !object.GetStyle().styleName.empty());
}

// Whether one of the objects, or a segment of a bar among them, has values
// of its own (or with named a named style).
bool AnyStyleToReset(const Vireo::LayoutObjectStore& store, const std::vector<LO*>& objects, bool named)
{
    for (const LO* object : objects) {
        if (HasOwnValues(*object, named))
            return true;
        if (object->GetKind() == LO::kSegmentedBar)
            for (LO::Key key : store.GetChildren(object->GetKey()))
                if (const LO* segment = store.GetObject(key); segment && HasOwnValues(*segment, named))
                    return true;
    }
    return false;
}

std::vector<LO*> SelectedObjects(const Vireo::LayoutObjectStore& store)
{
    std::vector<LO*> selected;
    for (LO* object : store.GetAllObjects())
        if (object->HasFlag(LO::kSelected))
            selected.push_back(object);
    return selected;
}

using T = Vireo::TNStyle;

// Null means that no part is selected, and callers then go on to objects or the background. The
// negative test has to come before the cast, which would turn -1 into a huge index.
Vireo::LayoutPart* SelectedPart(TNDocWindow& window)
{
    const auto& layout = window.GetLayout();
    const int16_t index = window.GetSelectedPartIndex();
    if (!layout || index < 0 || size_t(index) >= layout->GetPartList().Count())
        return nullptr;
    return &layout->GetPartList().GetPart(size_t(index));
}

// The tab control of a panel whose panels share one style.
LO* SharedStyleTabControl(const LO& object)
{
    if (object.GetKind() != LO::kTabPanel)
        return nullptr;
    // The cast also yields null when the panel has no container, so a lone panel is treated as
    // having a style of its own.
    auto* tabs = dynamic_cast<Vireo::TabLayoutObject*>(object.GetContainerObject());
    return tabs && tabs->SharesPanelStyle() ? tabs : nullptr;
}

// A snapshot of the direct children only, with keys that no longer resolve to an object left out.
std::vector<LO*> Children(const Vireo::LayoutObjectStore& store, const LO& object)
{
    std::vector<LO*> children;
    for (LO::Key key : store.GetChildren(object.GetKey()))
        if (LO* child = store.GetObject(key))
            children.push_back(child);
    return children;
}

// The style drops its own values and takes the named style.
void TakeName(Vireo::ObjectStyle& style, const std::string& name)
{
    style.local = {};
    style.styleName = name;
}

// For objects in the store, which need the change mark as well. Parts and the background have no
// key there and go through TakeName directly.
void Name(Vireo::LayoutObjectStore& store, LO& object, const std::string& name)
{
    TakeName(object.GetStyle(), name);
    store.MarkChanged(object.GetKey(), Vireo::LayoutObjectStore::kChangedStyle);
}

// Leaves the style with neither a name nor values, unlike ResetStyle, which can keep the name.
void Forget(Vireo::ObjectStyle& style)
{
    style.styleName.clear();
    style.local = {};
}

// The background takes the copied fill and nothing else.
void PasteIntoBackground(Vireo::ObjectStyle& background, const Vireo::ObjectStyle& copied)
{
    // The background's old values go even if the copied style has no fill, while its style name
    // stays. Fill values keep the component and state they were copied with.
    background.local = {};
    copied.local.ForEach([&](T::Component c, T::State s, T::Property p, const T::Value& v) {
        if (p == T::kBackgroundColor || p == T::kBackgroundGradient || p == T::kBackgroundImage)
            background.local.Set(c, s, p, v);
    });
}

// Without a manager there is no state, and copy and paste then work on the whole style. This is
// the only difference between the style commands and the state commands.
State StateOf(const SelectionViewManager* manager, const LO* object)
{
    return manager ? State(manager->GetState(object)) : State();
}

// The names written here are the ones TextOfStyle reads back, so both lists must change together.
// Left is the default in both directions.
const char* AlignmentName(Vireo::ParagraphStyle::Justification j)
{
    switch (j) {
    case Vireo::ParagraphStyle::kCenter:
        return "center";
    case Vireo::ParagraphStyle::kRight:
        return "right";
    case Vireo::ParagraphStyle::kFull:
        return "justify";
    default:
        return "left";
    }
}

// The edited text's font, size, colour, weight and alignment as the
// normal state of the object itself.
T StyleOfText(const Vireo::CharacterStyle& text, const Vireo::ParagraphStyle& para, Vireo::DBFontMapper& fonts)
{
    using Mask = Vireo::BaseCharacterStyle::Mask;
    T style;
    // Each mask bit says whether the text has one value for that member; a member without its bit
    // is left out of the style instead of being stored with a meaningless value. A font without a
    // name is left out as well.
    if (text.mask & Mask::kMaskFont)
        if (const std::string family = fonts.GetFontName(text.font).ToUTF8(); !family.empty())
            style.Set(T::kSelf, T::kNormal, T::kFontFamily, family);
    if ((text.mask & Mask::kMaskSize) && text.size > 0)
        style.Set(T::kSelf, T::kNormal, T::kFontSize, T::Length { text.size, T::Length::kPoints });
    if (text.mask & Mask::kMaskColor)
        style.Set(T::kSelf, T::kNormal, T::kTextColor, StyleColorOfText(text.color));
    if (text.mask & Mask::kMaskFace) {
        style.Set(T::kSelf, T::kNormal, T::kFontWeight,
            std::string(text.face & Vireo::BaseCharacterStyle::kBold ? "bold" : "normal"));
        style.Set(T::kSelf, T::kNormal, T::kFontStyle,
            std::string(text.face & Vireo::BaseCharacterStyle::kItalic ? "italic" : "normal"));
    }
    // Alignment has no mask bit to test here, so it is set every time.
    style.Set(T::kSelf, T::kNormal, T::kTextAlign, std::string(AlignmentName(para.justification)));
    return style;
}

// The members of a style that text takes; the masks say which it has.
void TextOfStyle(const T& style, Vireo::DBFontMapper& fonts, Vireo::CharacterStyle& text, Vireo::ParagraphStyle& para,
    bool& hasPara, uint16_t face)
{
    using Mask = Vireo::BaseCharacterStyle::Mask;
    // The mask is built up from nothing, so that members the style doesn't set are not applied to
    // the text and keep their present values.
    text.mask = 0;
    hasPara = false;
    auto get = [&](T::Property p) { return style.Get(T::kSelf, T::kNormal, p); };
    if (const T::Value* v = get(T::kFontFamily); v && std::holds_alternative<std::string>(*v)) {
        text.font = uint16_t(fonts.GetFontID(Vireo::unistring::FromUTF8(std::get<std::string>(*v))));
        text.mask |= Mask::kMaskFont;
    }
    // Only a positive size in points is taken; other units are passed over, because the text size
    // is a plain number of points.
    if (const T::Value* v = get(T::kFontSize); v && std::holds_alternative<T::Length>(*v)
        && std::get<T::Length>(*v).unit == T::Length::kPoints && std::get<T::Length>(*v).value > 0) {
        text.size = std::get<T::Length>(*v).value;
        text.mask |= Mask::kMaskSize;
    }
    if (const T::Value* v = get(T::kTextColor); v && std::holds_alternative<T::Color>(*v) && !std::get<T::Color>(*v).none) {
        text.color = TextColorOfStyle(std::get<T::Color>(*v));
        text.mask |= Mask::kMaskColor;
    }
    if (const T::Value* v = get(T::kFontWeight); v && std::holds_alternative<std::string>(*v)) {
        // Only the bold bit changes; the other bits come from face, the text's present face. Any
        // string but exactly "bold" clears it.
        const bool bold = std::get<std::string>(*v) == "bold";
        text.face = uint16_t(bold ? (face | Vireo::BaseCharacterStyle::kBold) : (face & ~Vireo::BaseCharacterStyle::kBold));
        text.mask |= Mask::kMaskFace;
    }
    if (const T::Value* v = get(T::kFontStyle); v && std::holds_alternative<std::string>(*v)) {
        // If the weight was handled above, its result is carried on, otherwise the italic bit is
        // applied to the original face. Starting from italic text, weight "bold" gives bold and
        // italic, and style "normal" then clears italic and leaves bold.
        const uint16_t kept = (text.mask & Mask::kMaskFace) ? text.face : face;
        const bool italic = std::get<std::string>(*v) == "italic";
        text.face = uint16_t(italic ? (kept | Vireo::BaseCharacterStyle::kItalic) : (kept & ~Vireo::BaseCharacterStyle::kItalic));
        text.mask |= Mask::kMaskFace;
    }
    if (const T::Value* v = get(T::kTextAlign); v && std::holds_alternative<std::string>(*v)) {
        const std::string& a = std::get<std::string>(*v);
        // A name that isn't listed counts as left. hasPara tells the caller to pass the paragraph
        // style on; without it the alignment isn't touched.
        para.justification = a == "center"  ? Vireo::ParagraphStyle::kCenter
            : a == "right"                   ? Vireo::ParagraphStyle::kRight
            : a == "justify"                 ? Vireo::ParagraphStyle::kFull
                                             : Vireo::ParagraphStyle::kLeft;
        hasPara = true;
    }
}

// The undo operation of a text edit that restyles the selection.
constexpr int kUndoTextStyle = 5;

}

bool LayoutCommands::HasCopiedStyle() { return CopiedStyle().hasStyle; }

Vireo::Error LayoutCommands::PasteObjectStyleState(TNDocWindow& window)
{
    // Passing the window's manager is what makes the paste go into the state being edited instead
    // of replacing the whole style.
    return PasteObjectStyle(window, window.GetSelectionViewManager());
}

Vireo::Error LayoutCommands::RevertLocalStyles(TNDocWindow& window, bool)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return Vireo::Error(Vireo::DBErr::kCancelled);
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    // Named styles stay, since named is false; only the values laid over them are dropped. Locked
    // objects are reset like the others.
    for (LO* object : SelectedObjects(store))
        ResetWithSegments(store, *object, false);
    FinishCommand(window);
    return {};
}

Vireo::Error LayoutCommands::ApplyDefaultStyle(TNDocWindow& window)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return Vireo::Error(Vireo::DBErr::kCancelled);
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    // Here named is true, so the style name goes along with the own values, and a lone segment
    // takes its whole bar with it.
    for (LO* object : DefaultStyleTargets(store))
        ResetWithSegments(store, *object, true);
    FinishCommand(window);
    return {};
}

// The order of the tests matters: commands with rules of their own come first, then edited text,
// then the selected part, and last the object selection. Nothing is enabled without full access to
// the layout. An id that no test knows ends up false.
bool LayoutCommands::IsStyleCommandEnabled(TNDocWindow& window, unsigned int id)
{
    const auto& layout = window.GetLayout();
    if (!layout || layout->GetLayoutAccess() != Vireo::TNLayout::kFullAccess)
        return false;
    if (id == cmd::kDeleteStyle) {
        std::string name;
        uint8_t type = T::kUnknown;
        // The same condition as in DeleteStyle, so the command is offered only when one named
        // style of one definite type can be found.
        return GetSelectedStyleNameAndType(window, name, type) && type != T::kUnknown && type != T::kShape;
    }
    if (id == cmd::kRedefineStyle) {
        const Vireo::ObjectStyle* style = GetSelectedObjectStyle(window);
        return style && !style->local.IsEmpty();
    }
    // The edited text's style is copied and pasted into.
    const bool copy = id == cmd::kCopyStyle || id == cmd::kCopyState,
               paste = id == cmd::kPasteStyle || id == cmd::kPasteState;
    if ((copy || paste) && window.GetSelectionPropMgr().IsEditingText())
        return copy || HasCopiedStyle();
    if (id == cmd::kSaveTheme)
        return !layout->IsClassicTheme() && layout->HasLocalStyles();
    if (id == cmd::kRevertTheme)
        return layout->HasLocalStyles();
    // A part's style, or with nothing selected the background's, is copied
    // and pasted into too.
    const bool part = window.GetSelectedPartIndex() >= 0;
    if (copy && part)
        return true;
    if (paste && part)
        return HasCopiedStyle();
    // Past this point a selected part rules the command out, because the remaining ones work on
    // objects.
    if (part)
        return false;
    const Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    const size_t selected = store.GetSelectedCount();
    // Zero selected objects is allowed because the background is then copied; with several there
    // would be no single source.
    if (copy)
        return selected <= 1;
    // Each test builds the same object list with the same named value as the command it stands
    // for: RevertLocalStyles without names, ApplyDefaultStyle with them.
    if (id == cmd::kRevertStyle)
        return AnyStyleToReset(store, SelectedObjects(store), false);
    if (id == cmd::kDefaultStyle)
        return AnyStyleToReset(store, DefaultStyleTargets(store), true);
    return paste && HasCopiedStyle();
}

Vireo::Error LayoutCommands::CopyObjectStyle(TNDocWindow& window, SelectionViewManager* manager)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return Vireo::Error(Vireo::DBErr::kCancelled);
    // Both slots are emptied before a source is found. A selection without a single source
    // therefore leaves nothing to paste, and segment styles from an earlier bar can't mix with a
    // new copy.
    CopiedStyle().Clear();
    SubObjectCopiedStyle().Clear();
    Vireo::CharacterStyle text;
    Vireo::ParagraphStyle para;
    if (window.GetSelectionPropMgr().GetEditedTextStyles(text, para)) {
        Vireo::DBFontMapper fonts(window.GetFileUser().GetFile());
        Vireo::ObjectStyle style;
        // The text's look is stored as ordinary values without a style name or a state, so it can
        // later be pasted into objects as well as text.
        style.local = StyleOfText(text, para, fonts);
        if (!style.local.IsEmpty())
            CopiedStyle().Copy(style);
        return {};
    }
    if (const Vireo::LayoutPart* part = SelectedPart(window)) {
        // A part isn't an object, so the manager is asked with null for the state.
        CopiedStyle().Copy(part->GetStyle(), StateOf(manager, nullptr));
        return {};
    }
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    std::vector<LO*> found = StyleTargets(store);
    if (found.empty()) {
        CopiedStyle().Copy(layout->GetBackgroundStyle());
        return {};
    }
    // A bar selected with its segments stands for them.
    bool barsAndSegments = !found.empty();
    LO* bar = nullptr;
    for (LO* object : found) {
        barsAndSegments = barsAndSegments && (object->GetKind() == LO::kSegmentedBar || IsSegment(*object));
        if (!bar && object->GetKind() == LO::kSegmentedBar)
            bar = object;
    }
    // Several objects are accepted only if all are bars or segments; any other mixture has no
    // single source.
    if (found.size() != 1 && !barsAndSegments)
        return {};
    // The first bar found is used if there is one, otherwise the first target. A bar selected with
    // three of its segments copies the bar; the three segments alone copy the first of them.
    LO* source = barsAndSegments && bar ? bar : found.front();
    CopiedStyle().Copy(source->GetStyle(), StateOf(manager, source));
    // The second slot is filled only from a bar with at least one segment. It holds the whole
    // style, without a state, even when the bar's copy is for one state.
    if (source->GetKind() == LO::kSegmentedBar) {
        const std::vector<LO::Key> segments = store.GetChildren(source->GetKey());
        if (const LO* first = segments.empty() ? nullptr : store.GetObject(segments.front()))
            SubObjectCopiedStyle().Copy(first->GetStyle());
    }
    return {};
}

void LayoutCommands::DoPasteObjectStyle(LO& object, TNDocWindow& window, SelectionViewManager* manager)
{
    // The layout isn't tested here, so callers must have made sure that there is one. Locked
    // objects are likewise left to the caller.
    const auto& layout = window.GetLayout();
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    const bool segment = IsSegment(object);
    // Segments take their style from the second slot only. If that is empty they keep what they
    // have, and the bar's style isn't used in its place.
    if (segment && !SubObjectCopiedStyle().hasStyle)
        return;
    // Recursion stops after one level, because only children that are segments are passed on and a
    // segment has its own source.
    if (object.GetKind() == LO::kSegmentedBar && SubObjectCopiedStyle().hasStyle)
        for (LO::Key key : store.GetChildren(object.GetKey()))
            if (LO* child = store.GetObject(key); child && IsSegment(*child))
                DoPasteObjectStyle(*child, window, manager);
    auto* field = object.GetKind() == LO::kField ? dynamic_cast<Vireo::FieldLayoutObject*>(&object) : nullptr;
    // The minimum size has to be measured with the old style, before the paste below overwrites
    // it. LAY_RecalcFieldBounds needs that earlier value to refit the field once the new style is
    // in place.
    Vireo::CoordSize minimum;
    if (field)
        GetMinFieldSize(window, field->GetStyle(), field->GetRepetitionCount(), field->GetRotation(), minimum, field);
    (segment ? SubObjectCopiedStyle() : CopiedStyle()).PasteInto(object.GetStyle(), segment ? State() : StateOf(manager, &object));
    store.MarkChanged(object.GetKey(), Vireo::LayoutObjectStore::kChangedStyle);
    // A text takes the size its text needs in the new style.
    if (object.GetKind() == LO::kText) {
        TextObjectUpdater updater(*layout, object);
        updater.RecalcBounds(true, false, false);
        updater.SaveTextData();
    }
    if (field)
        LAY_RecalcFieldBounds(window, *field, minimum);
}

Vireo::Error LayoutCommands::PasteObjectStyle(TNDocWindow& window, SelectionViewManager* manager)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return Vireo::Error(Vireo::DBErr::kCancelled);
    if (!HasCopiedStyle())
        return {};
    SelectionPropMgr& props = window.GetSelectionPropMgr();
    Vireo::CharacterStyle text;
    Vireo::ParagraphStyle para;
    // While text is being edited the paste goes into that text alone, and the object around it
    // keeps its style.
    if (props.GetEditedTextStyles(text, para)) {
        Vireo::DBFontMapper fonts(window.GetFileUser().GetFile());
        bool hasPara = false;
        // The present face is passed by value as the last argument, so it stays available while
        // text is being overwritten with the style's members.
        TextOfStyle(CopiedStyle().style.local, fonts, text, para, hasPara, text.face);
        Vireo::ActiveObjectBase* active = window.GetDataEntryModel().GetActiveObject();
        // A true result from BeginModify means the edit was refused, and nothing is changed. Once
        // it is accepted, EndModify must follow the style change to close the edit.
        if (!active || active->BeginModify(kUndoTextStyle))
            return {};
        props.ApplyTextStyles(text, hasPara ? &para : nullptr);
        active->EndModify(true);
        return {};
    }
    if (Vireo::LayoutPart* part = SelectedPart(window)) {
        CopiedStyle().PasteInto(part->GetStyle(), StateOf(manager, nullptr));
        FinishCommand(window);
        return {};
    }
    const std::vector<LO*> targets = StyleTargets(layout->GetObjectStore());
    if (targets.empty()) {
        // The background can't take a whole object style, so only its fill is handed over,
        // whatever state the copy came from.
        PasteIntoBackground(layout->BackgroundStyle(), CopiedStyle().style);
        FinishCommand(window);
        return {};
    }
    bool skipped = false;
    for (LO* object : targets) {
        // Segments are reached through their bar in DoPasteObjectStyle. Pasting into them here as
        // well would do the work twice for a bar selected with its segments.
        if (IsSegment(*object))
            continue;
        // A locked object doesn't stop the paste; the others still get the style, and the message
        // follows after the loop.
        if (object->HasFlag(LO::kLocked)) {
            skipped = true;
            continue;
        }
        DoPasteObjectStyle(*object, window, manager);
    }
    if (skipped)
        TNError::HandleError(TNError(Vireo::Error(kLockedObjectsSkipped)));
    FinishCommand(window);
    return {};
}

Vireo::LayoutObject* LayoutCommands::GetSelectedSegmentedBarObject(TNDocWindow& window)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return nullptr;
    const std::vector<LO*> found = StyleTargets(layout->GetObjectStore());
    // The set makes a bar and its segments count as one: a bar with two of its segments gives one
    // entry, while segments of two bars give two and so null. One object of another sort ends the
    // search, and an empty selection gives null too.
    std::set<LO*> bars;
    for (LO* object : found) {
        if (object->GetKind() == LO::kSegmentedBar)
            bars.insert(object);
        else if (IsSegment(*object))
            bars.insert(object->GetContainerObject());
        else
            return nullptr;
    }
    return bars.size() == 1 ? *bars.begin() : nullptr;
}

// Returns the one selected object that isn't directly inside another selected object, whatever its
// kind. A tab control selected together with one of its panels gives the control; two separate
// objects give null.
Vireo::LayoutObject* LayoutCommands::GetSelectedPanelContainerLayoutObject(TNDocWindow& window)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return nullptr;
    LO* only = nullptr;
    for (LO* object : SelectedObjects(layout->GetObjectStore())) {
        const LO* container = object->GetContainerObject();
        if (container && container->HasFlag(LO::kSelected))
            continue;
        if (only)
            return nullptr;
        only = object;
    }
    return only;
}

Vireo::LayoutObject* LayoutCommands::GetSelectedTabLayoutObject(TNDocWindow& window)
{
    LO* object = GetSelectedPanelContainerLayoutObject(window);
    // The kind is tested only here. A panel selected without its tab control therefore gives null.
    return object && object->GetKind() == LO::kTabControl ? object : nullptr;
}

// Gives a pointer into the layout itself, so writing through it changes the selection's style.
// Part, bar, single object and background are tried in that order; several unrelated objects give
// null with type kUnknown. Without a layout, type isn't written at all.
Vireo::ObjectStyle* LayoutCommands::GetSelectedObjectStyle(TNDocWindow& window, uint8_t* type)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return nullptr;
    uint8_t found = T::kUnknown;
    Vireo::ObjectStyle* style = nullptr;
    if (Vireo::LayoutPart* part = SelectedPart(window)) {
        style = &part->GetStyle();
        // Has to come before the count of targets: a lone segment, or a bar with its segments,
        // stands for the bar and would otherwise be taken as a segment or as several objects.
        found = T::kPart;
    } else if (LO* bar = GetSelectedSegmentedBarObject(window)) {
        style = &bar->GetStyle();
        found = bar->GetKind();
    } else {
        const std::vector<LO*> objects = StyleTargets(layout->GetObjectStore());
        if (objects.empty()) {
            style = &layout->BackgroundStyle();
            found = T::kLayoutBackground;
        } else if (objects.size() == 1) {
            style = &objects.front()->GetStyle();
            found = objects.front()->GetKind();
        }
    }
    if (type)
        *type = found;
    return style;
}

// True only if a style name was found. The type is filled in even when the answer is false, as
// long as there is a layout, and GetSelectionStyleFacts relies on that.
bool LayoutCommands::GetSelectedStyleNameAndType(TNDocWindow& window, std::string& name, uint8_t& type)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return false;
    if (const Vireo::LayoutPart* part = SelectedPart(window)) {
        type = T::kPart;
        name = part->GetStyle().styleName;
        return !name.empty();
    }
    std::vector<LO*> objects = StyleTargets(layout->GetObjectStore());
    // Segments are left out so that a bar selected with its segments isn't taken for a mixed
    // selection.
    std::erase_if(objects, [](const LO* o) { return IsSegment(*o); });
    if (objects.empty()) {
        type = T::kLayoutBackground;
        name = layout->GetBackgroundStyle().styleName;
        return !name.empty();
    }
    std::string running;
    bool named = false, allShapes = true;
    uint8_t runningType = objects.front()->GetKind();
    for (size_t i = 0; i < objects.size(); ++i) {
        const LO& object = *objects[i];
        const std::string& own = object.GetStyle().styleName;
        // The first name found becomes the running one. A later object with another name, or none,
        // empties it, and because named stays true it is not filled again: "A", "A", "B" ends with
        // no name.
        if (!named && !own.empty()) {
            running = own;
            named = true;
        } else if (named && own != running)
            running.clear();
        if (i == 0) {
            allShapes = T::IsShapeBased(object.GetKind());
            continue;
        }
        const uint8_t kind = object.GetKind();
        // The first two objects, if both are shape-based, give kShape even when their kinds are
        // equal. Once some object isn't shape-based, the type lasts only while the kinds agree,
        // and kUnknown then stays.
        if (allShapes && T::IsShapeBased(runningType) && T::IsShapeBased(kind))
            runningType = T::kShape;
        else if (runningType != T::kUnknown && runningType != kind)
            runningType = T::kUnknown;
        allShapes = allShapes && T::IsShapeBased(kind);
    }
    type = runningType;
    if (running.empty())
        return false;
    name = running;
    return true;
}

SelectionStyleFacts LayoutCommands::GetSelectionStyleFacts(TNDocWindow& window)
{
    SelectionStyleFacts facts;
    const auto& layout = window.GetLayout();
    if (!layout)
        return facts;
    std::string name;
    if (GetSelectedStyleNameAndType(window, name, facts.type))
        facts.current = name;
    // Works even if no name was found, because the type is reported separately from the result.
    facts.mixedTypes = facts.type == T::kUnknown;
    std::vector<const Vireo::ObjectStyle*> styles;
    std::vector<const Vireo::ObjectStyle*> changes;
    if (const Vireo::LayoutPart* part = SelectedPart(window)) {
        styles.push_back(&part->GetStyle());
        // A part's alternate style counts for own changes but not for the style names, which come
        // from the main style only.
        changes = { &part->GetStyle(), &part->GetAlternateStyle() };
    } else {
        // A segment counts through its selected bar.
        for (const LO* object : StyleTargets(layout->GetObjectStore())) {
            // Without this a bar selected with its segments would give several styles and
            // facts.single would be false.
            const LO* bar = IsSegment(*object) ? object->GetContainerObject() : nullptr;
            if (!bar || !bar->HasFlag(LO::kSelected))
                styles.push_back(&object->GetStyle());
        }
        if (styles.empty())
            styles.push_back(&layout->GetBackgroundStyle());
        changes = styles;
    }
    facts.single = styles.size() == 1;
    for (const Vireo::ObjectStyle* style : styles) {
        if (style->styleName.empty())
            continue;
        facts.usesNamedStyle = true;
        facts.names.insert(style->styleName);
    }
    for (const Vireo::ObjectStyle* style : changes)
        facts.hasLocalChanges = facts.hasLocalChanges || !style->local.IsEmpty();
    return facts;
}

std::vector<std::pair<std::string, uint32_t>> LayoutCommands::BuildStyleMenu(TNDocWindow& window)
{
    std::vector<std::pair<std::string, uint32_t>> items;
    if (!window.GetLayout())
        return items;
    SelectionPropMgr& manager = window.GetSelectionPropMgr();
    // The manager has to look at the selection afresh before its command names are read. The
    // number stored with each name is what ApplyStyleToSelection later turns back into that name.
    manager.PropertiesMayHaveChanged(false);
    manager.AnalyzeSelectedObjects(LO::kNoObjectKey, true);
    // Commands count in name order, so the map's order is the menu's.
    for (const auto& [command, name] : manager.GetStyleCommandNames())
        items.emplace_back(name.ToUTF8(), command);
    return items;
}

Vireo::Error LayoutCommands::ApplyStyleToSelection(TNDocWindow& window, uint32_t command)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return Vireo::Error(Vireo::DBErr::kCancelled);
    // A command the manager has no name for is no error; nothing is changed.
    const std::string name = window.GetSelectionPropMgr().GetStyleNameForCommand(command).ToUTF8();
    if (name.empty())
        return {};
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    const Vireo::ThemeDef& local = layout->GetLocalStyles();
    if (Vireo::LayoutPart* part = SelectedPart(window)) {
        // A style deleted in this layout for a given type must not be given out again for it. The
        // same test is made below for each object's kind and for the background.
        if (!local.IsDeleted(name, T::kPart))
            TakeName(part->GetStyle(), name);
        if (part->GetType() == Vireo::LayoutPart::kBody) {
            Vireo::ObjectStyle& alternate = part->GetAlternateStyle();
            // The alternate style follows only if the theme has a custom style of that name for
            // it. Otherwise it is emptied, so that it doesn't keep the look of an earlier style.
            if (layout->GetTheme().GetStyles().HasCustomStyle(name, T::kBodyPartAlt))
                TakeName(alternate, name);
            else
                Forget(alternate);
        }
    } else {
        bool applied = false;
        std::vector<LO*> targets = DefaultStyleTargets(store);
        // DefaultStyleTargets lets groups through, but a group takes no named style.
        std::erase_if(targets, [](const LO* o) { return o->GetKind() == LO::kGroup; });
        for (LO* object : targets) {
            if (local.IsDeleted(name, object->GetKind()))
                continue;
            Name(store, *object, name);
            applied = true;
            // When the panels share one style, all of them are named, since naming just the
            // selected one would leave them different.
            if (LO* tabs = SharedStyleTabControl(*object))
                for (LO* panel : Children(store, *tabs))
                    Name(store, *panel, name);
            if (object->GetKind() == LO::kSegmentedBar)
                for (LO* segment : Children(store, *object))
                    Name(store, *segment, name);
        }
        // The count is tested, not the list of targets, so a selection holding only groups or
        // slide panels doesn't restyle the background.
        if (store.GetSelectedCount() == 0 && !local.IsDeleted(name, T::kLayoutBackground)) {
            TakeName(layout->BackgroundStyle(), name);
            applied = true;
        }
        // If every target was passed over, nothing has changed and the command isn't finished.
        if (!applied)
            return {};
    }
    FinishCommand(window);
    return {};
}

Vireo::Error LayoutCommands::RedefineStyle(TNDocWindow& window)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return Vireo::Error(Vireo::DBErr::kCancelled);
    uint8_t type = T::kUnknown;
    Vireo::ObjectStyle* style = GetSelectedObjectStyle(window, &type);
    if (!style)
        return {};
    bool changed = false;
    // The own values are dropped only after the layout has taken them into the named style. A true
    // result is an error, and the values then stay where they are so that they aren't lost.
    const auto redefine = [&](Vireo::ObjectStyle& s, uint8_t t) {
        if (layout->RedefineStyle(s, t))
            return;
        s.local = {};
        changed = true;
    };
    redefine(*style, type);
    // The selected object's own style has been handled above; its relatives follow so that they
    // don't keep values that differ from the redefined style.
    if (type == LO::kTabPanel)
        if (LO* tabs = GetSelectedTabLayoutObject(window))
            redefine(tabs->GetStyle(), tabs->GetKind());
    if (type == LO::kSegmentedBar)
        if (LO* bar = GetSelectedSegmentedBarObject(window))
            for (LO* segment : Children(layout->GetObjectStore(), *bar))
                redefine(segment->GetStyle(), segment->GetKind());
    if (Vireo::LayoutPart* part = SelectedPart(window); part && part->GetType() == Vireo::LayoutPart::kBody) {
        Vireo::ObjectStyle& alternate = part->GetAlternateStyle();
        // An alternate style without a name gets a style created under the main style's name from
        // its present values, and takes that name only if the creation succeeds. If it is already
        // named, or the main style isn't, it is redefined like any other.
        if (!style->styleName.empty() && alternate.styleName.empty()) {
            if (!layout->CreateStyle(style->styleName, T::kBodyPartAlt, alternate)) {
                TakeName(alternate, style->styleName);
                changed = true;
            }
        } else
            redefine(alternate, T::kBodyPartAlt);
    }
    // The style manager is told first and the command finished after. If every step failed,
    // neither happens.
    if (changed) {
        window.GetSelectionPropMgr().PropertiesMayHaveChanged(false);
        FinishCommand(window);
    }
    return {};
}

// Removes the name only and keeps the own values. The result tells the caller whether anything
// changed, so that only objects that used the style are marked.
bool LayoutCommands::ClearCustomStyle(Vireo::ObjectStyle& style, const std::string& name)
{
    if (style.styleName.empty() || style.styleName != name)
        return false;
    style.styleName.clear();
    return true;
}

// Callers must have checked that there is a layout and that the type is neither kUnknown nor
// kShape. The definition is removed first, then the references to it, so that nothing still names
// the deleted style.
void LayoutCommands::DeleteStyleImpl(TNDocWindow& window, const std::string& name, uint8_t type)
{
    const auto& layout = window.GetLayout();
    // The local styles are edited as a copy and put back in one step through SetLocalStyles.
    Vireo::ThemeDef local = layout->GetLocalStyles();
    local.DeleteStyle(name, type);
    // Main and alternate part styles go as a pair: deleting kPart also deletes kBodyPartAlt, and
    // deleting any other part type also deletes kPart.
    if (T::IsPartType(type))
        local.DeleteStyle(name, type == T::kPart ? T::kBodyPartAlt : T::kPart);
    // A tab control carries the same style name as its panels, so its entry goes with theirs.
    if (type == LO::kTabPanel)
        local.DeleteStyle(name, LO::kTabControl);
    layout->SetLocalStyles(std::move(local));
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    if (T::IsPartType(type)) {
        Vireo::LayoutPartList& parts = layout->GetPartList();
        for (size_t i = 0; i < parts.Count(); ++i) {
            // Both styles of each part are tested separately, because either can use the name
            // without the other.
            ClearCustomStyle(parts.GetPart(i).GetStyle(), name);
            ClearCustomStyle(parts.GetPart(i).GetAlternateStyle(), name);
        }
    } else {
        bool used = false;
        for (LO* object : store.GetAllObjects()) {
            if (object->GetKind() == LO::kGroup || !ClearCustomStyle(object->GetStyle(), name))
                continue;
            store.MarkChanged(object->GetKey(), Vireo::LayoutObjectStore::kChangedStyle);
            used = true;
        }
        // The background is looked at only when no object used the style.
        if (!used)
            ClearCustomStyle(layout->BackgroundStyle(), name);
    }
    FinishCommand(window);
}

Vireo::Error LayoutCommands::DeleteStyle(TNDocWindow& window)
{
    if (!window.GetLayout())
        return Vireo::Error(Vireo::DBErr::kCancelled);
    std::string name;
    uint8_t type = T::kUnknown;
    // If the selection has no common name or no definite type, nothing is deleted and the result
    // is still success.
    if (GetSelectedStyleNameAndType(window, name, type) && type != T::kUnknown && type != T::kShape)
        DeleteStyleImpl(window, name, type);
    return {};
}

Vireo::Error LayoutCommands::DeleteStyle(TNDocWindow& window, const std::string& name, uint8_t type)
{
    // An empty name means the style of the current selection, for which the other overload finds
    // name and type; the type passed in is then ignored.
    if (name.empty())
        return DeleteStyle(window);
    if (!window.GetLayout())
        return Vireo::Error(Vireo::DBErr::kCancelled);
    if (type == T::kUnknown || type == T::kShape)
        return {};
    DeleteStyleImpl(window, name, type);
    // The name may come from outside the selection, so the manager is told to look again at what
    // it knows about styles.
    window.GetSelectionPropMgr().PropertiesMayHaveChanged(false);
    return {};
}
