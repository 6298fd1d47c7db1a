/*
 * Reads and writes the bar's own attributes by name and works out which child segment is active.
 * The formula may name a segment by its place or by its object name.
 */
#include "Trellis/SegmentedBarLayoutObject.h"

#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBData.h"
#include "Stratum/DBSchema.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/PortalLayoutObject.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <cmath>

namespace Vireo {

void SegmentedBarLayoutObject::GetKindAttributes(Attributes& a) const
{
    a.emplace_back("vertical", LayoutAttr::FromInt(m_vertical));
    a.emplace_back("active", LayoutAttr::FromInt(m_active));
    // Left out when there is no formula.
    if (!m_activeCalc.empty())
        a.emplace_back("activeSegmentCalc", LayoutAttr::FromText(m_activeCalc));
}

bool SegmentedBarLayoutObject::SetKindAttribute(std::string_view name, std::string_view value)
{
    if (name == "vertical") return LayoutAttr::ToIntOf(value, m_vertical, 0, 1);
    if (name == "active") return LayoutAttr::ToIntOf(value, m_active, -32768, 32767);
    if (name == "activeSegmentCalc") { m_activeCalc = LayoutAttr::ToText(value); return true; }
    return false;
}

// Any failure, from a missing layout to a formula that does not parse, gives kNoObjectKey.
LayoutObject::Key SegmentedBarLayoutObject::EvaluateActiveSegment(const TNWindowModel& window, uint64_t mainRow,
    uint64_t portalRow) const
{
    const auto& layout = window.GetLayout();
    const LayoutObjectStore* store = GetStore();
    if (m_activeCalc.empty() || !layout || !store)
        return kNoObjectKey;
    TNFileUser& user = const_cast<TNWindowModel&>(window).GetFileUser();
    DBSchema& schema = user.GetSchema();
    // A bar in a portal reckons from the portal's related record.
    uint64_t alias = schema.FindTableAlias(layout->GetTableAliasKey());
    uint64_t row = mainRow;
    // Both a portal and a portal row are needed; otherwise the main record and the layout's own
    // table are used.
    if (const auto* portal = dynamic_cast<const PortalLayoutObject*>(GetOwningPortal()); portal && portalRow) {
        alias = portal->GetRelatedAlias(window);
        row = portalRow;
    }
    DBCalcFormula formula;
    DBData value;
    // The order matters: the formula is evaluated only after it has parsed against a known table
    // and record.
    if (!alias || !row || formula.Parse(m_activeCalc, alias, schema) || formula.Evaluate(user, row, value))
        return kNoObjectKey;
    const std::vector<Key> segments = store->GetChildren(GetKey());
    if (value.GetKind() == DBData::Kind::kNumber) {
        const double place = value.GetNumber();
        // Written as a negated range so that NaN is refused too. Place 2 picks segments[1], while
        // 0 or 2.5 picks nothing.
        if (!(place >= 1 && place <= double(segments.size())) || place != std::floor(place))
            return kNoObjectKey;
        return segments[size_t(place) - 1];
    }
    const unistring name = value.GetAsText();
    // The first child with the name wins, and an empty result never matches an unnamed segment.
    for (const Key key : segments)
        if (const LayoutObject* segment = store->GetObject(key); segment && !name.empty() && segment->GetName() == name)
            return key;
    return kNoObjectKey;
}

}
