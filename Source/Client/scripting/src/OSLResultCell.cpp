/*
 * Implements script cells whose rows are either records of a window's found set or, when IsRequest
 * is true, its find requests. Record cells are mostly left to the base class OSLDBCell; request
 * cells go through OSLRequestRows, with the row number in place of a record id. Cells are made by
 * CreateCellObject, which checks the row range first. GoToCell moves the window to a cell and, if
 * a script trigger defers the move, leaves a trigger action behind that runs it again.
 */
#include "scripting/OSLResultCell.h"

#include "Carbon/AEObjects.h"
#include "Stratum/DBCursor.h"
#include "Stratum/DBField.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNSession.h"
#include "Trellis/TNWindowModel.h"
#include "Trellis/TriggerAction.h"
#include "dialogs/TNError.h"
#include "scripting/AE.h"
#include "AEThrow.h"
#include "CSResultCell.h"
#include "scripting/OMWindow.h"
#include "OSLDBRows.h"
#include "scripting/OSLDirector.h"
#include "scripting/OSLField.h"
#include "OSLRequestRows.h"
#include "scripting/UAEDesc.h"

namespace {

// Error code meaning that a script trigger has to run first; GoToCell treats it as a postponed
// move, not as a failure.
constexpr int16_t kTriggerPending = 3000;
constexpr DescType kChoices = FourCharCode("pCHS");
constexpr DescType kContents = FourCharCode("pcnt");
constexpr DescType kValue = FourCharCode("vlue");

// Repeats a move into a cell once the script trigger that deferred it has
// run.
class GotoCellTrigger : public Vireo::TriggerAction {
public:
    GotoCellTrigger(uint32_t layoutKey, int64_t row, const Vireo::DBFieldSpec& spec, bool isRequest)
        : mLayoutKey(layoutKey)
        , mRow(row)
        , mSpec(spec)
        , mIsRequest(isRequest)
    {
    }
    void PerformAction(Vireo::TNWindowModel& window) override
    {
        // Starts again from the first step, so steps already done are repeated, and a further
        // trigger can defer the move once more.
        OSLResultCell::GoToCell(window, mLayoutKey, mRow, mSpec, mIsRequest);
    }

private:
    uint32_t mLayoutKey;
    int64_t mRow;
    // Held by value, as the action runs after the call that created it has returned.
    Vireo::DBFieldSpec mSpec;
    bool mIsRequest;
};

}

OSLResultCell::OSLResultCell(Vireo::TNWindowModel* window, uint32_t layoutKey, Vireo::DBRowSetPtr& rows,
    int64_t firstRow, int64_t lastRow, const Vireo::DBFieldSpec& spec, short firstRep, short lastRep, bool isRequest,
    OSLModelObject* superModel, DescType classCode)
    : OSLDBCell(rows, firstRow, lastRow, spec, firstRep, lastRep, isRequest, superModel, classCode)
    , mWindow(window)
{
    SetLayoutKeyOfInterest(layoutKey);
}

OSLResultCell::~OSLResultCell() = default;

OSLResultCell* OSLResultCell::CreateCellObject(Vireo::TNWindowModel* window, uint32_t layoutKey,
    Vireo::DBRowSetPtr& rows, int64_t firstRow, int64_t lastRow, const Vireo::DBFieldSpec& spec, short firstRep,
    short lastRep, bool isRequest, OSLModelObject* superModel, DescType classCode)
{
    // Requests are rows of the window's request set, not of its found set.
    if (!window || !rows || firstRow <= 0 || lastRow <= 0 || !classCode || !superModel)
        return nullptr;
    // The larger end is tested, so a range given backwards is checked too. With 10 rows, 8 to 12
    // and 12 to 8 are both refused.
    if ((isRequest ? OSLRequestRows::Count(*window) : rows->GetRowCount()) < std::max(firstRow, lastRow))
        return nullptr;
    auto* cell = new OSLResultCell(window, layoutKey, rows, firstRow, lastRow, spec, firstRep, lastRep, isRequest,
        superModel, classCode);
    NSRef<CSResultCell> peer = NSMake<CSResultCell>();
    cell->SetCSModelObject(peer.get());
    peer->oslData.oslModelObject = cell;
    return cell;
}

// Keeps rows, field and layout and changes only the repetitions; this cell becomes the container
// of the new one.
OSLDBCell* OSLResultCell::CreateRepetitionObject(short firstRep, short lastRep) const
{
    Vireo::DBRowSetPtr rows = GetRowSet();
    return CreateCellObject(mWindow, uint32_t(GetLayoutKeyOfInterest()), rows, GetFirstRow(), GetLastRow(),
        GetFieldSpec(), firstRep, lastRep, IsRequest(), const_cast<OSLResultCell*>(this), FourCharCode("cREP"));
}

void OSLResultCell::ForEachRowID(const std::function<void(uint64_t)>& visit) const
{
    if (!IsRequest()) {
        OSLDBCell::ForEachRowID(visit);
        return;
    }
    OSLRequestRows::ForEachRow(*mWindow, GetFirstRow(), GetLastRow(), [&](int64_t row) { visit(uint64_t(row)); });
}

void OSLResultCell::MakeSelfSpecifier(AEDesc& container, AEDesc& specifier) const
{
    // A request has no record id: its cell is its field's, by name.
    if (IsRequest())
        OSLObject::MakeSelfSpecifier(container, specifier);
    else
        OSLDBCell::MakeSelfSpecifier(container, specifier);
}

void OSLResultCell::GetRequestsValue(DescType type, AEDesc& result) const
{
    const uint64_t table = GetTableKeyOfInterest();
    if (type == typeChar || type == FourCharCode("ctxt")) {
        OSLDirector::GetDirector()->SetCombinationMode(kCombineWithTabs);
        OSLRequestRows::ForEachRow(*mWindow, GetFirstRow(), GetLastRow(), [&](int64_t row) {
            Vireo::unistring text;
            // The tab leads each row after the first: two requests with Smith and Jones add Smith
            // and then a tab plus Jones.
            if (row > GetFirstRow())
                text += u'\t';
            OSLRequestRows::AppendCriteria(*mWindow, table, row, GetFieldSpec(), GetEndRepetition(), text);
            OSLDBRows::AddText(result, text);
        });
        return;
    }
    // Several rows begin with an empty list, so the result is a list even when fewer requests
    // exist than the range names. A single row leaves the shape to AddCriteria.
    if (GetFirstRow() != GetLastRow() && result.descriptorType == typeNull)
        ThrowIfOSErr(AECreateList(nullptr, 0, false, &result));
    OSLRequestRows::ForEachRow(*mWindow, GetFirstRow(), GetLastRow(), [&](int64_t row) {
        OSLRequestRows::AddCriteria(*mWindow, table, row, GetFieldSpec(), GetEndRepetition(), result);
    });
}

void OSLResultCell::WriteValue(const Vireo::DBField& field, const AEDesc& item)
{
    if (!IsRequest()) {
        OSLDBCell::WriteValue(field, item);
        return;
    }
    // An end repetition of 0 stands for the field's last one.
    const short lastRep = GetEndRepetition() ? GetEndRepetition() : field.GetMaxRepetitions();
    const int64_t end = std::min(GetLastRow(), OSLRequestRows::Count(*mWindow));
    int64_t row = GetFirstRow();
    const Vireo::Error written = OSLDBCell::SpreadValue(item, GetFirstRow() == GetLastRow(),
        GetFirstRepetition() == lastRep, [&](const AEDesc& rowValue, bool& more) {
            const Vireo::Error e = OSLRequestRows::SetCriteria(*mWindow, GetLayoutKeyOfInterest(),
                GetTableKeyOfInterest(), row, field, GetFieldSpec(), rowValue, GetFirstRepetition(), lastRep);
            // Rows past the last request are not written. For rows 2 to 4 with 3 requests, end is
            // 3: after row 2 more is true, after row 3 it is false.
            more = ++row <= end;
            return e;
        });
    // Comes before the throw, because rows written ahead of a failing one have new criteria
    // already and the window has to show them.
    OSLRequestRows::Changed(*mWindow);
    if (written)
        throw TNError(written);
}

bool OSLResultCell::AEPropertyExists(DescType property) const
{
    return property == kChoices || OSLDBCell::AEPropertyExists(property);
}

void OSLResultCell::GetAEProperty(DescType property, const AEDesc& requestedType, AEDesc& result) const
{
    if (property == kChoices) {
        Vireo::DBCursor cursor(GetRowSet());
        Vireo::DBField field = MakeField();
        if (!GetAccessLevel(cursor, field))
            ThrowOSErr(errAEPrivilegeError);
        cursor.SetRowOffset(GetFirstRow());
        OSLField::GetChoicesAEList(*mWindow, uint32_t(GetLayoutKeyOfInterest()), GetFieldSpec(), &cursor, result);
        return;
    }
    // Asking for the contents as an object specifier is not asking for the value, so that case
    // passes on to the base class.
    if (IsRequest()
        && (property == kValue || (property == kContents && GetBestType(requestedType) != typeObjectSpecifier))) {
        Vireo::DBCursor cursor(GetRowSet());
        Vireo::DBField field = MakeField();
        if (!GetAccessLevel(cursor, field))
            ThrowOSErr(errAEPrivilegeError);
        // The value property goes in as a list type, so it takes the branch of separate criteria
        // and not the tab-separated text.
        GetRequestsValue(property == kValue ? typeAEList : GetBestType(requestedType), result);
        return;
    }
    if (property != formUniqueID) {
        OSLDBCell::GetAEProperty(property, requestedType, result);
        return;
    }
    // A field of another occurrence is named with its occurrence.
    const Vireo::DBFieldSpec& spec = GetFieldSpec();
    // Each row gives a pair of reals. Record 12 and field 3 give {12, 3}; if the field belongs to
    // another occurrence 7, the pair is {12, {7, 3}}.
    ForEachRowID([&](uint64_t rid) {
        AEDesc pair;
        OSLDBRows::AddReal(pair, double(rid));
        if (spec.alias == GetTableKeyOfInterest()) {
            OSLDBRows::AddReal(pair, double(spec.field));
        } else {
            AEDesc field;
            ThrowIfOSErr(AECreateList(nullptr, 0, false, &field));
            OSLDBRows::AddReal(field, double(spec.alias));
            OSLDBRows::AddReal(field, double(spec.field));
            UAEDesc::AddDesc(&pair, 0, field);
        }
        UAEDesc::AddDesc(&result, 0, pair);
    });
}

void OSLResultCell::GoToCell()
{
    if (!mWindow || GetFirstRow() != GetLastRow())
        return;
    const Vireo::Error e = GoToCell(*mWindow, uint32_t(GetLayoutKeyOfInterest()), GetFirstRow(), GetFieldSpec(),
        IsRequest());
    if (e && e.Code() != kTriggerPending)
        throw TNError(e);
}

// The order matters: mode, layout, row, field, each only if the one before succeeded. The row is
// counted in the set that the mode selects, and the field is looked up on the layout shown by
// then. Returns the first error.
Vireo::Error OSLResultCell::GoToCell(Vireo::TNWindowModel& window, uint32_t layoutKey, int64_t row,
    const Vireo::DBFieldSpec& spec, bool isRequest)
{
    Vireo::Error e
        = window.SetUserMode(isRequest ? Vireo::DataEntryView::kFindMode : Vireo::DataEntryView::kBrowseMode);
    // A layout key of 0 means staying on the current layout.
    if (!e && layoutKey && layoutKey != window.GetLayoutKey())
        e = window.GotoLayout(layoutKey);
    if (!e)
        e = isRequest ? window.GetDataEntryModel().SelectRequest(row - 1) : window.GotoRecord(row - 1);
    if (!e) {
        const OMWindow::FieldList list = OMWindow::GetFields(window, window.GetLayoutKey());
        // Repetition is left out of the match; it is passed to GotoObject, raised to at least 1.
        const auto at = std::find_if(list.fields.begin(), list.fields.end(), [&](const OMWindow::Field& f) {
            return f.spec.alias == spec.alias && f.spec.field == spec.field;
        });
        e = at == list.fields.end()
            ? Vireo::Error(Vireo::DBErr::kMemberMissing)
            : window.GetDataEntryModel().GotoObject(at->object->GetKey(), std::max<int16_t>(spec.repetition, 1));
    }
    // Without a script runtime nothing is captured, and the caller still gets the pending code.
    if (e.Code() == kTriggerPending)
        if (Vireo::ScriptRuntimeBase* runtime = window.GetSession().GetScriptRuntime())
            runtime->CaptureTriggerAction(std::make_unique<GotoCellTrigger>(layoutKey, row, spec, isRequest), nullptr,
                true);
    return e;
}
