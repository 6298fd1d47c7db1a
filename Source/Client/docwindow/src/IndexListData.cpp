#include "docwindow/IndexListData.h"

#include "Plinth/LocaleType.h"
#include "Stratum/DBData.h"
#include "Stratum/DBTableProxy.h"

#include <unicode/coll.h>

#include <algorithm>
#include <memory>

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
    else if (m_resort != 0)
        Sort();
}

void IndexListData::Sort()
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(
        icu::Collator::createInstance(icu::Locale(Vireo::Locale::GetICUName(Vireo::Locale::Type(m_resort)).c_str()), status));
    if (U_FAILURE(status) || !collator) {
        m_error = Vireo::Error(3);
        m_rows.clear();
        return;
    }
    collator->setStrength(icu::Collator::SECONDARY);
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const Vireo::unistring& a, const Vireo::unistring& b) {
        UErrorCode s = U_ZERO_ERROR;
        return collator->compare(a.data(), int32_t(a.size()), b.data(), int32_t(b.size()), s) == UCOL_LESS;
    });
}

Vireo::Error IndexListData::Resort(int32_t language)
{
    m_resort = language;
    Load();
    return m_error;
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
    // The other kind of rows comes in the index's own order again.
    m_resort = 0;
    Load();
    return m_error;
}
