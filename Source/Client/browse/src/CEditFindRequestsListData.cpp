/*
 * Supplies the rows of a list that shows the criteria of one find request, with a connective, a
 * field name and the criterion text as its columns. The request is looked up again in m_set on
 * each call, so the texts follow its present state. The row count does not: SetNumberOfCriteria
 * has to run after criteria are added or removed.
 */
#include "browse/CEditFindRequestsListData.h"

#include "browse/CFindRequestsListData.h"
#include "browse/SavedFindsManager.h"
#include "framework/XResString.h"

#include "Stratum/DBFieldSpec.h"
#include "Stratum/DBRequestCursor.h"

namespace {

constexpr int16_t kConnective = 2381;

}

CEditFindRequestsListData::CEditFindRequestsListData(Vireo::DBFileUser& user, Vireo::DBRequestCursor& set,
    size_t request, uint64_t alias)
    : m_user(user)
    , m_set(set)
    , m_request(request)
    , m_alias(alias)
{
}

void CEditFindRequestsListData::SetNumberOfCriteria()
{
    const Vireo::DBFindRequest* request = m_set.GetRequest(m_request);
    const int count = request ? int(request->criteria.size()) : 0;
    if (count != GetItemCount())
        SetItemCount(count);
    RedrawAllItems();
}

int CEditFindRequestsListData::GetIndexOfFieldSpec(uint64_t field, int16_t repetition, uint64_t occurrence) const
{
    return m_set.FindCriterion(m_request, field, repetition, occurrence);
}

Vireo::unistring CEditFindRequestsListData::GetItemText(int row, int column) const
{
    const Vireo::DBFindRequest* request = m_set.GetRequest(m_request);
    // The list may still ask for a row whose criterion is gone, until SetNumberOfCriteria runs;
    // such a row gets an empty text.
    if (!request || row < 0 || size_t(row) >= request->criteria.size())
        return {};
    const Vireo::DBFindRequest::Criterion& criterion = request->criteria[size_t(row)];
    switch (column) {
    case 0:
        return row == 0 ? Vireo::unistring() : XGetResString(SavedFindsManager::kStrings, kConnective);
    case 1:
        return SavedFindsManager::GetCriterionFieldName(m_user, m_alias, criterion);
    case 2:
        // A criterion with occurrence 0 is checked under m_alias instead.
        if (SavedFindsManager::AccessError(m_user,
                { criterion.occurrence ? criterion.occurrence : m_alias, criterion.field, criterion.repetition }))
            return {};
        return CFindRequestsListData::CriterionLine(criterion.text);
    default:
        return {};
    }
}
