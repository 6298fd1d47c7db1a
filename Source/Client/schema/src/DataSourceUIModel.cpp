/*
 * Keeps the rows of a menu that lists a catalog's members, with an optional current-file row and
 * separator in front and an optional define row at the end. RebuildMenu fills the rows, and the
 * key and index lookups walk the live catalog in the same creation order, with the first member at
 * BaseIndex(). OnSelection turns a picked row into a stored selection and rebuilds the menu when
 * the catalog's modification count differs from the model's.
 */
#include "schema/DataSourceUIModel.h"

#include "Plinth/ParamText.h"
#include "Stratum/DBCatalog.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBFileReference.h"
#include "Stratum/DBResource.h"

namespace {

constexpr int16_t kMessages = 329;
constexpr int16_t kCurrentFileText = 1387, kDefineText = 1390;

}

void DataSourceUIModel::RebuildMenu()
{
    m_items.clear();
    m_definePosition = -1;
    StampModCount();
    if (m_hasCurrentFile)
        AddCurrentFileMenuItem();
    const Vireo::DBCatalog* catalog = GetCatalog();
    if (!catalog)
        return;
    Vireo::DBCatalog::DBMemberIterator it(*catalog, Vireo::DBCatalog::kByCreation);
    Vireo::HBAbstractKey key;
    while (it.Next(key)) {
        Item item;
        catalog->GetMemberName(key, item.text);
        // A foreign reference is disabled rather than left out, so row positions keep matching the
        // catalog's member order.
        item.enabled
            = !m_disableForeign || Vireo::DBFileReference::GetKindOf(*catalog, key) != Vireo::DBFileReference::kOdbc;
        m_items.push_back(std::move(item));
    }
    AddDefineMenuItem();
}

void DataSourceUIModel::AddDefineMenuItem()
{
    if (!m_defineWanted || !GetCatalog())
        return;
    // A separator is added only after a row that isn't one. With a current file and no members the
    // list already ends in a separator, and an empty list needs none.
    if (!m_items.empty() && !m_items.back().separator)
        m_items.push_back({ {}, true, false });
    m_definePosition = int(m_items.size());
    // The define row stays visible but disabled while the catalog is open.
    m_items.push_back({ Vireo::DBResource::GetResourceString(kMessages, kDefineText), false,
        m_defineEnabled && !GetCatalog()->IsOpen() });
}

void DataSourceUIModel::SetDefineWanted(bool on, bool enabled)
{
    m_defineWanted = on;
    m_defineEnabled = enabled;
    RebuildMenu();
}

void DataSourceUIModel::AddCurrentFileMenuItem()
{
    Vireo::unistring name;
    if (const Vireo::DBCatalog* catalog = GetCatalog())
        name = Vireo::unistring::FromUTF8(catalog->GetFile().GetPath().stem().string());
    Vireo::unistring text = Vireo::DBResource::GetResourceString(kMessages, kCurrentFileText);
    Vireo::Unicode::ParamText(text, name, {}, {}, {});
    m_items.insert(m_items.begin(), { Item { text }, Item { {}, true } });
}

void DataSourceUIModel::SetHasCurrentFile(bool on)
{
    if (m_hasCurrentFile == on)
        return;
    m_hasCurrentFile = on;
    if (on) {
        AddCurrentFileMenuItem();
        // Two rows, the text and its separator, went in at the front, so a define row at 3 is now
        // at 5.
        if (m_definePosition >= 0)
            m_definePosition += 2;
    }
}

void DataSourceUIModel::DisableForeignItems(bool on)
{
    m_disableForeign = on;
    RebuildMenu();
}

void DataSourceUIModel::SetSelectByKey(uint64_t key)
{
    // Key 0 stands for the current-file row when there is one. Without it, GetIndexFromKey turns 0
    // into -1, no selection.
    if (m_hasCurrentFile && key == 0) {
        m_selected = 0;
        return;
    }
    m_selected = GetIndexFromKey(key);
}

bool DataSourceUIModel::GetKeyFromIndex(int position, uint64_t& key) const
{
    const Vireo::DBCatalog* catalog = GetCatalog();
    if (!catalog || position < BaseIndex())
        return false;
    Vireo::DBCatalog::DBMemberIterator it(*catalog, Vireo::DBCatalog::kByCreation);
    // The iterator counts members from 1, so the row at BaseIndex() asks for member 1.
    const Vireo::HBAbstractKey member = it.GetKeyByIndex(position - BaseIndex() + 1);
    if (member.IsNull() || !member.IsSerial())
        return false;
    key = member.GetSerialKeyValue();
    return true;
}

int DataSourceUIModel::GetIndexFromKey(uint64_t key) const
{
    const Vireo::DBCatalog* catalog = GetCatalog();
    if (!catalog || !key)
        return -1;
    Vireo::DBCatalog::DBMemberIterator it(*catalog, Vireo::DBCatalog::kByCreation);
    const int32_t index = it.GetIndexByKey(Vireo::HBAbstractKey::Serial(key));
    // The inverse of GetKeyFromIndex: with BaseIndex() at 2, member 3 is row 4. An index of 0 or
    // less means the key wasn't found.
    return index > 0 ? BaseIndex() + index - 1 : -1;
}

bool DataSourceUIModel::GetSelectedKey(uint64_t& key) const
{
    return m_selected >= BaseIndex() && GetKeyFromIndex(m_selected, key);
}

// Returns true when the menu was rebuilt, so the caller knows its rows may have changed. The
// define row returns false and leaves both position and m_selected alone.
bool DataSourceUIModel::OnSelection(int& position)
{
    if (!GetCatalog())
        return false;
    const int none = m_hasCurrentFile ? 0 : -1;
    if (IsDefinePosition(position))
        return false;
    if (position < BaseIndex()) {
        m_selected = position = none;
        return false;
    }
    uint64_t key = 0;
    // The row no longer leads to a member with a serial key, so the selection falls back to none
    // before the rebuild.
    if (!GetKeyFromIndex(position, key)) {
        m_selected = position = none;
        RebuildMenu();
        return true;
    }
    const bool stale = GetCatalog()->GetModCount() != GetModCount();
    if (stale)
        RebuildMenu();
    m_selected = position = GetIndexFromKey(key);
    return stale;
}
