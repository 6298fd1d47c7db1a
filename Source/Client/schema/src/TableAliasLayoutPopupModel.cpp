/*
 * Extends the table alias popup with a leading item for the current layout, and lists the fields
 * placed on that layout. SetLayout stores the layout first, because the field list, the table key
 * and the menu are all derived from it. While m_layoutChosen is set, the selection is the layout
 * item at position 0; otherwise the base class's selection applies. RebuildList replaces m_fields,
 * so an index passed to GetFieldSpec is good only until the next rebuild.
 */
#include "schema/TableAliasLayoutPopupModel.h"

#include "framework/XResString.h"
#include "Plinth/ParamText.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableAliasCatalog.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNLayout.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int16_t kStrings = 329, kCurrentLayout = 1573;

// ICU collators must be released with ucol_close and not with delete, so the unique_ptr needs its
// own deleter.
struct CollatorCloser {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};

}

uint64_t TableAliasLayoutPopupModel::GetLayoutTableKey() const
{
    const Vireo::DBTableAliasCatalog* aliases = GetAliasCatalog();
    // Zero means that there is no layout, no catalog or no matching table; SetLayout then keeps
    // the current key.
    return m_layout && aliases ? aliases->GetSchema().FindTableAlias(m_layout->GetTableAliasKey()) : 0;
}

void TableAliasLayoutPopupModel::SetLayout(const Vireo::TNLayout* layout)
{
    m_layout = layout;
    m_layoutChosen = layout != nullptr;
    RebuildList();
    if (const uint64_t key = GetLayoutTableKey())
        SetCurrentKey(key);
    // SetCurrentKey rebuilds nothing when the key is unchanged, and is skipped for key 0, so the
    // menu is rebuilt here in any case. Repeating it is harmless, since the base clears m_items
    // first.
    RebuildMenu();
}

void TableAliasLayoutPopupModel::RebuildMenu()
{
    TableAliasPopupModel::RebuildMenu();
    if (!m_layout)
        return;
    Vireo::unistring text = XGetResString(kStrings, kCurrentLayout);
    Vireo::Unicode::ParamText(text, m_layout->GetName(), {}, {}, {});
    // The item goes in after the base has worked out m_selected, which is why that index moves up
    // by one below: 3 becomes 4, while -1 stays. Its key is 0, so GetKeyFromIndex refuses it.
    m_items.insert(m_items.begin(), Item { text, false, true, 0, 0 });
    if (m_layoutChosen)
        m_selected = 0;
    else if (m_selected >= 0)
        ++m_selected;
}

void TableAliasLayoutPopupModel::SelectLayoutItem()
{
    if (!m_layout)
        return;
    m_layoutChosen = true;
    m_selected = 0;
    RebuildList();
}

void TableAliasLayoutPopupModel::SetSelectByTableKey(uint64_t key)
{
    // With a layout set, key 0 stands for the layout item. The base call stores the zero key but
    // also sets m_selected to -1, so position 0 has to be restored after it.
    if (m_layout && key == 0) {
        SelectLayoutItem();
        TableAliasPopupModel::SetSelectByTableKey(0);
        m_selected = 0;
        return;
    }
    m_layoutChosen = false;
    // The base searches m_items with the layout item already in it, so the index it finds needs no
    // shift.
    TableAliasPopupModel::SetSelectByTableKey(key);
}

int TableAliasLayoutPopupModel::GetSelectedItemIndex() const
{
    return IsLayoutItemSelected() ? 1 : TableAliasPopupModel::GetSelectedItemIndex();
}

bool TableAliasLayoutPopupModel::GetFieldSpec(int index, Vireo::DBFieldSpec& spec) const
{
    if (index < 0 || index >= int(m_fields.size()))
        return false;
    spec = m_fields[size_t(index)];
    return true;
}

void TableAliasLayoutPopupModel::RebuildList()
{
    m_fields.clear();
    const Vireo::DBTableAliasCatalog* aliases = GetAliasCatalog();
    if (!m_layout || !aliases)
        return;
    const Vireo::DBSchema& schema = aliases->GetSchema();
    for (Vireo::LayoutObject* object : m_layout->GetObjectStore().GetAllObjects()) {
        const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(object);
        if (!field || field->IsDeleted())
            continue;
        // "occurrence::field", wherever the occurrence is.
        const Vireo::unistring& name = field->GetFieldName();
        // "Orders::Total" splits at 6, giving the occurrence "Orders" and, from position 8, the
        // field "Total". A name without "::" is skipped.
        const size_t split = name.find(u"::");
        if (split == Vireo::unistring::npos)
            continue;
        // Each lookup runs only if the one before it found something; a zero at any step leaves
        // the field out of the list.
        const uint64_t alias = schema.FindTableAlias(name.substr(0, split));
        const uint64_t table = alias ? schema.GetAliasTable(alias) : 0;
        const uint64_t key = table ? schema.FindField(table, name.substr(split + 2)) : 0;
        if (key)
            m_fields.push_back({ alias, key, 1 });
    }
    // Sorted by the names the list shows, each field once.
    const uint64_t context = GetLayoutTableKey();
    const uint32_t options = Vireo::DBFieldSpec::kPlainNames | Vireo::DBFieldSpec::kUnqualifiedInContext;
    std::vector<std::pair<Vireo::unistring, Vireo::DBFieldSpec>> named;
    for (const Vireo::DBFieldSpec& spec : m_fields)
        named.emplace_back(spec.GetName(schema, options, context), spec);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCollator, CollatorCloser> collator(ucol_open("", &status));
    const auto less = [&](const auto& a, const auto& b) {
        const std::u16string& x = a.first.str();
        const std::u16string& y = b.first.str();
        if (collator && U_SUCCESS(status)) {
            const UCollationResult r = ucol_strcoll(collator.get(), reinterpret_cast<const UChar*>(x.data()),
                int32_t(x.size()), reinterpret_cast<const UChar*>(y.data()), int32_t(y.size()));
            // Names that collate as equal are ordered by their code units, as are all names if the
            // collator could not be opened.
            if (r != UCOL_EQUAL)
                return r == UCOL_LESS;
        }
        return x < y;
    };
    std::stable_sort(named.begin(), named.end(), less);
    // std::unique compares neighbours only, so it has to follow the sort, which brings equal names
    // together.
    named.erase(std::unique(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.second == b.second; }),
        named.end());
    m_fields.clear();
    for (auto& entry : named)
        m_fields.push_back(entry.second);
}
