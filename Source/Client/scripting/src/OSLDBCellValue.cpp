/*
 * Converts script values to stored field data and back. A write enters at WriteCells, which opens
 * the transaction; SetCellsValue places a cursor on the first row, SpreadValue decides which part
 * of the value a record gets, SetRepetitions deals that part out over the repetitions, and
 * AEDescToDBData converts a single item. The cursor is shared along that path: the callback that
 * writes a record also moves it on to the next. Reading goes from GetSingleCellValueAsList to
 * GetContainerData for containers and to plain text for other fields.
 */
#include "scripting/OSLDBCell.h"

#include "Stratum/DBBinaryData.h"
#include "Stratum/DBCursor.h"
#include "Stratum/DBData.h"
#include "Stratum/DBField.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBPrivileges.h"
#include "Stratum/DBStreamContent.h"
#include "Stratum/DBTransaction.h"
#include "Trellis/DataEntryModel.h"
#include "docwindow/ContainerData.h"
#include "dialogs/TNError.h"
#include "framework/XURL.h"
#include "scripting/AE.h"
#include "AEThrow.h"
#include "OSLDBRows.h"
#include "scripting/UAEDesc.h"

#include <algorithm>

// Moving values between descriptors and fields.

namespace {

constexpr int16_t kFirstRecordMissing = 101;
constexpr int16_t kMayNotModify = 201;
constexpr int16_t kItemMissing = 408;
constexpr int16_t kLayoutFullAccess = 3;
constexpr int16_t kUnreadable = -1;
constexpr DescType typeFileURL = FourCharCode("furl");

bool IsContainer(const Vireo::DBField& field)
{
    return field.GetDataType() == Vireo::DBDataType::kContainer;
}

// A null descriptor is refused before the conversion is tried, so a missing value is a type error
// and does not pass for an empty list. The callers count on a single value coming back as a list
// of one.
AEDesc AsList(const AEDesc& value)
{
    AEDesc list;
    if (value.descriptorType == typeNull || AE_ConvertDescType(&value, typeAEList, &list) != noErr)
        ThrowOSErr(errAETypeError);
    return list;
}

long CountOf(const AEDesc& list)
{
    long count = 0;
    AECountItems(&list, &count);
    return count;
}

void AddEmpty(AEDesc& out, DescType type)
{
    UAEDesc::AddPtr(&out, 0, type, nullptr, 0);
}

}

// The returned error tests true when the field may not be changed. The layout's rights are looked
// up if a layout key is given and the field's file user lacks global access; with key 0 the
// starting value of 3 goes to CanModifyField unchanged.
Vireo::Error OSLDBCell::AECanModifyField(const Vireo::DBField& field, uint64_t layoutKey, bool isRequest)
{
    int32_t access = kLayoutFullAccess;
    if (layoutKey && field.GetFileUser() && !field.GetFileUser()->HasGlobalAccess()) {
        // The records level the account's privilege set gives the layout.
        Vireo::DBCatalog sets(field.GetFile(), Vireo::DBCatalogKeys::kPrivileges);
        Vireo::DBPrivileges privileges(sets, field.GetFileUser()->GetPrivilegesKey());
        Vireo::DBAccessLevel layout = 0, records = 0;
        privileges.GetMemberPrivileges(Vireo::DBPrivileges::kLayouts, layoutKey, layout, records);
        access = records;
    }
    return Vireo::DataEntryModel::CanModifyField(field, access, isRequest);
}

// For a container the order of attempts matters: whatever converts to a file URL becomes a
// reference, then native image or PDF bytes become a stream, and what is left, including a picture
// descriptor of size 0, falls through to the text conversion at the end.
Vireo::Error OSLDBCell::AEDescToDBData(const Vireo::DBField& field, const AEDesc& value, Vireo::DBData& data)
{
    if (IsContainer(field)) {
        AEDesc url;
        if (AE_ConvertDescType(&value, typeFileURL, &url) == noErr) {
            std::string bytes(size_t(AEGetDescDataSize(&url)), '\0');
            AEGetDescData(&url, bytes.data(), long(bytes.size()));
            // The field keeps a reference to the file, not its contents.
            ContainerData container(data, nullptr);
            return container.LoadFileByReference(field.GetFileUser(), Vireo::UniversalPath::PathOfFileURL(bytes),
                ContainerData::kInsertAsPicture);
        }
        const Vireo::QuadChar type(value.descriptorType);
        if (Vireo::QuadChar::IsNativelySupportedImageOrPDF(type) && AEGetDescDataSize(&value) > 0) {
            std::vector<uint8_t> bytes(size_t(AEGetDescDataSize(&value)));
            if (AEGetDescData(&value, bytes.data(), long(bytes.size())) != noErr)
                return Vireo::Error(kUnreadable);
            Vireo::DBBinaryData& binary = data.GetBinaryData();
            binary.Clear();
            binary.SetStream(Vireo::DBBinaryData::Type(type), std::move(bytes));
            // A picture must decode; a damaged one is not stored.
            return type == Vireo::QuadChar::kType_PDF ? Vireo::Error() : binary.GenerateDimensions();
        }
    }
    // Other values travel as text; the engine converts it to the field's
    // type when it is stored.
    Vireo::unistring text;
    ExtractUniStringFromAEDesc(value, text);
    return data.SetAsText(text, Vireo::DBDataType::kText);
}

// Item k goes to repetition firstRep + k - 1, and the shorter side sets the count. For repetitions
// 2 to 4, five items fill 2, 3 and 4 and leave two items unused, while two items fill 2 and 3 and
// leave repetition 4 as it was. An empty list writes nothing and gives no error.
Vireo::Error OSLDBCell::SetRepetitions(uint64_t layoutKey, bool isRequest, const Vireo::DBField& field,
    const AEDesc& value, short firstRep, short lastRep, const RepetitionWriter& write)
{
    const AEDesc list = AsList(value);
    const long count = std::min<long>(lastRep - firstRep + 1, CountOf(list));
    Vireo::Error result;
    for (long k = 1; k <= count; ++k) {
        AEDesc item;
        ThrowIfOSErr(AEGetNthDesc(&list, k, typeWildCard, nullptr, &item));
        Vireo::DBData data;
        if (Vireo::Error e = AEDescToDBData(field, item, data)) {
            if (e.Code() == Vireo::DBErr::kAccessDenied) {
                result = e;
                continue;
            }
            throw TNError(e);
        }
        // The rights are checked after the conversion because the value matters: an empty one for
        // a field that may not be modified is passed over without raising an error of its own.
        if (AECanModifyField(field, layoutKey, isRequest)) {
            if (!data.GetAsText().empty())
                result = Vireo::Error(kMayNotModify);
            continue;
        }
        result = write(int16_t(firstRep + k - 1), data);
    }
    return result;
}

Vireo::Error OSLDBCell::SetCellValue(Vireo::DBTransaction&, uint64_t layoutKey, bool isRequest,
    const Vireo::DBField& field, Vireo::DBFieldSpec spec, Vireo::DBCursor& cursor, const AEDesc& value,
    short firstRep, short lastRep)
{
    return SetRepetitions(layoutKey, isRequest, field, value, firstRep, lastRep,
        [&](int16_t repetition, const Vireo::DBData& data) {
            return cursor.GetProxy().SetField(cursor.GetRowID(), spec.field, repetition, data);
        });
}

// Picks the part of the value for a record. One row with one repetition, or with a plain value,
// takes the first item; one row with several repetitions takes the list whole; several rows take
// item j for the j-th record, or the same plain value for each. So {"a","b"} sent to one row of a
// repeating field fills two repetitions, but sent to two rows it fills one repetition in each.
Vireo::Error OSLDBCell::SpreadValue(const AEDesc& value, bool oneRow, bool oneRepetition, const RowWriter& write)
{
    enum class Spread { kFirstItem, kWhole, kItemPerRecord, kSameToEach };
    const bool isList = value.descriptorType == typeAEList;
    Spread spread;
    if (oneRow)
        spread = oneRepetition || !isList ? Spread::kFirstItem : Spread::kWhole;
    else
        spread = isList ? Spread::kItemPerRecord : Spread::kSameToEach;
    const AEDesc list = AsList(value);
    Vireo::Error result;
    for (long j = 1;; ++j) {
        AEDesc item;
        switch (spread) {
        case Spread::kFirstItem:
            // An empty list has no item 1, so the write ends with kItemMissing; under kWhole the
            // same list is handed on and writes nothing.
            if (AEGetNthDesc(&list, 1, typeWildCard, nullptr, &item) != noErr)
                return result ? result : Vireo::Error(kItemMissing);
            break;
        case Spread::kWhole:
            item = list;
            break;
        case Spread::kItemPerRecord:
            if (AEGetNthDesc(&list, j, typeWildCard, nullptr, &item) != noErr)
                return result ? result : Vireo::Error(kItemMissing);
            break;
        case Spread::kSameToEach:
            item = value;
            break;
        }
        bool more = false;
        const Vireo::Error e = write(item, more);
        if (e && !result)
            result = e;
        // The count check stops before the list runs out: two items over three records write the
        // first two and leave the third alone, without kItemMissing.
        if (!more || (spread == Spread::kItemPerRecord && j >= CountOf(list)))
            break;
    }
    return result;
}

Vireo::Error OSLDBCell::SetCellsValue(Vireo::DBTransaction& transaction, uint64_t layoutKey, bool isRequest,
    Vireo::DBRowSetPtr& rows, const Vireo::DBFieldSpec& spec, int64_t firstRow, int64_t lastRow, const AEDesc& value,
    short firstRep, short lastRep)
{
    // Called just for its exception: a value that cannot become a list is refused before the field
    // is made or the cursor placed.
    AsList(value);
    Vireo::DBField field = OSLDBRows::MakeField(OSLDBRows::FileOf(rows), spec);
    // A lastRep of 0 stands for the field's last repetition. It has to be resolved before firstRep
    // == lastRep is tested below: for a field with one repetition, 1 and 0 become 1 and 1, which
    // counts as a single repetition.
    if (lastRep == 0)
        lastRep = field.GetMaxRepetitions();
    Vireo::DBCursor cursor(rows);
    if (!cursor.SetRowOffset(firstRow))
        return Vireo::Error(kFirstRecordMissing);
    return SpreadValue(value, firstRow == lastRow, firstRep == lastRep, [&](const AEDesc& item, bool& more) {
        const Vireo::Error e
            = SetCellValue(transaction, layoutKey, isRequest, field, spec, cursor, item, firstRep, lastRep);
        // The row test comes first so that the cursor does not step past lastRow. Next runs after
        // the write because SetCellValue writes to the cursor's current row.
        more = cursor.GetRowOffset() < lastRow && cursor.Next();
        return e;
    });
}

// The transaction is committed on the way out by exception too, so values written before the
// failure stay written. Otherwise both errors are thrown after the commit, the write error ahead
// of the commit error.
void OSLDBCell::WriteCells(Vireo::DBRowSetPtr& rows, const Vireo::DBFieldSpec& spec, uint64_t layoutKey,
    bool isRequest, int64_t firstRow, int64_t lastRow, const AEDesc& value, short firstRep, short lastRep)
{
    Vireo::DBTransaction transaction(OSLDBRows::FileOf(rows));
    OSLDBRows::Begin(transaction);
    Vireo::Error written;
    try {
        written = SetCellsValue(transaction, layoutKey, isRequest, rows, spec, firstRow, lastRow, value, firstRep,
            lastRep);
    } catch (...) {
        transaction.Commit();
        throw;
    }
    const Vireo::Error committed = transaction.Commit();
    if (written)
        throw TNError(written);
    if (committed)
        throw TNError(committed);
}

Vireo::Error OSLDBCell::GetContainerData(Vireo::DBData& data, DescType requestedType, AEDesc& out,
    const std::string& base)
{
    switch (data.GetKind()) {
    case Vireo::DBData::Kind::kEmpty:
        AddEmpty(out, FourCharCode("PICT"));
        return {};
    case Vireo::DBData::Kind::kText: {
        const ContainerData container(data, nullptr);
        if (container.GetKind() != ContainerData::kKind_Reference) {
            OSLDBRows::AddText(out, data.GetText());
            return {};
        }
        // A reference leaves as the URL of its file.
        Vireo::UniversalPath path;
        if (Vireo::Error e = container.GetAbsolutePath(base, path, ContainerData::kDontTestIfFileExists)) {
            AddEmpty(out, typeUnicodeText);
            return e;
        }
        const std::string url = "file://" + XURLAddPercentEscapes(path.GetPath());
        UAEDesc::AddPtr(&out, 0, typeFileURL, url.data(), long(url.size()));
        return {};
    }
    default:
        break;
    }
    // Stored data is sent only when asked for as it is.
    const Vireo::DBBinaryData& binary = data.GetBinary();
    // GetSingleCellValueAsList passes typeChar unless its caller wants data, so an ordinary read
    // gets an empty tdta here in place of the picture or file bytes.
    if (requestedType != typeWildCard) {
        AddEmpty(out, FourCharCode("tdta"));
        return {};
    }
    // out stays untouched here; if no other repetition adds to it, the caller finds a null
    // descriptor and adds nothing to its list.
    if (binary.IsEmpty())
        return {};
    const Vireo::QuadChar master = binary.GetMasterType();
    if (ContainerData(data, nullptr).GetType() == ContainerData::kContent_Picture) {
        // A picture of a kind not shown natively leaves as its JPEG preview.
        const Vireo::QuadChar type
            = Vireo::QuadChar::IsNativelySupportedImageOrPDF(master) ? master : Vireo::QuadChar::kType_JPEG;
        const std::vector<uint8_t>* stream = binary.GetStream(Vireo::DBBinaryData::Type(type));
        if (!stream) {
            AddEmpty(out, typeNull);
            return Vireo::Error(kUnreadable);
        }
        UAEDesc::AddPtr(&out, 0, DescType(type.Value()), stream->data(), long(stream->size()));
        return {};
    }
    // Anything else leaves as the content of its master stream (the first
    // stream without one), a compressed file inflated.
    Vireo::DBBinaryData::StreamType from = Vireo::DBBinaryData::Type(master);
    if (master == Vireo::QuadChar::kType_None)
        from = binary.GetStreamOrder().front();
    std::vector<uint8_t> content;
    if (Vireo::ReadStreamContent(binary, from, content)) {
        AddEmpty(out, FourCharCode("tdta"));
        return Vireo::Error(kUnreadable);
    }
    UAEDesc::AddPtr(&out, 0, FourCharCode("tdta"), content.data(), long(content.size()));
    return {};
}

// Gathers the repetitions from spec.repetition to lastRep in value and then adds that to out in
// one step, so a repeating field takes one place in the caller's list. A repetition that cannot be
// read adds an empty text, which keeps the following ones in position.
Vireo::Error OSLDBCell::GetSingleCellValueAsList(const Vireo::DBFieldSpec& spec, const Vireo::DBField& field,
    short lastRep, const Vireo::DBCursor& cursor, AEDesc& out, bool wantData)
{
    Vireo::DBFieldSpec at = spec;
    AEDesc value;
    Vireo::Error result;
    for (int16_t rep = spec.repetition; rep <= lastRep; ++rep) {
        at.repetition = rep;
        Vireo::DBData data;
        result = cursor.GetField(at.field, rep, data);
        if (result)
            AddEmpty(value, typeUnicodeText);
        else if (IsContainer(field))
            result = GetContainerData(data, wantData ? typeWildCard : typeChar, value,
                field.GetFileUser() ? field.GetFileUser()->GetFile().GetPath().string() : std::string());
        else
            OSLDBRows::AddText(value, data.GetAsText());
    }
    if (value.descriptorType != typeNull)
        UAEDesc::AddDesc(&out, 0, value);
    return result;
}
