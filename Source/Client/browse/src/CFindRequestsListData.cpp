/*
 * Supplies the cells of a two-column list of find requests: column 0 says find or omit, and column
 * 1 joins the request's criteria into one line of text. Each call looks the row up in the request
 * cursor, so no row text is kept here.
 */
#include "browse/CFindRequestsListData.h"

#include "browse/SavedFindsManager.h"
#include "framework/XResString.h"

#include "Stratum/DBFieldSpec.h"
#include "Stratum/DBRequestCursor.h"

#include <algorithm>

namespace {

constexpr int16_t kActionStrings = 129, kFindText = 575, kOmitText = 576, kConnective = 2381;

}

CFindRequestsListData::CFindRequestsListData(Vireo::DBFileUser& user, Vireo::DBRequestCursor& set, uint64_t alias)
    : m_user(user)
    , m_set(set)
    , m_alias(alias)
{
}

Vireo::unistring CFindRequestsListData::CriterionLine(const Vireo::unistring& text)
{
    std::u16string line(text.data(), text.size());
    // A carriage return in the typed criterion would break the list row, so it becomes a space.
    std::replace(line.begin(), line.end(), u'\r', u' ');
    return Vireo::unistring(line);
}

Vireo::unistring CFindRequestsListData::GetItemText(int row, int column) const
{
    const Vireo::DBFindRequest* request = row >= 0 ? m_set.GetRequest(size_t(row)) : nullptr;
    if (!request)
        return {};
    if (column == 0)
        return XGetResString(kActionStrings, request->omit ? kOmitText : kFindText);
    if (column != 1)
        return {};
    Vireo::unistring text;
    for (const Vireo::DBFindRequest::Criterion& criterion : request->criteria) {
        if (!text.empty())
            text += Vireo::unistring(u" ") + XGetResString(SavedFindsManager::kStrings, kConnective) + u" ";
        // An occurrence of 0 stands for the alias given to the constructor, so the access check
        // runs against that one.
        const uint64_t occurrence = criterion.occurrence ? criterion.occurrence : m_alias;
        if (Vireo::DBError denied
            = SavedFindsManager::AccessError(m_user, { occurrence, criterion.field, criterion.repetition })) {
            // A denied criterion shows the error text in place of its field name and value, and
            // the loop goes on with the rest.
            text += Vireo::DBError::GetErrorString(denied);
            continue;
        }
        text += SavedFindsManager::GetCriterionFieldName(m_user, m_alias, criterion) + u": [" + CriterionLine(criterion.text) + u"]";
    }
    return text;
}
