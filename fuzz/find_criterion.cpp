// The find-criterion builder over a small file. Each input line is one
// criterion (its first byte picks the field and request); whatever the
// text, the SQL holds no literal: every value is a bound parameter.
#include "FindSql.h"
#include "SmallFile.h"
#include "Stratum/DBRowSet.h"

using namespace Vireo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    tn::fuzz::SmallFile& f = tn::fuzz::SmallFile::Get();
    const uint64_t fields[] = { f.customer, f.due, f.number, f.at };
    DBRequestCursor requests;
    std::string all = tn::fuzz::Text(data, size);
    size_t pos = 0;
    while (pos < all.size() && requests.GetRequestCount() < 8) {
        size_t end = all.find('\n', pos);
        if (end == std::string::npos)
            end = all.size();
        std::string line = all.substr(pos, end - pos);
        pos = end + 1;
        if (line.empty())
            continue;
        uint8_t pick = uint8_t(line[0]);
        if (!requests.GetRequestCount() || (pick & 0x10))
            requests.AddRequest(pick & 0x20);
        requests.GetRequest(requests.GetRequestCount() - 1)
            ->Add(fields[pick % 4], unistring::FromUTF8(line.substr(1)), int16_t(1 + ((pick >> 6) & 1)));
    }

    DBTableProxy proxy(*f.user, f.invoicesTO);
    std::string sql;
    std::vector<SqlParam> params;
    if (!findsql::FindCondition(proxy, requests, sql, params)) {
        // The engine's own empty text is the one literal it writes.
        std::string shape = sql;
        for (size_t at; (at = shape.find("''")) != std::string::npos;)
            shape.erase(at, 2);
        TN_FUZZ_CHECK(shape.find('\'') == std::string::npos);
        TN_FUZZ_CHECK(sql.find(';') == std::string::npos);
        TN_FUZZ_CHECK(sql.find("--") == std::string::npos);
        // Parameters are numbered in order and each is used.
        for (size_t i = 1; i <= params.size(); ++i)
            TN_FUZZ_CHECK(sql.find("?" + std::to_string(i)) != std::string::npos);
        TN_FUZZ_CHECK(sql.find("?" + std::to_string(params.size() + 1)) == std::string::npos);
    }
    DBRowSetPtr found;
    DBRowSet::Find(proxy, requests, found);
    return 0;
}
