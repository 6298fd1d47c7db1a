/*
 * Saves and restores pagination state as a flat binary stream with no field tags, so each Read
 * must take fields in the order and width its Write used. TArrangerState is the outer record: it
 * nests a TNextPRec, then adds page geometry, a cursor row key and a table of TPartEntry. The
 * small Put and Get helpers fix how coordinates, rectangles, flags and row keys are encoded.
 * Adding, removing or reordering a field on one side alone shifts everything after it.
 */
#include "DesignSurface/PaginationRecords.h"

#include "Stratum/HBPosition.h"

#include <bit>
#include <cstring>

namespace {

void PutCoord(Vireo::HBCharOStream& out, double v)
{
    // The bit pattern is stored instead of a rounded number, so fractions, negative zero and
    // infinities come back exactly as GetCoord reads them.
    out.PutInt64(int64_t(std::bit_cast<uint64_t>(v)));
}

double GetCoord(Vireo::HBCharIStream& in)
{
    return std::bit_cast<double>(uint64_t(in.GetInt64()));
}

void PutRect(Vireo::HBCharOStream& out, const Vireo::CoordRect& r)
{
    PutCoord(out, r.left);
    PutCoord(out, r.top);
    PutCoord(out, r.width);
    PutCoord(out, r.height);
}

Vireo::CoordRect GetRect(Vireo::HBCharIStream& in)
{
    Vireo::CoordRect r;
    r.left = GetCoord(in);
    r.top = GetCoord(in);
    r.width = GetCoord(in);
    r.height = GetCoord(in);
    return r;
}

void PutBool(Vireo::HBCharOStream& out, bool v)
{
    out.PutByte(v ? 1 : 0);
}

bool GetBool(Vireo::HBCharIStream& in)
{
    return in.GetByte() != 0;
}

void PutRowKey(Vireo::HBCharOStream& out, const TRowKey& key)
{
    // The length is capped before it is written, so the prefix matches the bytes that follow and
    // GetRowKey accepts it.
    const uint8_t n = std::min(key.length, TRowKey::kMaxLength);
    out.PutByte(n);
    if (n)
        out.Write(key.bytes, n);
}

// A longer key than the record can hold marks the stream as damaged.
bool GetRowKey(Vireo::HBCharIStream& in, TRowKey& key)
{
    // The old key is cleared first, so bytes from a longer previous key don't linger behind a
    // shorter one.
    key = {};
    const uint8_t n = in.GetByte();
    if (n > TRowKey::kMaxLength)
        return false;
    key.length = n;
    return n == 0 || in.Read(key.bytes, n);
}

}

void TNextPRec::Write(Vireo::HBCharOStream& out) const
{
    PutRowKey(out, rowKey);
    PutBool(out, endOfRecords);
    PutBool(out, noNextRecord);
    out.PutInt16(partLevel);
    PutBool(out, partBroken);
    PutCoord(out, partHeight);
    PutCoord(out, printedOffset);
    PutCoord(out, textBreakSlack);
    out.PutByte(uint8_t(side));
    out.PutInt16(nextBreakLevel);
}

// Fills the record in place, so after a false return some fields may already be overwritten;
// TArrangerState::Read shields its caller by reading into a temporary.
bool TNextPRec::Read(Vireo::HBCharIStream& in)
{
    if (!GetRowKey(in, rowKey))
        return false;
    endOfRecords = GetBool(in);
    noNextRecord = GetBool(in);
    partLevel = in.GetInt16();
    partBroken = GetBool(in);
    partHeight = GetCoord(in);
    printedOffset = GetCoord(in);
    textBreakSlack = GetCoord(in);
    side = in.GetByte();
    nextBreakLevel = in.GetInt16();
    return !in.Failed();
}

void TPartEntry::Write(Vireo::HBCharOStream& out) const
{
    out.PutInt16(partIndex);
    PutCoord(out, top);
    PutCoord(out, bottom);
    out.PutByte(options);
    out.PutInt16(everyN);
    out.PutInt16(everyNCounter);
}

void TPartEntry::Read(Vireo::HBCharIStream& in)
{
    partIndex = in.GetInt16();
    top = GetCoord(in);
    bottom = GetCoord(in);
    options = in.GetByte();
    everyN = in.GetInt16();
    everyNCounter = in.GetInt16();
}

void TArrangerState::Write(Vireo::HBCharOStream& out) const
{
    next.Write(out);
    out.PutInt32(windowPageNumber);
    out.PutInt32(page);
    PutBool(out, pageBreakPending);
    PutBool(out, restartPageNumbering);
    out.PutInt16(deepestSubSummaryLevel);
    PutCoord(out, bodyTop);
    PutCoord(out, bodyBottom);
    out.PutInt64(int64_t(recordCounter));
    PutRect(out, pageRect);
    PutRect(out, bodyRect);
    PutRowKey(out, cursorRow);
    // Writes exactly kPartTableSize entries, padding a shorter table with default ones, so the
    // record's entry count doesn't depend on how full the table is.
    for (int i = 0; i < kPartTableSize; ++i)
        (i < int(partTable.size()) ? partTable[size_t(i)] : TPartEntry {}).Write(out);
}

bool TArrangerState::Read(Vireo::HBCharIStream& in)
{
    // Everything is read into a local and moved over the object only after the last check, so a
    // damaged or short stream leaves the current state untouched.
    TArrangerState s;
    if (!s.next.Read(in))
        return false;
    s.windowPageNumber = in.GetInt32();
    s.page = in.GetInt32();
    s.pageBreakPending = GetBool(in);
    s.restartPageNumbering = GetBool(in);
    s.deepestSubSummaryLevel = in.GetInt16();
    s.bodyTop = GetCoord(in);
    s.bodyBottom = GetCoord(in);
    s.recordCounter = uint64_t(in.GetInt64());
    s.pageRect = GetRect(in);
    s.bodyRect = GetRect(in);
    if (!GetRowKey(in, s.cursorRow))
        return false;
    for (auto& entry : s.partTable)
        entry.Read(in);
    // TPartEntry::Read returns nothing, so this check is what catches a stream that ended inside
    // the table.
    if (in.Failed())
        return false;
    *this = std::move(s);
    return true;
}
