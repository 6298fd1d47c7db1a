/*
 * Reads container streams straight from the container table, either a byte range of one stream or
 * an outline of the streams in one repetition. Both entry points first check the field, the
 * repetition and the login's right to view the record, and only then run their query. They clear
 * their results at the start, so that a refused call leaves nothing from an earlier one.
 */
#include "Stratum/DBContainerStream.h"

#include "Stratum/DBPrivileges.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBTableProxy.h"

#include "Sql.h"

#include <openssl/evp.h>

#include <algorithm>

namespace Vireo {

namespace {

// The value must be a container's repetition on a record the login may see.
DBError CheckContainerRead(const DBTableProxy& proxy, uint64_t rid, uint64_t field, int16_t repetition)
{
    DBFieldDefinition def;
    if (DBError e = proxy.GetFieldDefinition(field, def))
        return e;
    // Repetitions count from 1, so 0 and anything above the field's own count are refused, as is a
    // field of another type.
    if (def.dataType != DBDataType::kContainer || repetition < 1 || repetition > def.repetitions)
        return DBError(DBErr::kFieldMissing);
    return proxy.CheckRecordLimit(rid, DBAccess::kView);
}

}

// Returns the stream's full length in size and the requested bytes in out. An offset at or past
// the end succeeds with out empty, while a stream without a row gives kFileMissing.
DBError ReadContainerStreamRange(const DBTableProxy& proxy, uint64_t rid, uint64_t field, int16_t repetition,
    const std::array<char, 4>& stream, uint64_t offset, uint64_t length, std::vector<uint8_t>& out, uint64_t& size)
{
    out.clear();
    size = 0;
    if (DBError e = CheckContainerRead(proxy, rid, field, repetition))
        return e;
    // Both engines count from 1 and take 32-bit lengths.
    constexpr uint64_t kMaxRange = 0x7FFFFFFF;
    length = std::min(length, kMaxRange);
    sql::Stmt st(proxy.GetFileUser().GetFile().Handle(),
        "SELECT length(data), substr(data, CAST(? AS INTEGER), CAST(? AS INTEGER)) FROM container"
        " WHERE tbl = ? AND rid = ? AND field = ? AND rep = ? AND stream = ?");
    // An offset of 10 with length 5 binds 11 and 5 and gives bytes 10 to 14. Clamping comes before
    // the addition, so a huge offset cannot overflow.
    st.bind(1, int64_t(std::min(offset, kMaxRange) + 1)).bind(2, int64_t(length));
    st.bind(3, int64_t(proxy.GetTable())).bind(4, int64_t(rid)).bind(5, int64_t(field)).bind(6, int64_t(repetition));
    st.bind(7, std::string_view(stream.data(), stream.size()));
    const int rc = st.step();
    if (rc != SQLITE_ROW)
        return rc == SQLITE_DONE ? DBError(DBErr::kFileMissing) : sql::Fail(rc);
    size = uint64_t(std::max<int64_t>(0, st.i64(0)));
    // An offset above kMaxRange was clamped for the query, so its blob comes from another position
    // and is left out.
    if (offset < size && offset <= kMaxRange)
        out = st.blob(1);
    return {};
}

namespace {

// Writes two digits per byte, high half first: 0x3A becomes "3a", and the 32-byte digest gives 64
// characters.
std::string Sha256Hex(const std::vector<uint8_t>& bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i)
        text += { kHex[digest[i] >> 4], kHex[digest[i] & 15] };
    return text;
}

}

DBError ReadContainerOutline(const DBTableProxy& proxy, uint64_t rid, uint64_t field, int16_t repetition,
    uint64_t smallLimit, std::vector<ContainerStreamOutline>& out)
{
    out.clear();
    if (DBError e = CheckContainerRead(proxy, rid, field, repetition))
        return e;
    sql::Connection* db = proxy.GetFileUser().GetFile().Handle();
    // The host digests the bytes where they are; a file of this machine
    // reads them here.
    const bool hosted = db->GetKind() == sql::Connection::Kind::kPostgres;
    constexpr int64_t kMaxSmall = 0x7FFFFFFF;
    // The CASE yields NULL for streams above the limit, so their content is not returned in that
    // column. Only the size and digest describe them.
    sql::Stmt st(db, std::string("SELECT stream, length(data), CASE WHEN length(data) <= CAST(? AS INTEGER) THEN data END, ")
            + (hosted ? "encode(sha256(data), 'hex')" : "data")
            + " FROM container WHERE tbl = ? AND rid = ? AND field = ? AND rep = ?"
            + (DBTableProxy::HasStreamOrder(db) ? " ORDER BY ord, stream" : ""));
    st.bind(1, std::min<int64_t>(int64_t(std::min<uint64_t>(smallLimit, uint64_t(kMaxSmall))), kMaxSmall));
    st.bind(2, int64_t(proxy.GetTable())).bind(3, int64_t(rid)).bind(4, int64_t(field)).bind(5, int64_t(repetition));
    int rc = SQLITE_ROW;
    while ((rc = st.step()) == SQLITE_ROW) {
        const std::string type = st.text(0);
        // This marker is four bytes long itself and would pass the length test below, so it is
        // tested first; one such row refuses the whole outline.
        if (type == "\x01REF") {
            out.clear();
            return DBError(DBErr::kUnsupported);
        }
        if (type.size() != 4)
            continue;
        ContainerStreamOutline stream;
        std::copy(type.begin(), type.end(), stream.stream.begin());
        stream.size = uint64_t(std::max<int64_t>(0, st.i64(1)));
        if (!st.isNull(2))
            stream.bytes = st.blob(2);
        stream.digest = hosted ? st.text(3) : Sha256Hex(st.blob(3));
        out.push_back(std::move(stream));
    }
    // A failure midway drops the streams gathered so far, so a partial outline is not taken for a
    // full one.
    if (rc != SQLITE_DONE) {
        out.clear();
        return sql::Fail(rc);
    }
    return {};
}

}
