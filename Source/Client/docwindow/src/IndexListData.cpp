#include "docwindow/IndexListData.h"

#include "Stratum/DBData.h"
#include "Stratum/DBTableProxy.h"

IndexListData::IndexListData(const Vireo::DBTableProxy* proxy, uint64_t field, int16_t repetition)
    : m_proxy(proxy)
    , m_field(field)
    , m_repetition(repetition)
{
    Load();
}

void IndexListData::Load()
{
    m_rows.clear();
    if (!m_proxy) {
        m_error = Vireo::Error(3);
        return;
    }
    m_error = m_byValue ? m_proxy->GetIndexValues(m_field, m_repetition, m_rows)
                        : m_proxy->GetIndexWords(m_field, m_repetition, m_rows);
    if (m_error)
        m_rows.clear();
}

void IndexListData::GetItemData(int32_t row, Vireo::DBData& out) const
{
    out = Vireo::DBData::Text(GetItemText(row));
}

Vireo::unistring IndexListData::GetItemText(int32_t row) const
{
    if (row < 0 || row >= GetCount())
        return {};
    return m_rows[size_t(row)];
}

Vireo::Error IndexListData::SetByValue(bool byValue)
{
    if (byValue == m_byValue)
        return m_error;
    m_byValue = byValue;
    Load();
    return m_error;
}
