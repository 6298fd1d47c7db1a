/*
 * Answers events on the records of a table. Show and go to are passed to the parent peer with this
 * peer as the sub-object, while clone and delete act on the OSLDBRecord behind the peer. A clone
 * replies with a specifier for the copied row.
 */
#include "CSDBRecord.h"

#include "AEThrow.h"
#include "scripting/OSLDBRecord.h"

NS_DEFINE_CLASS(CSDBRecord, CSDBObject, nullptr)

namespace {

constexpr uint64_t kShow = AEEventKey(FourCharCode("misc"), FourCharCode("mvis"));
constexpr uint64_t kGoTo = AEEventKey(FourCharCode("TNPR"), FourCharCode("GOTO"));

// Clone and delete have no inherited path to fall back on, so a peer without an OSLDBRecord throws
// here and the callers can use the reference unchecked.
OSLDBRecord& RecordOf(const CSDBRecord& peer)
{
    auto* record = dynamic_cast<OSLDBRecord*>(peer.oslModelObject());
    if (!record)
        ThrowOSErr(errAEEventNotHandled);
    return *record;
}

}

void CSDBRecord::handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result)
{
    const uint64_t key = AEEventKeyOf(event);
    if (key != kShow && key != kGoTo) {
        CSDBObject::handleEventWithReplyAndResult(event, reply, result);
        return;
    }
    parentHandleSubModelObjectEventWithReplyAndResult(this, event, reply, result);
}

// A record without a super model serves as the container of its own copy.
OSLDBRecord* CSDBRecord::makeCopyObject(OSLDBRecord& record, int64_t row)
{
    Vireo::DBRowSetPtr rows = record.GetRowSet();
    // Inside the record's own container, so that the reply's specifier
    // (by ID) resolves there again.
    OSLModelObject* container = record.GetSuperModel() ? record.GetSuperModel() : &record;
    return OSLDBRecord::CreateRecordObject(rows, row, row, record.IsRequest(), container, FourCharCode("crow"));
}

void CSDBRecord::handleCloneEventWithReplyAndResult(const AppleEvent&, AppleEvent* reply, AEDesc*)
{
    OSLDBRecord& record = RecordOf(*this);
    const int64_t row = record.DoClone();
    OSLDBRecord* copy = makeCopyObject(record, row);
    if (!copy)
        ThrowOSErr(errAEEventFailed);
    copy->SetLaziness(true);
    // The rows are already duplicated at this point; a sender that wants no reply just gets no
    // specifier built.
    if (!reply || reply->descriptorType == typeNull)
        return;
    AEDesc specifier;
    copy->MakeSpecifier(specifier);
    ThrowIfOSErr(AEPutParamDesc(reply, keyDirectObject, &specifier));
}

void CSDBRecord::handleDeleteEventWithReplyAndResult(const AppleEvent&, AppleEvent*, AEDesc*)
{
    RecordOf(*this).DeleteRows();
}
