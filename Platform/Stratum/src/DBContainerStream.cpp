#include "Stratum/DBContainerStream.h"

#include "Stratum/DBPrivileges.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBTableProxy.h"

#include "Sql.h"

#include <algorithm>

namespace Vireo {

DBError ReadContainerStreamRange(const DBTableProxy& proxy, uint64_t rid, uint64_t field, int16_t repetition,
    const std::array<char, 4>& stream, uint64_t offset, uint64_t length, std::vector<uint8_t>& out, uint64_t& size)
{
    out.clear();
    size = 0;
    DBFieldDefinition def;
    if (DBError e = proxy.GetFieldDefinition(field, def))
        return e;
    if (def.dataType != DBDataType::kContainer || repetition < 1 || repetition > def.repetitions)
        return DBError(DBErr::kFieldMissing);
    if (DBError e = proxy.CheckRecordLimit(rid, DBAccess::kView))
        return e;
    // Both engines count from 1 and take 32-bit lengths.
    constexpr uint64_t kMaxRange = 0x7FFFFFFF;
    length = std::min(length, kMaxRange);
    sql::Stmt st(proxy.GetFileUser().GetFile().Handle(),
        "SELECT length(data), substr(data, CAST(? AS INTEGER), CAST(? AS INTEGER)) FROM container"
        " WHERE tbl = ? AND rid = ? AND field = ? AND rep = ? AND stream = ?");
    st.bind(1, int64_t(std::min(offset, kMaxRange) + 1)).bind(2, int64_t(length));
    st.bind(3, int64_t(proxy.GetTable())).bind(4, int64_t(rid)).bind(5, int64_t(field)).bind(6, int64_t(repetition));
    st.bind(7, std::string_view(stream.data(), stream.size()));
    const int rc = st.step();
    if (rc != SQLITE_ROW)
        return rc == SQLITE_DONE ? DBError(DBErr::kFileMissing) : sql::Fail(rc);
    size = uint64_t(std::max<int64_t>(0, st.i64(0)));
    if (offset < size && offset <= kMaxRange)
        out = st.blob(1);
    return {};
}

}
