#pragma once

// Keeps the records a login's view limit hides out of the engine's queries
// of sets of records (finds, sorts, counts, summaries, index values), as a
// host's row policies keep out those of the limits they can say.

#include "Connection.h"
#include "Stratum/DBTableProxy.h"

#include <map>
#include <string>
#include <string_view>

namespace Vireo {

// While it lives, the file's tn_visible answers with the proxy's login's
// own check of each record (of the proxy's table or any other). It lives
// no longer than the proxy.
class VisibleRows : public sql::RecordCheck {
public:
    explicit VisibleRows(const DBTableProxy& proxy);
    ~VisibleRows();
    VisibleRows(const VisibleRows&) = delete;
    VisibleRows& operator=(const VisibleRows&) = delete;

    bool Visible(int64_t table, int64_t rid) override;

    // The condition on the record id of a row (a table or its alias; none
    // for the table the query reads) that keeps out the records the login's
    // view limit hides; empty when the table hides none from it.
    static std::string Condition(const DBTableProxy& proxy, std::string_view row = {});
    // The same after WHERE or AND, or nothing.
    static std::string Where(const DBTableProxy& proxy, std::string_view row = {});
    static std::string And(const DBTableProxy& proxy, std::string_view row = {});
    // Changes when the records a count of the table sees may have changed:
    // with a view limit, at every write of the file, this connection's or
    // another's (a value may take a record past the formula).
    static int64_t RowsStamp(const DBTableProxy& proxy);

private:
    const DBTableProxy& m_proxy;
    sql::Connection* m_db;
    sql::RecordCheck* m_before;
    // Other tables of the query, made when asked.
    std::map<uint64_t, DBTableProxy> m_others;
};

}
