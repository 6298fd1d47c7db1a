// What assistive technologies read of layout object views.
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/IActiveObjectView.h"

#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/PartsView.h"
#include "Plinth/ParamText.h"
#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBData.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBResource.h"
#include "Trellis/DataEntryView.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/LayoutPart.h"
#include "Trellis/LayoutPartList.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <cstdlib>
#include <string>

namespace {

constexpr int16_t kStrings = 129;
constexpr int16_t kRepetitionOfString = 1286;

}

// Text comes back for the tooltip type only, so requests for a title or help text are empty and
// callers need a fallback.
Vireo::unistring LayoutObjectView::CalcObjectText(int32_t type) const
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    // Only the tooltip has a calculation; accessibility titles and help have none of their own.
    if (!object || !m_behavior || type != kObjectTextTooltip || object->GetTooltip().empty())
        return {};
    Vireo::TNWindowModel& window = m_behavior->GetWindow();
    const auto& layout = window.GetLayout();
    // The layout supplies the table that field names in the calculation are resolved against, so
    // nothing can be parsed without it.
    if (!layout)
        return {};
    Vireo::TNFileUser& user = window.GetFileUser();
    Vireo::DBSchema& schema = user.GetSchema();
    Vireo::DBCalcFormula formula;
    // A calculation that does not parse or evaluate gives no text.
    if (formula.Parse(object->GetTooltip(), schema.FindTableAlias(layout->GetTableAliasKey()), schema))
        return {};
    Vireo::DBData value;
    // Evaluated for the row this view shows, so the same object can give a different tooltip in
    // each row of a list.
    if (formula.Evaluate(user, GetMainRow(), value))
        return {};
    return value.GetAsText();
}

std::string LayoutObjectView::Automation_GetMeaningfulTitleForUserAsUTF8String() const
{
    const Vireo::unistring label = Automation_GetLabelText();
    // The label is preferred and the description is the fallback; if both are empty, the title is
    // empty too.
    return (label.empty() ? Automation_GetObjectDescription() : label).ToUTF8();
}

std::string LayoutObjectView::Automation_GetAutomationIdentificationAsUTF8String() const
{
    // Built from the view's ID and not the object's key, because one object can have several
    // views, for example one for each repetition.
    return "Layout Object: " + std::to_string(GetViewID());
}

std::string LayoutObjectView::Automation_GetAutomationDescriptionAsUTF8String() const
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (!object)
        return {};
    Vireo::unistring description = Automation_GetObjectDescription();
    const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(object);
    // The count may carry a sign, so -3 is read as 3. Objects that are not fields count as 0 and
    // get no repetition text.
    const int count = field ? std::abs(int(field->GetRepetitionCount())) : 0;
    if (description.empty() && count > 1) {
        Vireo::unistring repetition = Vireo::DBResourceCacher::sDefaultResourceCacher->GetResourceString(kStrings,
            kRepetitionOfString);
        // The resource text is a pattern filled with the repetition first and the count second:
        // the second of three repetitions passes "2" and "3". The field name and a space are put
        // in front.
        Vireo::Unicode::ParamText(repetition, Vireo::unistring::FromUTF8(std::to_string(GetRepetition())),
            Vireo::unistring::FromUTF8(std::to_string(count)), {}, {});
        description = Automation_GetFieldName() + u" " + repetition;
    }
    return description.ToUTF8();
}

std::string LayoutObjectView::Automation_GetLocalisedHelpTextAsUTF8String() const
{
    Vireo::unistring help = CalcObjectText(kObjectTextHelp);
    // CalcObjectText has nothing for the help type, so what is read out here is the tooltip's
    // text.
    if (help.empty())
        help = CalcObjectText(kObjectTextTooltip);
    return help.ToUTF8();
}

Vireo::unistring LayoutObjectView::Automation_GetObjectName() const
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    return object ? object->GetName() : Vireo::unistring();
}

Vireo::unistring LayoutObjectView::Automation_GetObjectDescription() const
{
    return CalcObjectText(kObjectTextTitle);
}

Vireo::unistring LayoutObjectView::Automation_GetFieldName() const
{
    const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(GetLayoutObject());
    if (!field)
        return {};
    const Vireo::unistring& name = field->GetFieldName();
    // Drops the part up to the first "::", so "Orders::Total" becomes "Total"; the 2 is the length
    // of the separator. A name without it is returned whole.
    const size_t sep = name.find(u"::");
    return sep == Vireo::unistring::npos ? name : name.substr(sep + 2);
}

Vireo::unistring LayoutObjectView::Automation_GetDisplayingText() const
{
    LayoutObjectRenderProxy* proxy = GetProxy();
    if (!proxy)
        return {};
    // Marked dirty before the text is read, so that the proxy does not answer from field data it
    // held earlier.
    proxy->SetFieldDataDirty();
    return proxy->GetText(true);
}

Vireo::unistring LayoutObjectView::Automation_GetLabelText() const
{
    // Layouts keep no link from an object to its label yet.
    return {};
}

// Focus means being selected in layout mode. In other modes it means being the active view, and
// the original view behind it counts as well.
bool LayoutObjectView::Automation_HasFocus() const
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (IsLayoutMode())
        return object && object->HasFlag(Vireo::LayoutObject::kSelected);
    return IsActiveView(true);
}

bool LayoutObjectView::IsActiveOriginalView() const
{
    IActiveObjectView* active = m_behavior ? m_behavior->GetActiveObjectView() : nullptr;
    // Narrower than IsActiveView(true): a view that is merely hosted by the active one does not
    // count here.
    return active && active->GetOriginalView() == this;
}

LayoutObjectView* LayoutObjectView::Automation_GetActiveInteractiveView() const
{
    IActiveObjectView* active = m_behavior ? m_behavior->GetActiveObjectView() : nullptr;
    return active ? active->GetInteractiveView() : nullptr;
}

bool LayoutObjectView::Automation_IsTableItem() const
{
    // An object in a portal row is an item regardless of the view style. Otherwise the row's last
    // part must be a body and the layout must be in table view.
    if (GetPortalRow())
        return true;
    const PartsView* row = GetPartsView();
    const Vireo::LayoutPart* last = row ? row->GetLastLayoutPart() : nullptr;
    return last && last->GetType() == Vireo::LayoutPart::kBody && IsCoreTableView();
}

int64_t LayoutObjectView::Automation_GetRow() const
{
    const PartsView* row = GetPartsView();
    // Returns 0 without a parts view, which cannot be told apart from a row whose offset is 0.
    return row ? row->GetRecOffset() : 0;
}

// Counts from 1, and 0 means no column. If the store holds a header object followed by body
// objects A and B, the header is skipped, A is 1 and B is 2.
int32_t LayoutObjectView::Automation_GetColumn() const
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    const PartsView* row = GetPartsView();
    if (!object || !row || !m_behavior)
        return 0;
    const Vireo::TNLayout* layout = m_behavior->GetWindow().GetLayout().get();
    if (!layout)
        return 0;
    const Vireo::LayoutPartList& parts = layout->GetPartList();
    const int body = parts.FindPart(Vireo::LayoutPart::kBody);
    if (body < 0)
        return 0;
    // Columns are the body's objects in their order on the layout.
    const Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    int32_t column = 0;
    for (size_t i = 0; i < store.Count(); ++i) {
        const Vireo::LayoutObject& o = store.GetObjectAt(i);
        // The top edge decides which part an object belongs to. Objects inside containers are not
        // counted, so asking for the column of one runs through the whole store and ends in 0.
        if (!o.IsTopLevelObject() || parts.PartAt(o.GetBounds().top) != body)
            continue;
        ++column;
        // Compared by key, the object's identity in the layout, after the counter has gone up, so
        // the match includes itself.
        if (o.GetKey() == object->GetKey())
            return column;
    }
    return 0;
}

bool LayoutObjectView::Automation_IsDynamicInvisible() const
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    // A missing or deleted object counts as invisible, so assistive technologies are not led to
    // something that is no longer there.
    if (!object || object->HasFlag(Vireo::LayoutObject::kDeleted) || !IsObjectVisible(true))
        return true;
    const Vireo::LayoutObject* popover = object->GetOwningPopover();
    // An object on a popover is also invisible while another popover, or none, is the active one.
    // Without a layout to ask, the popover does not hide it.
    return popover && m_behavior && m_behavior->GetWindow().GetLayout()
        && m_behavior->GetWindow().GetLayout()->GetObjectStore().GetActivePopover() != popover->GetKey();
}
