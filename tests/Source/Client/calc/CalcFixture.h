#pragma once

#include "HeadlessApp.h"
#include "TempDir.h"

#include "calc/ICalcCompletionResult.h"

#include "Stratum/DBSchema.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNSession.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace Vireo {
inline void PrintTo(const unistring& s, std::ostream* os) { *os << '"' << s.ToUTF8() << '"'; }
}

// A new file with two base tables and three occurrences:
//   Orders (Name, Cost, Due Date, Note with a comment, Tags with three
//   repetitions, Total a calculation, Status) and Old Orders over it;
//   Customers (Name) related to Orders.
// A custom function OrderTax, available to every account.
class CalcFileTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Vireo::DBSchema& schema() { return user->GetSchema(); }
    static std::vector<std::string> Names(const std::vector<ICalcCompletionResult*>& results);

    tn::test::HeadlessApp app;
    tn::test::TempDir dir;
    Vireo::TNSession session;
    Vireo::DBFileUserPtr user;
    uint64_t orders = 0, customers = 0;
    uint64_t ordersTO = 0, oldOrdersTO = 0, customersTO = 0;
    uint64_t cost = 0, total = 0, status = 0, tags = 0;
};
