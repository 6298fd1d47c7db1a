/*
 * Stores a portal's attributes, works out its row geometry and reaches the related records it
 * shows. Row height is never stored: it is derived from the bounds and m_rows, so the methods that
 * change either one rewrite the bottom edge. The record methods start from the window's layout
 * occurrence, find the relationship to the occurrence named by m_table and build a row set or a
 * new record through it. Rows are numbered from 1 for callers and from 0 in the row set.
 */
#include "Trellis/PortalLayoutObject.h"

#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include "Stratum/DBError.h"

namespace Vireo {

void PortalLayoutObject::GetKindAttributes(Attributes& a) const
{
    a.emplace_back("table", LayoutAttr::FromText(m_table));
    a.emplace_back("rows", LayoutAttr::FromInt(m_rows));
    a.emplace_back("firstRow", LayoutAttr::FromInt(m_firstRow));
    a.emplace_back("portalFlags", LayoutAttr::FromInt(m_portalFlags));
    // Written only when set, so that files without them read the same.
    if (m_sort.GetEntryCount() > 0) {
        // An entry for field 7 with order 1 and value list 0 becomes "7:1:0", and a space parts it
        // from the next. ReadSort takes this same form back, so the two must change together.
        std::string sort;
        for (const DBSortSpec::Entry& e : m_sort.GetEntries()) {
            if (!sort.empty())
                sort += ' ';
            sort.append(std::to_string(e.field)).append(":").append(std::to_string(e.order)).append(":")
                .append(std::to_string(e.valueList));
        }
        a.emplace_back("sort", sort);
    }
    if (!m_filter.empty())
        a.emplace_back("filter", LayoutAttr::FromText(m_filter));
}

// Keeps the row height and moves the bottom edge. With top 100, bottom 200 and 4 rows the height
// is 25, so 6 rows put the bottom at 250.
void PortalLayoutObject::ApplyRowCount(int16_t n)
{
    constexpr int kLayoutLimit = 32000;
    // Must be read before m_rows changes, since GetRowHeight divides the present bounds by it.
    const double row = GetRowHeight();
    m_rows = std::max<int16_t>(1, n);
    XRect b = GetBounds();
    // The limit is applied while the value is still a double, so the cast to int16_t can't
    // overflow on a tall portal.
    b.bottom = int16_t(std::min<double>(kLayoutLimit, b.top + std::round(row * m_rows)));
    SetBounds(b);
}

// Keeps the row count and moves the bottom edge: 3 rows of 20.5 make 61.5, which rounds to 62
// below the top. A height under 1 counts as 1.
void PortalLayoutObject::ApplyRowHeight(double height)
{
    constexpr int kLayoutLimit = 32000;
    XRect b = GetBounds();
    const int16_t rows = std::max<int16_t>(1, m_rows);
    b.bottom = int16_t(std::min<double>(kLayoutLimit, b.top + std::round(std::max(1.0, height) * rows)));
    SetBounds(b);
}

bool PortalLayoutObject::GetStyleFlag(TNStyle::Property p) const
{
    // For the alternate background the flag bit alone is enough; otherwise the local style
    // decides. A null pointer, or a value that isn't text, reads as off.
    if (p == TNStyle::kPortalAltBackground && (m_portalFlags & kAlternateRows))
        return true;
    const auto* text = std::get_if<std::string>(GetStyle().local.Get(TNStyle::kSelf, TNStyle::kNormal, p));
    return text && *text == "true";
}

void PortalLayoutObject::SetStyleFlag(TNStyle::Property p, bool on)
{
    // The bit goes whether the flag is turned on or off. Left set, it would make GetStyleFlag
    // answer true even after "false" was stored; from here on the style text alone decides.
    if (p == TNStyle::kPortalAltBackground)
        m_portalFlags &= ~uint32_t(kAlternateRows);
    GetStyle().local.Set(TNStyle::kSelf, TNStyle::kNormal, p, std::string(on ? "true" : "false"));
}

// The frame is relative to the portal's own top left corner. Row 3 at a height of 20 and a scale
// of 2 starts at 80 and is 40 high; a row below 1 is taken as row 1.
CoordRect PortalLayoutObject::CalcPortalFrame(int row, double scale) const
{
    const XRect& b = GetBounds();
    const double height = GetRowHeight();
    return { 0, (std::max(row, 1) - 1) * height * scale, double(b.right - b.left) * scale, height * scale };
}

double PortalLayoutObject::GetRowHeight() const
{
    const XRect& b = GetBounds();
    // Rounded to whole units, so the rows need not fill the portal exactly: 100 units over 3 rows
    // give 33 each. The lower bounds of 1 rule out a division by zero and a row without height.
    return std::max(1.0, std::round(double(b.bottom - b.top) / std::max<int16_t>(1, m_rows)));
}

uint64_t PortalLayoutObject::GetRelatedAlias(const TNWindowModel& window) const
{
    return m_table.empty() ? 0 : window.GetFileUser().GetSchema().FindTableAlias(m_table);
}

namespace {

// The relationship from the layout's occurrence to the portal's, 0 when none.
uint64_t FindRelationship(const TNWindowModel& window, uint64_t to, uint64_t& from)
{
    const auto& layout = window.GetLayout();
    DBSchema& schema = window.GetFileUser().GetSchema();
    // Callers get the layout's occurrence through from even when no relationship is found.
    from = layout ? schema.FindTableAlias(layout->GetTableAliasKey()) : 0;
    if (!from || !to)
        return 0;
    const std::vector<uint64_t> relationships = schema.FindRelationships(from, to);
    // When several relationships join the two occurrences, the first one listed is used, by every
    // method here that needs one.
    return relationships.empty() ? 0 : relationships.front();
}

}

uint64_t PortalLayoutObject::GetRelationship(const TNWindowModel& window) const
{
    uint64_t from = 0;
    return FindRelationship(window, GetRelatedAlias(window), from);
}

// Gives the set of records related to rid. Without a relationship or a record it returns
// kUnsupported and leaves out null, so callers must test the error before they use the set.
Error PortalLayoutObject::SetupRelatedSet(const TNWindowModel& window, uint64_t rid, DBRowSetPtr& out, bool deferred) const
{
    out = nullptr;
    uint64_t from = 0;
    const uint64_t relationship = FindRelationship(window, GetRelatedAlias(window), from);
    if (!relationship || !rid)
        return Error(DBErr::kUnsupported);
    DBTableProxy proxy(window.GetFileUser(), from);
    if (deferred)
        return Error(DBRowSet::RelatedInSteps(proxy, rid, relationship, out));
    return Error(DBRowSet::Related(proxy, rid, relationship, out));
}

bool PortalLayoutObject::CanCreateRelated(const TNWindowModel& window) const
{
    uint64_t from = 0;
    const uint64_t relationship = FindRelationship(window, GetRelatedAlias(window), from);
    DBRelationship rel;
    // GetRelationship answers with an error, so a true result here means that the relationship
    // could not be read.
    if (!relationship || window.GetFileUser().GetSchema().GetRelationship(relationship, rel) || !rel.createRelated)
        return false;
    // Creation copies the source's match values into the new record, and only an equality is sure
    // to hold between a value and its copy.
    return std::all_of(rel.predicates.begin(), rel.predicates.end(),
        [](const DBRelationPredicate& p) { return p.op == DBRelationPredicate::kEqual; });
}

// The row after the last related one: with 3 related records it is 4, with none it is 1. 0 means
// that the portal can't create records here.
int64_t PortalLayoutObject::GetCreationRow(const TNWindowModel& window, uint64_t rid) const
{
    DBRowSetPtr rows;
    if (!CanCreateRelated(window) || SetupRelatedSet(window, rid, rows))
        return 0;
    return rows->GetRowCount() + 1;
}

Error PortalLayoutObject::CreateRelatedRecord(const TNWindowModel& window, uint64_t rid, uint64_t& created) const
{
    created = 0;
    const uint64_t to = GetRelatedAlias(window);
    uint64_t from = 0;
    const uint64_t relationship = FindRelationship(window, to, from);
    DBRelationship rel;
    if (!relationship || !rid || !CanCreateRelated(window) || window.GetFileUser().GetSchema().GetRelationship(relationship, rel))
        return Error(DBErr::kUnsupported);
    // A relationship may have the portal's occurrence on either side, so this decides which field
    // of each predicate is read and which is written.
    const bool portalOnRight = rel.rightAlias == to;
    DBTableProxy source(window.GetFileUser(), from), target(window.GetFileUser(), to);
    std::vector<std::pair<uint64_t, DBData>> values;
    // All match values are read before the record is made, so a failed read creates nothing.
    for (const DBRelationPredicate& p : rel.predicates) {
        DBData value;
        if (DBError e = source.GetField(rid, portalOnRight ? p.leftField : p.rightField, 1, value))
            return Error(e.Code());
        values.emplace_back(portalOnRight ? p.rightField : p.leftField, std::move(value));
    }
    DBRowKey key;
    if (DBError e = target.NewRecord(key))
        return Error(e.Code());
    for (const auto& [field, value] : values)
        if (DBError e = target.SetField(key.Value(), field, 1, value))
            return Error(e.Code());
    created = key.Value();
    return {};
}

uint64_t PortalLayoutObject::GetRelatedRecord(const TNWindowModel& window, uint64_t rid, int64_t row) const
{
    DBRowSetPtr rows;
    DBRowKey key;
    if (row < 1 || SetupRelatedSet(window, rid, rows) || !rows->GetRowAt(row - 1, key))
        return 0;
    // Reached only for a row that exists; a row below 1, a failed set or a row past the end gives
    // 0.
    return key.Value();
}

namespace {

// Entries "field:order:valueList" separated by spaces; false for any that
// does not read, leaving the sort as it was.
bool ReadSort(std::string_view text, DBSortSpec& out)
{
    DBSortSpec sort;
    while (!text.empty()) {
        // Without a further space find gives npos, which min turns into the end of the text, so
        // the last entry needs no separator.
        const size_t end = std::min(text.find(' '), text.size());
        const std::string_view entry = text.substr(0, end);
        text.remove_prefix(std::min(text.size(), end + 1));
        // Several spaces in a row give empty entries, which are skipped.
        if (entry.empty())
            continue;
        const size_t a = entry.find(':');
        // With no first colon the search for the second is skipped and b is npos too, so one test
        // below covers both cases.
        const size_t b = a == std::string_view::npos ? a : entry.find(':', a + 1);
        long long field, order, list;
        if (b == std::string_view::npos || !LayoutAttr::ToInt(entry.substr(0, a), 1, INT64_MAX, field)
            || !LayoutAttr::ToInt(entry.substr(a + 1, b - a - 1), DBSortSpec::kAscending, DBSortSpec::kByValueList, order)
            || !LayoutAttr::ToInt(entry.substr(b + 1), 0, INT64_MAX, list))
            return false;
        sort.AddEntry({ uint64_t(field), int16_t(order), uint64_t(list) });
    }
    out = std::move(sort);
    return true;
}

}

bool PortalLayoutObject::SetKindAttribute(std::string_view name, std::string_view value)
{
    if (name == "table") { m_table = LayoutAttr::ToText(value); return true; }
    // Any 16-bit count is accepted here, even 0 or a negative one; the geometry methods raise it
    // to 1 where they use it.
    if (name == "rows") return LayoutAttr::ToIntOf(value, m_rows, -32768, 32767);
    if (name == "firstRow") return LayoutAttr::ToIntOf(value, m_firstRow, -32768, 32767);
    if (name == "portalFlags") return LayoutAttr::ToIntOf(value, m_portalFlags, 0, 4294967295LL);
    if (name == "filter") { m_filter = LayoutAttr::ToText(value); return true; }
    if (name == "sort") return ReadSort(value, m_sort);
    return false;
}

}
