/*
 * Chooses the database field behind a layout field object or a merge field in text. A field object
 * stores its field as an "alias::field" name, so the code turns that name into catalog keys for
 * the dialog and turns the chosen keys back into a name. LAY_SpecifyField drives the work for
 * field objects: it finds the target, runs the dialog, applies or removes through
 * ApplyChosenField, which may add a text label, and then refreshes the selection attributes. It
 * takes no undo snapshot itself and relies on the caller's undo step.
 */
#include "layoutmode/LAY_SpecifyField.h"

#include "dialogs/CSpecifyFieldDialog.h"
#include "dialogs/TNError.h"
#include "docwindow/TNDocWindow.h"
#include "layoutmode/LAY.h"
#include "LAY_FormatSelection.h"
#include "layoutmode/LAY_NewObject.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/TSelectionAttrs.h"

#include "CoreText/CTFont.h"
#include "CoreText/CTLine.h"
#include "Plinth/CharacterStyle.h"
#include "Stratum/DBCatalog.h"
#include "Stratum/DBField.h"
#include "Stratum/DBSchema.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TextLayoutObject.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using LO = Vireo::LayoutObject;
using S = Vireo::TNStyle;

constexpr uint8_t kFieldSettings = 5;
// Set on the object a cancelled new field's command removes.
constexpr uint32_t kVolatileRemove = 4;
constexpr int kLabelGap = 11, kLabelPadding = 9;

// The theme's value for the kind, else its default's.
const S::Value* ThemeValue(const Vireo::TNTheme& theme, uint8_t kind, S::Property property)
{
    // A value set for the kind itself wins; otherwise kind 0 supplies the default. The result is
    // null when neither has the property, so callers need a fallback of their own.
    if (const S::Value* value = theme.GetKindStyle(kind).Get(S::kSelf, S::kNormal, property))
        return value;
    return theme.GetKindStyle(0).Get(S::kSelf, S::kNormal, property);
}

// The font a kind's text takes in the theme.
CoreText::CTFontRef ThemeFont(const Vireo::TNTheme& theme, uint8_t kind)
{
    const S::Value* family = ThemeValue(theme, kind, S::kFontFamily);
    const S::Value* size = ThemeValue(theme, kind, S::kFontSize);
    // The variant is checked before it is read, so a missing family or one of another type falls
    // back instead of throwing. The size is treated alike, and a size of zero or less also becomes
    // 12.
    const std::string name = family && std::holds_alternative<std::string>(*family) ? std::get<std::string>(*family) : "DejaVu Sans";
    const double points = size && std::holds_alternative<S::Length>(*size) ? std::get<S::Length>(*size).value : 12;
    return CoreText::CTFont::Create(name, points > 0 ? points : 12);
}

double PaddingTop(const Vireo::TNTheme& theme, uint8_t kind)
{
    const S::Value* value = ThemeValue(theme, kind, S::kPaddingTop);
    return value && std::holds_alternative<S::Length>(*value) ? std::get<S::Length>(*value).value : 0;
}

Vireo::unistring FieldName(Vireo::TNFileUser& file, const Vireo::DBFieldSpec& spec)
{
    Vireo::DBSchema& schema = file.GetSchema();
    Vireo::unistring name;
    // Fields are listed per table, not per alias, so the alias is resolved to its table first. The
    // name stays empty when the lookup fills in nothing, and callers test for that.
    schema.GetFieldCatalog(schema.GetAliasTable(spec.alias)).GetMemberName(Vireo::HBAbstractKey::Serial(spec.field), name);
    return name;
}

// A text object with the field's name, its right edge a little left of the
// field, its text on the field's first baseline; before the field in the
// order and inside the field's container when it fits there.
void CreateLabel(TNDocWindow& window, Vireo::FieldLayoutObject& field, const Vireo::unistring& name)
{
    const auto& layout = window.GetLayout();
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    const Vireo::TNTheme& theme = layout->GetTheme();
    auto labelFont = ThemeFont(theme, LO::kText);
    // A classic theme labels in the next smaller menu size.
    int16_t labelSize = 0;
    if (theme.IsClassic() && labelFont) {
        Vireo::CharacterStyle style;
        style.size = float(labelFont->Size());
        // A result of zero means no smaller size applies: the theme font stays, and no local font
        // size is set on the label further down.
        labelSize = CalcFieldLabelSize(style, false);
        if (labelSize > 0)
            labelFont = CoreText::CTFont::Create(labelFont->Family(), labelSize);
    }
    const auto fieldFont = ThemeFont(theme, LO::kField);
    CoreText::CTAttributes attributes { labelFont, std::nullopt, std::nullopt, false };
    const auto line = CoreText::CTLine::Create(name.str().data(), name.str().size(), attributes);
    // The label is as wide as its text rounded up plus the padding. A text 40.2 wide gives 41 + 9
    // = 50; with the field's left edge at 100, the label runs from 39 to 89, which leaves the gap
    // of 11.
    const int width = int(std::ceil(line ? line->GetTypographicWidth() : 0)) + kLabelPadding;
    const Vireo::XRect& f = field.GetBounds();
    int left = f.left - kLabelGap - width;
    // Field top, padding and field ascent give the field's first baseline; taking off the label's
    // ascent gives the top at which the label's own baseline meets it. Fonts of different sizes
    // therefore still line up.
    const int top = int(std::lround(f.top + PaddingTop(theme, LO::kField) + fieldFont->Ascent() - labelFont->Ascent() - 1));
    const int height = int(std::ceil(labelFont->Ascent() + labelFont->Descent() + labelFont->Leading())) + 3;
    // Only the position is limited, not the width: a label of 50 for a field at 30 would start at
    // -31 and is moved to run from 0 to 50.
    if (left < 0)
        left = 0;
    const Vireo::XRect bounds { int16_t(top), int16_t(left), int16_t(top + height), int16_t(left + width) };

    auto label = std::make_unique<Vireo::TextLayoutObject>();
    // A label takes the new-object attributes' anchors, never their
    // sliding, printing or selection.
    TSelectionAttrs taken;
    LAY_InitObject(window, LO::kText, { double(bounds.left), double(bounds.top), double(width), double(height) }, *label, taken);
    constexpr uint32_t kNotForLabels = 0x1 | LO::kSlideUp | LO::kSlideLeft | LO::kSlideShrinkEnclosing
        | LO::kNonPrinting | LO::kSlideUpDirectlyAbove | LO::kSelected;
    // Cleared after LAY_InitObject, which may have set these flags from the new-object attributes.
    label->SetFlags(label->GetFlags() & ~kNotForLabels);
    label->SetText(name);
    label->SetBounds(bounds);
    // Right alignment keeps the text next to the field even when the label is wider than its text.
    label->GetStyle().local.Set(S::kText, S::kNormal, S::kTextAlign, std::string("right"));
    if (labelSize > 0)
        label->GetStyle().local.Set(S::kSelf, S::kNormal, S::kFontSize, S::Length { float(labelSize), S::Length::kPoints });
    LO::Key container = field.GetContainer();
    // The label has to lie wholly within the container: its right and bottom edges may not even
    // touch the container's. Otherwise it is added without a container.
    if (const LO* holder = store.GetObject(container)) {
        const Vireo::XRect& c = holder->GetBounds();
        if (bounds.left < c.left || bounds.top < c.top || bounds.right >= c.right || bounds.bottom >= c.bottom)
            container = LO::kNoObjectKey;
    }
    LO::Key key = LO::kNoObjectKey;
    // The label now belongs to the store and is reached by key from here on. If adding fails, the
    // field is left without a label key.
    if (store.AddObject(std::move(label), container, &key) || !key)
        return;
    field.SetLabelKey(key);
    // The order is adjusted only when the label and the field share a container, since otherwise
    // they are not siblings.
    if (container == field.GetContainer())
        store.Reorder(key, field.GetKey(), true);
    LAY_ApplyContainmentStyle(*layout, *store.GetObject(key), true, false);
}

}

bool LAY_FieldSpecOf(Vireo::TNFileUser& file, const Vireo::FieldLayoutObject& field, Vireo::DBFieldSpec& spec)
{
    const std::u16string& name = field.GetFieldName().str();
    // The split is at the first pair of colons: "Orders::Total" gives alias "Orders" and field
    // "Total". A name without colons cannot be resolved.
    const size_t colons = name.find(u"::");
    if (colons == std::u16string::npos)
        return false;
    Vireo::DBSchema& schema = file.GetSchema();
    // Each lookup runs only if the one before it gave a nonzero key, so an unknown alias, table or
    // field ends in the same failure. The caller's spec is written only when all of them succeed.
    const uint64_t alias = schema.FindTableAlias(Vireo::unistring(name.substr(0, colons)));
    const uint64_t table = alias ? schema.GetAliasTable(alias) : 0;
    const uint64_t key = table ? schema.FindField(table, Vireo::unistring(name.substr(colons + 2))) : 0;
    if (!key)
        return false;
    spec = { alias, key, field.GetFirstRepetition() };
    return true;
}

bool SpecifyFieldDialog(TNDocWindow& window, Vireo::DBFieldSpec& spec, bool isNew, bool& createLabel)
{
    Vireo::TNFileUser& file = window.GetFileUser();
    const auto& layout = window.GetLayout();
    const uint64_t current = layout ? file.GetSchema().FindTableAlias(layout->GetTableAliasKey()) : 0;
    // The label option goes in with the caller's value and is read back only after a confirmed
    // choice, so a cancel leaves createLabel unchanged.
    CSpecifyFieldDialog dialog(file, spec, createLabel, isNew && createLabel, {}, current);
    if (dialog.DoModal() != 1 || !dialog.WasFieldChosen())
        return false;
    createLabel = dialog.GetOption();
    return true;
}

bool LAY_SpecifyMergeField(TNDocWindow& window, Vireo::unistring& text)
{
    Vireo::TNFileUser& file = window.GetFileUser();
    const auto& layout = window.GetLayout();
    const uint64_t current = layout ? file.GetSchema().FindTableAlias(layout->GetTableAliasKey()) : 0;
    // Starts on the layout's own table alias with no field chosen and the first repetition.
    Vireo::DBFieldSpec spec { current, 0, 1 };
    CSpecifyFieldDialog dialog(file, spec, false, false, {}, current);
    if (dialog.DoModal() != 1 || !dialog.WasFieldChosen())
        return false;
    const Vireo::unistring name = FieldName(file, spec);
    if (name.empty())
        return false;
    Vireo::unistring alias;
    // A field of the layout's own alias is written without a prefix, as in <<Total>>; a field of
    // another alias carries it, as in <<Orders::Total>>. The text parameter is written only on
    // success.
    if (spec.alias != current)
        file.GetSchema().GetTableAliasCatalog().GetMemberName(Vireo::HBAbstractKey::Serial(spec.alias), alias);
    text = Vireo::unistring(u"<<") + (alias.empty() ? name.str() : alias.str() + u"::" + name.str()) + u">>";
    return true;
}

void ApplyChosenField(TNDocWindow& window, Vireo::FieldLayoutObject& field, const Vireo::DBFieldSpec& given,
    bool remove, bool createLabel, bool duplicate)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return;
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    Vireo::TNFileUser& file = window.GetFileUser();
    if (remove) {
        // A cancelled duplicate is removed in any case. Another new field is removed only if its
        // name does not resolve to a field, so one that already shows a real field stays. The
        // pointer held by the caller is no longer valid after a removal.
        Vireo::DBFieldSpec own;
        if (duplicate || !LAY_FieldSpecOf(file, field, own))
            store.RemoveObject(field.GetKey());
        return;
    }
    if (field.HasFlag(LO::kLocked)) {
        TNError::HandleError(TNError(Vireo::Error(kLockedObjectsSkipped)));
        return;
    }
    Vireo::DBSchema& schema = file.GetSchema();
    const uint64_t table = schema.GetAliasTable(given.alias);
    Vireo::DBFieldDefinition definition;
    // Nothing on the field has been changed up to here, so an alias without a table or a field
    // without a definition leaves the object as it was.
    if (!table || schema.GetFieldDefinition(table, given.field, definition))
        return;
    Vireo::unistring alias;
    schema.GetTableAliasCatalog().GetMemberName(Vireo::HBAbstractKey::Serial(given.alias), alias);
    const Vireo::unistring name = FieldName(file, given);
    if (definition.dataType == Vireo::DBDataType::kContainer)
        field.SetDisplayType(Vireo::FieldLayoutObject::kEditBox);
    Vireo::DBFieldSpec spec = given;
    const int16_t maximum = std::max<int16_t>(definition.repetitions, 1);
    // A first repetition outside 1 to the maximum becomes the maximum, not 1: with five
    // repetitions defined, both 0 and 9 turn into 5.
    if (spec.repetition < 1 || maximum < spec.repetition)
        spec.repetition = maximum;
    field.SetFieldName(alias + u"::" + name.str());
    field.SetFirstRepetition(spec.repetition);
    const int shown = field.GetRepetitionCount();
    // Counts the repetitions from the first shown one to the last. With a maximum of 10 and a
    // first of 8, 3 remain: a count of -5 becomes -3, keeping its sign, while a count of 2 stays.
    const int available = maximum - spec.repetition + 1;
    if (available < std::abs(shown))
        field.SetRepetitionCount(int16_t(shown < 0 ? -available : available));
    store.MarkChanged(field.GetKey(), Vireo::LayoutObjectStore::kChangedStyle);
    if (createLabel && !name.empty())
        CreateLabel(window, field, name);
}

bool LAY_SpecifyField(TNDocWindow& window, LO::Key key, bool isNew, uint8_t toolMode, bool duplicate)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return false;
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    // A key that is not a field object is no error: the selected field is used instead, and the
    // call fails only when there is none either.
    auto* target = dynamic_cast<Vireo::FieldLayoutObject*>(store.GetObject(key));
    if (!target)
        target = dynamic_cast<Vireo::FieldLayoutObject*>(store.GetObject(FindSelectedObjectByType(window, LO::kField)));
    if (!target)
        return false;
    // Kept because ApplyChosenField may remove the object; after that the target can only be
    // looked up by key.
    const LO::Key targetKey = target->GetKey();
    SelectionPropMgr& props = window.GetSelectionPropMgr();
    // The selection attributes get their own copy of the field, taken before the change. The field
    // name and repetitions are brought up to date in it further down.
    props.GetSelectionAttrs().SetFieldObject(
        std::unique_ptr<Vireo::FieldLayoutObject>(static_cast<Vireo::FieldLayoutObject*>(target->Clone().release())));

    Vireo::DBFieldSpec spec;
    if (!LAY_FieldSpecOf(window.GetFileUser(), *target, spec)) {
        // A field without a resolvable name opens the dialog on the layout's own table alias with
        // no field chosen.
        spec = {};
        spec.alias = window.GetFileUser().GetSchema().FindTableAlias(layout->GetTableAliasKey());
    }
    bool createLabel = true;
    const bool confirmed = SpecifyFieldDialog(window, spec, isNew, createLabel);
    // Cancelling removes only a new field. For an existing one neither branch applies, and the
    // object stays as it was.
    const bool remove = isNew && !confirmed;
    if (confirmed || remove) {
        // Cleared on every object first, so that a mark from an earlier cancel does not remain
        // beside the new one.
        store.SetVolatileFlagAllObjects(kVolatileRemove, false);
        if (remove)
            store.SetVolatileFlag(targetKey, kVolatileRemove, true);
    }
    const bool formatAfter = toolMode != 0 && !duplicate;
    // When formatting is to follow, a locked field is passed over here, so ApplyChosenField does
    // not report its locked-object error.
    if ((confirmed || remove) && !(formatAfter && target->HasFlag(LO::kLocked)))
        ApplyChosenField(window, *target, spec, remove, createLabel, duplicate);
    // A cancelled new field is gone now.
    target = dynamic_cast<Vireo::FieldLayoutObject*>(store.GetObject(targetKey));
    // The formatting that follows keeps the repetitions the field now has.
    Vireo::FieldLayoutObject& prototype = props.GetSelectionAttrs().GetFieldObject();
    // The copy in the attributes still has the old field name and repetitions; without this,
    // formatting from it could put them back.
    if (target) {
        prototype.SetFieldName(target->GetFieldName());
        prototype.SetFirstRepetition(target->GetFirstRepetition());
        prototype.SetRepetitionCount(target->GetRepetitionCount());
    }
    window.MarkLayoutViewForRebuild();
    props.PropertiesMayHaveChanged(false);
    // Formatting runs inside the caller's undo step.
    if (confirmed && formatAfter && store.GetObject(targetKey))
        LAY_FormatSelection(window, kFieldSettings, false, store.GetObject(targetKey), true);
    return confirmed;
}
