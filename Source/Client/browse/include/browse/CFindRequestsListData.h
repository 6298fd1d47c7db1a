#pragma once

#include "framework/XListDataSpec.h"

#include <cstdint>

namespace Vireo {
class DBFileUser;
class DBRequestCursor;
}

// The rows of the find requests dialog: one per request of the set, in the
// set's order, its action and its criteria.
class CFindRequestsListData : public XListDataSpec {
public:
    // Criteria are on fields of the table occurrence alias.
    CFindRequestsListData(Vireo::DBFileUser& user, Vireo::DBRequestCursor& set, uint64_t alias);

    Vireo::unistring GetItemText(int row, int column) const override;
    bool Sort(int, signed char, signed char) override { return false; }

    // A criterion's text on one line.
    static Vireo::unistring CriterionLine(const Vireo::unistring& text);

private:
    Vireo::DBFileUser& m_user;
    Vireo::DBRequestCursor& m_set;
    uint64_t m_alias;
};
