/*
 * Adds window behaviour to database records: set data, show and go to are tried here, and the rest
 * goes to CSDBRecord. Set data has two outcomes, since a reference to a window record moves to
 * that record while a plain value is left to the base class. Copies made for the base class take
 * their window and layout from this peer's record.
 */
#include "CSRecord.h"

#include "AEThrow.h"
#include "scripting/OSLDirector.h"
#include "scripting/OSLRecord.h"
#include "scripting/StAEDescriptor.h"

NS_DEFINE_CLASS(CSRecord, CSDBRecord, nullptr)

namespace {

constexpr uint64_t kSetData = AEEventKey(FourCharCode("core"), FourCharCode("setd"));
constexpr uint64_t kShow = AEEventKey(FourCharCode("misc"), FourCharCode("mvis"));
constexpr uint64_t kGoTo = AEEventKey(FourCharCode("TNPR"), FourCharCode("GOTO"));

OSLRecord& RecordOf(const CSRecord& peer)
{
    auto* record = dynamic_cast<OSLRecord*>(peer.oslModelObject());
    if (!record)
        ThrowOSErr(errAEEventNotHandled);
    return *record;
}

}

void CSRecord::handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result)
{
    switch (AEEventKeyOf(event)) {
    case kSetData:
        // False means that nothing was done and the base class may still set the data. A reference
        // to an object of the wrong kind throws instead, so it never gets that far.
        if (!handleSetDataEvent(event))
            CSDBRecord::handleEventWithReplyAndResult(event, reply, result);
        return;
    case kShow: {
        OSLRecord& record = RecordOf(*this);
        // A find request is only gone to; its rows are not handed to ShowRows.
        if (record.IsRequest()) {
            record.GoToRow();
            return;
        }
        Vireo::DBRowSetPtr rows = record.GetRowSet();
        OSLRecord::ShowRows(record.GetWindow(), record.GetTableKeyOfInterest(), rows,
            uint32_t(record.GetLayoutKeyOfInterest()), false, record.GetFirstRow(), record.GetLastRow());
        return;
    }
    case kGoTo:
        RecordOf(*this).GoToRow();
        return;
    default:
        CSDBRecord::handleEventWithReplyAndResult(event, reply, result);
    }
}

bool CSRecord::handleSetDataEvent(const AppleEvent& event)
{
    StAEDescriptor data;
    data.GetOptionalParamDesc(event, FourCharCode("data"), typeWildCard);
    // This also covers an event without data, whose descriptor is not an object specifier either.
    if (data.DescriptorType() != typeObjectSpecifier)
        return false;
    StAEDescriptor token;
    if (OSLDirector::Resolve(data, token.mDesc) != noErr)
        return false;
    auto* target = dynamic_cast<OSLRecord*>(OSLModelObject::GetModelFromToken(token));
    // Being an OSLRecord is not enough: its class must be 'crow' too. From here on there is no
    // return to the base class.
    if (!target || target->GetClass() != FourCharCode("crow"))
        ThrowOSErr(errAEEventNotHandled);
    target->GoToRow();
    return true;
}

// Rows and the request flag come from the record passed in, window and layout from this peer. A
// record without a super-model becomes the parent of its own copy.
OSLDBRecord* CSRecord::makeCopyObject(OSLDBRecord& record, int64_t row)
{
    auto& window = RecordOf(*this);
    Vireo::DBRowSetPtr rows = record.GetRowSet();
    return OSLRecord::CreateRecordObject(window.GetWindow(), uint32_t(window.GetLayoutKeyOfInterest()), rows, row, row,
        record.IsRequest(), record.GetSuperModel() ? record.GetSuperModel() : &record, FourCharCode("crow"));
}
