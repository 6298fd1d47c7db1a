/*
 * Holds a list of find requests, edits it and keeps it under a node of the file. Store writes a
 * header, then one entry for each request with its criteria below it, and Load reads the same
 * layout back. Load bounds what it accepts by the limits the editing methods keep, and passes over
 * entries it cannot read. Requests are addressed by a position from 0 in memory and by a serial
 * from 1 in the file.
 */
#include "Stratum/DBRequestCursor.h"

#include "Stratum/HBPosition.h"

namespace Vireo {

namespace {

constexpr uint8_t kFormat = 1;
const HBAbstractKey kHeader = HBAbstractKey::Byte(0);

// Appends the low bytes of v, highest first: 0x0102 in 2 bytes becomes 01 02. Anything above the
// given width is cut off.
void PutBE(std::vector<uint8_t>& out, uint64_t v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(uint8_t(v >> (8 * i)));
}

// Reads big-endian numbers from one stored value; false once it runs short.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    bool Read(uint64_t& v, int bytes)
    {
        // m_at never passes the end, so the subtraction cannot wrap. A failed read moves nothing
        // and leaves v as it was.
        if (m_bytes.size() - m_at < size_t(bytes))
            return false;
        v = 0;
        for (int i = 0; i < bytes; ++i)
            v = v << 8 | m_bytes[m_at++];
        return true;
    }
    size_t Left() const { return m_bytes.size() - m_at; }

private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_at = 0;
};

// Decodes one criterion: 8 bytes field, 2 repetition, 4 text length, then 2 for each text unit. A
// text of 2 units thus takes 18 bytes, or 26 with an occurrence.
bool ReadCriterion(const std::vector<uint8_t>& bytes, DBFindRequest::Criterion& out)
{
    Reader r(bytes);
    uint64_t field, repetition, length;
    if (!r.Read(field, 8) || !r.Read(repetition, 2) || !r.Read(length, 4))
        return false;
    // The limit is tested first, so a damaged length can neither cause a huge reserve nor overflow
    // when doubled.
    if (length > DBRequestCursor::kMaxText || r.Left() < length * 2)
        return false;
    std::u16string text;
    text.reserve(size_t(length));
    for (uint64_t i = 0; i < length; ++i) {
        uint64_t unit = 0;
        r.Read(unit, 2);
        text.push_back(char16_t(unit));
    }
    out.field = field;
    out.repetition = int16_t(uint16_t(repetition));
    out.text = unistring(text);
    // Written after the text since related criteria came; older values end there.
    uint64_t occurrence = 0;
    if (r.Left() >= 8)
        r.Read(occurrence, 8);
    out.occurrence = occurrence;
    // Repetitions count from 1; a stored 0, or a value that turns negative as int16_t, makes the
    // criterion invalid.
    return out.repetition >= 1;
}

}

// Replaces what the node held before. Deleting first keeps entries of a longer, older list from
// staying behind a shorter one.
DBError DBRequestCursor::Store(HBPosition& node, uint64_t alias) const
{
    HBPosition requests = node.Child(KRequests);
    if (DBError e = requests.Delete())
        return e;
    std::vector<uint8_t> header { kFormat };
    PutBE(header, alias, 8);
    PutBE(header, m_requests.size(), 4);
    if (DBError e = requests.Put(kHeader, header))
        return e;
    for (size_t i = 0; i < m_requests.size(); ++i) {
        const DBFindRequest& request = m_requests[i];
        // The third criterion of the second request lies under Serial(2) + Serial(3).
        const HBAbstractKey key = HBAbstractKey::Serial(i + 1);
        std::vector<uint8_t> head { uint8_t(request.omit ? 1 : 0) };
        PutBE(head, request.criteria.size(), 4);
        if (DBError e = requests.Put(key, head))
            return e;
        for (size_t j = 0; j < request.criteria.size(); ++j) {
            const DBFindRequest::Criterion& c = request.criteria[j];
            std::vector<uint8_t> value;
            PutBE(value, c.field, 8);
            PutBE(value, uint16_t(c.repetition), 2);
            PutBE(value, c.text.size(), 4);
            for (char16_t unit : std::u16string_view(c.text.data(), c.text.size()))
                PutBE(value, unit, 2);
            // Written only when it is not 0, which is also what ReadCriterion assumes for a value
            // that ends after the text.
            if (c.occurrence)
                PutBE(value, c.occurrence, 8);
            if (DBError e = requests.Put(key + HBAbstractKey::Serial(j + 1), value))
                return e;
        }
    }
    return {};
}

// Replaces the requests in memory, which are gone even if loading fails. A missing header gives
// kFileMissing, a short one or another format kDamaged.
DBError DBRequestCursor::Load(const HBPosition& node, uint64_t& alias)
{
    m_requests.clear();
    const HBPosition requests = node.Child(KRequests);
    std::vector<uint8_t> bytes;
    if (requests.Get(kHeader, bytes))
        return DBError(DBErr::kFileMissing);
    Reader header(bytes);
    uint64_t format = 0, count = 0;
    if (!header.Read(format, 1) || format != kFormat || !header.Read(alias, 8) || !header.Read(count, 4))
        return DBError(DBErr::kDamaged);
    // Limits the work that a damaged count could cause; the count of criteria below is treated
    // alike.
    count = std::min<uint64_t>(count, kMaxRequests);
    for (uint64_t i = 1; i <= count; ++i) {
        const HBAbstractKey key = HBAbstractKey::Serial(i);
        uint64_t omit = 0, criteria = 0;
        // The count may be damaged: the requests end at the first gap.
        if (requests.Get(key, bytes))
            break;
        Reader r(bytes);
        // An unreadable request is left out and the later ones move up, so positions may differ
        // from the serials in the file.
        if (!r.Read(omit, 1) || !r.Read(criteria, 4))
            continue;
        DBFindRequest request;
        request.omit = omit != 0;
        criteria = std::min<uint64_t>(criteria, kMaxCriteria);
        std::vector<uint8_t> value;
        for (uint64_t j = 1; j <= criteria; ++j) {
            DBFindRequest::Criterion c;
            if (requests.Get(key + HBAbstractKey::Serial(j), value))
                break;
            // A criterion that does not decode is dropped, and its request stays with the others.
            if (ReadCriterion(value, c))
                request.criteria.push_back(std::move(c));
        }
        m_requests.push_back(std::move(request));
    }
    return {};
}

DBError DBRequestCursor::DeleteRequest(size_t i)
{
    if (i >= m_requests.size())
        return DBError(DBErr::kUnsupported);
    m_requests.erase(m_requests.begin() + std::ptrdiff_t(i));
    return {};
}

// Appends the copy at the end of the list, not behind the original. A full list refuses it.
DBError DBRequestCursor::CopyRequest(size_t i)
{
    if (i >= m_requests.size())
        return DBError(DBErr::kUnsupported);
    if (m_requests.size() >= kMaxRequests)
        return DBError(DBErr::kUnsupported);
    DBFindRequest copy = m_requests[i];
    m_requests.push_back(std::move(copy));
    return {};
}

// Field, repetition and occurrence together identify a criterion within its request. The result is
// its position, or -1 if it or the request does not exist.
int DBRequestCursor::FindCriterion(size_t i, uint64_t field, int16_t repetition, uint64_t occurrence) const
{
    if (i >= m_requests.size())
        return -1;
    const auto& criteria = m_requests[i].criteria;
    for (size_t j = 0; j < criteria.size(); ++j)
        if (criteria[j].field == field && criteria[j].repetition == repetition && criteria[j].occurrence == occurrence)
            return int(j);
    return -1;
}

// Sets, replaces or removes one criterion. An empty text removes it, and removing one that is not
// there succeeds.
DBError DBRequestCursor::SetCriterion(size_t i, uint64_t field, int16_t repetition, const unistring& text,
    uint64_t occurrence)
{
    if (i >= m_requests.size() || repetition < 1)
        return DBError(DBErr::kUnsupported);
    auto& criteria = m_requests[i].criteria;
    const int at = FindCriterion(i, field, repetition, occurrence);
    if (text.empty()) {
        if (at >= 0)
            criteria.erase(criteria.begin() + at);
        return {};
    }
    if (text.size() > kMaxText)
        return DBError(DBErr::kUnsupported);
    if (at >= 0) {
        criteria[size_t(at)].text = text;
        return {};
    }
    // The limit concerns new criteria only; replacing a text in a full request still works.
    if (criteria.size() >= kMaxCriteria)
        return DBError(DBErr::kUnsupported);
    criteria.push_back({ field, repetition, text, occurrence });
    return {};
}

}
