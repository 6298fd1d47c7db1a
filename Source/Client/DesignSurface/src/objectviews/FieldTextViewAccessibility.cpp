// What assistive applications read of a field and the values they set.
#include "DesignSurface/FieldTextView.h"

#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/PartsView.h"
#include "DesignSurface/TextLayoutObjectView.h"
#include "Plinth/InteractiveErrorHandler.h"
#include "Stratum/DBData.h"
#include "Stratum/DBField.h"
#include "Stratum/DBLockMgr.h"
#include "Stratum/DBSchema.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/DataEntryView.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutRecordAccess.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <cmath>
#include <optional>

namespace {

using Vireo::CoordRect;

// How far a label may lie from its field: beside it on the same line, or
// just above it.
constexpr Vireo::Coord kBesideGap = 24;
constexpr Vireo::Coord kAboveGap = 8;
constexpr Vireo::Coord kSlack = 2;

const IView* TopOf(const IView* view)
{
    while (view->GetParent())
        view = view->GetParent();
    return view;
}

// A set from outside asks nobody: a record someone else holds is refused.
class RefuseQuietly : public Vireo::InteractiveErrorHandler {
public:
    void Process(Vireo::Error&) override {}
};

bool IsValidUTF8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size() || c == 0)
            return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

}

Vireo::unistring FieldTextView::Automation_GetLabelText() const
{
    // The text object nearest to the field's left on its line, else the
    // one just above it, among the texts of the same part row.
    const IView* root = TopOf(this);
    const CoordRect field = ConvertRectToView(GetBounds(), root);
    const PartsView* row = GetPartsView();
    const TextLayoutObjectView* beside = nullptr;
    const TextLayoutObjectView* above = nullptr;
    Vireo::Coord besideGap = 0, aboveGap = 0;
    // Only the row's own views are looked at: a long list stays cheap to read.
    const IView* scope = row ? static_cast<const IView*>(row) : root;
    IView::TraverseViewAndDescendants(const_cast<IView*>(scope), [&](IView* view) {
        const auto* text = dynamic_cast<const TextLayoutObjectView*>(view);
        if (!text || !text->GetLayoutObject() || text->GetPartsView() != row || !text->IsVisibleInHierarchy())
            return;
        const CoordRect r = text->ConvertRectToView(text->GetBounds(), root);
        // On the same line: either one's middle lies within the other's
        // height (a repeating field's repetition is shorter than its label).
        const Vireo::Coord middle = r.top + r.height / 2;
        const Vireo::Coord fieldMiddle = field.top + field.height / 2;
        const bool sameLine = (middle >= field.top - kSlack && middle <= field.Bottom() + kSlack)
            || (fieldMiddle >= r.top - kSlack && fieldMiddle <= r.Bottom() + kSlack);
        const Vireo::Coord left = field.left - r.Right();
        if (sameLine && left >= -kSlack && left <= kBesideGap && (!beside || left < besideGap)) {
            beside = text;
            besideGap = left;
        }
        const Vireo::Coord up = field.top - r.Bottom();
        const bool overField = r.left >= field.left - kSlack && r.left < field.Right();
        if (overField && up >= -kSlack && up <= kAboveGap && (!above || up < aboveGap)) {
            above = text;
            aboveGap = up;
        }
    });
    if (const TextLayoutObjectView* label = beside ? beside : above)
        return label->Automation_GetValue();
    return {};
}

std::string FieldTextView::Automation_GetMeaningfulTitleForUserAsUTF8String() const
{
    const std::string title = LayoutObjectView::Automation_GetMeaningfulTitleForUserAsUTF8String();
    return title.empty() ? Automation_GetFieldName().ToUTF8() : title;
}

bool FieldTextView::Automation_IsReadOnly() const
{
    // A field that takes typing is read-only to the bus when a value set
    // now would be refused; the others are no text.
    return CanTextBecomeInteractive() && !Automation_CanSetValue();
}

bool FieldTextView::Automation_CanSetValue() const
{
    const LayoutObjectBehavior* behavior = GetBehavior();
    const Vireo::FieldLayoutObject* field = GetFieldLayoutObject();
    if (!behavior || !field || IsLayoutMode() || behavior->IsTableViewEmptyObject() || !CanTextBecomeInteractive())
        return false;
    Vireo::TNWindowModel& window = behavior->GetWindow();
    const int16_t mode = window.GetUserMode();
    const bool request = mode == Vireo::DataEntryView::kFindMode;
    if (mode != Vireo::DataEntryView::kBrowseMode && !request)
        return false;
    if (field->GetFieldFlags()
        & (request ? Vireo::FieldLayoutObject::kNoEntryInFind : Vireo::FieldLayoutObject::kNoEntryInBrowse))
        return false;
    // The field's privilege, the layout's access and a read-only file.
    Vireo::DBFieldDefinition def;
    uint64_t table = 0, id = 0;
    if (field->GetOwningPortal()) {
        uint64_t alias = 0;
        id = Vireo::ActiveObjectBase::ResolvePortalField(window, *field, alias, def);
        table = alias ? window.GetFileUser().GetSchema().GetAliasTable(alias) : 0;
    } else {
        id = Vireo::ActiveObjectBase::ResolveField(window, *field, def);
        table = window.GetLayoutTable();
    }
    if (!id || !table)
        return false;
    const Vireo::DBField engineField(window.GetFileUser(), table, Vireo::HBAbstractKey::Serial(id));
    const int32_t access = Vireo::LayoutRecordAccess(window);
    if (Vireo::DataEntryModel::CanModifyField(engineField, access, request))
        return false;
    // A record another user is editing.
    if (!request && !field->GetOwningPortal() && GetMainRow()
        && Vireo::DBLockMgr::sLockMgr.Check(window.GetFileUser(), table, GetMainRow()))
        return false;
    return true;
}

bool FieldTextView::Automation_SetValueFromUTF8String(const std::string& utf8)
{
    if (!Automation_CanSetValue() || !IsValidUTF8(utf8))
        return false;
    const LayoutObjectBehavior* behavior = GetBehavior();
    const Vireo::FieldLayoutObject* field = GetFieldLayoutObject();
    Vireo::TNWindowModel& window = behavior->GetWindow();
    Vireo::DataEntryModel& entry = window.GetDataEntryModel();
    const Vireo::LayoutObject::Key key = field->GetKey();
    const int16_t repetition = behavior->GetRepetition();
    const LayoutObjectView* interactive = Automation_GetActiveInteractiveView();
    const bool wasEdited = interactive && (interactive == this || IsActiveOriginalView());
    const bool wasOpen = entry.IsRecordOpen();
    RefuseQuietly refuse;
    Vireo::InteractiveErrorHandler::Installer installed(refuse);
    // Entered as a click enters it, in its row.
    if (!wasEdited) {
        const PartsView* row = GetPartsView();
        const int64_t offset = row ? row->GetRecOffset() : 0;
        if (entry.GotoObject(key, repetition, GetPortalRowOffset(),
                offset > 0 ? std::optional<int64_t>(offset) : std::nullopt, nullptr, Vireo::TNStyle::kNormal))
            return false;
    }
    Vireo::ActiveObjectBase* active = entry.GetActiveObject();
    if (!active || active->GetObjectKey() != key || active->GetRepetition() != repetition)
        return false;
    auto giveUp = [&] {
        if (wasEdited)
            return false;
        (void)entry.ExitObject(false);
        if (!wasOpen)
            entry.AbortRecord();
        return false;
    };
    const Vireo::unistring value = Vireo::unistring::FromUTF8(utf8);
    // A value the field's type cannot hold is refused here, before the
    // field would report it.
    if (window.GetUserMode() == Vireo::DataEntryView::kBrowseMode) {
        Vireo::DBData typed;
        if (typed.SetAsText(value, active->GetFieldDefinition().dataType))
            return giveUp();
    }
    // The keyboard's path: the record is taken for editing (its lock), the
    // text replaced as one step.
    if (active->PutValueListEntry(Vireo::DBData::Text(value), true, false, false))
        return giveUp();
    if (wasEdited)
        return true;
    // Kept as a click outside the field keeps it; a record being edited
    // already keeps the value with its other edits.
    if (Vireo::Error e = wasOpen ? entry.ExitObject(true) : entry.CommitRecord())
        return giveUp();
    return true;
}
