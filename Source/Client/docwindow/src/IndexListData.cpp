/*
 * Loads the contents of a field's index as list rows, either whole values or single words, and
 * hands them out by row number. Load rebuilds the rows from the proxy and, when a language was
 * chosen, passes them to Sort. Resort and SetByValue change one setting and load again. A failure
 * leaves no rows, with the reason in m_error.
 */
#include "docwindow/IndexListData.h"

#include "app/SystemFormats.h"

#include "Plinth/LocaleType.h"
#include "Stratum/DBField.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBTableProxy.h"

#include <unicode/coll.h>

#include <algorithm>
#include <memory>
#include "Stratum/DBError.h"

IndexListData::IndexListData(const Vireo::DBTableProxy* proxy, uint64_t field, int16_t repetition, bool useFileLocale)
    : m_proxy(proxy)
    , m_field(field)
    , m_repetition(repetition)
{
    // A text reads the same in every locale; its order is its index's.
    Vireo::DBFieldDefinition def;
    // The locale has to be settled before Load, since Sort compares the rows as text made with it.
    // A text field, or one whose definition can't be read, keeps the default locale.
    if (proxy && !proxy->GetFieldDefinition(field, def) && def.dataType != Vireo::DBDataType::kText)
        m_locale = useFileLocale ? proxy->GetFileUser().GetLocale() : SYSFMT_SystemLocale();
    Load();
}

void IndexListData::Load()
{
    m_rows.clear();
    if (!m_proxy) {
        m_error = Vireo::Error(Vireo::DBErr::kUnsupported);
        return;
    }
    if (m_byValue) {
        m_error = m_proxy->GetIndexValues(m_field, m_repetition, m_rows);
    } else {
        // Words arrive as plain strings and are wrapped as text data, so both kinds of rows share
        // one vector.
        std::vector<Vireo::unistring> words;
        m_error = m_proxy->GetIndexWords(m_field, m_repetition, words);
        for (Vireo::unistring& word : words)
            m_rows.push_back(Vireo::DBData::Text(std::move(word)));
    }
    // Rows read before an error are dropped, so a caller never sees a partial list. A language of
    // 0 keeps the order the index gave.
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
    // Without a collator the list is emptied and not left in index order under a language it
    // doesn't follow.
    if (U_FAILURE(status) || !collator) {
        m_error = Vireo::Error(Vireo::DBErr::kUnsupported);
        m_rows.clear();
        return;
    }
    // Secondary strength tells accents apart but not case, so "abc" and "ABC" compare equal and
    // the stable sort keeps them in index order.
    collator->setStrength(icu::Collator::SECONDARY);
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const Vireo::DBData& x, const Vireo::DBData& y) {
        const Vireo::unistring a = x.GetAsText(m_locale), b = y.GetAsText(m_locale);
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
    // A row out of range gives an empty text, not an error.
    out = row < 0 || row >= GetCount() ? Vireo::DBData::Text({}) : m_rows[size_t(row)];
}

Vireo::unistring IndexListData::GetItemText(int32_t row) const
{
    if (row < 0 || row >= GetCount())
        return {};
    return m_rows[size_t(row)].GetAsText(m_locale);
}

Vireo::Error IndexListData::SetByValue(bool byValue)
{
    // An unchanged setting returns the last result without reading the index again, and keeps any
    // chosen language.
    if (byValue == m_byValue)
        return m_error;
    m_byValue = byValue;
    // The other kind of rows comes in the index's own order again.
    m_resort = 0;
    Load();
    return m_error;
}
