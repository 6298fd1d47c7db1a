#pragma once

#include "framework/XListDataSpec.h"

#include <cstddef>
#include <cstdint>

namespace Vireo {
class DBFileUser;
class DBRequestCursor;
}

// The criteria of one find request, in the order the request holds them:
// the word that joins them, the field and the criterion.
class CEditFindRequestsListData : public XListDataSpec {
public:
    CEditFindRequestsListData(Vireo::DBFileUser& user, Vireo::DBRequestCursor& set, size_t request, uint64_t alias);

    Vireo::unistring GetItemText(int row, int column) const override;
    bool Sort(int, signed char, signed char) override { return false; }
    // The row count becomes the request's number of criteria.
    void SetNumberOfCriteria();
    // The row of the criterion on the field and repetition; -1 for none.
    int GetIndexOfFieldSpec(uint64_t field, int16_t repetition, uint64_t occurrence = 0) const;

private:
    Vireo::DBFileUser& m_user;
    Vireo::DBRequestCursor& m_set;
    size_t m_request;
    uint64_t m_alias;
};
