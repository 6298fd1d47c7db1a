/*
 * Answers script requests for a layout and sorts its records. OSLDBLayout covers what the file's
 * layout catalog can tell, such as name, access and visibility; OSLLayout adds a window and passes
 * records, requests, cells and fields on to it. Two links matter: mWindow is the window model used
 * for contents and sorting, while the super model may be an OSLWindow node, which WindowOfInterest
 * first points at this layout. A sort goes from DoAESort through GetAESortSpecS and AddSortSpec to
 * SetLayoutAndSort, which queues itself again if a script trigger defers it.
 */
#include "OSLLayout.h"

#include "Carbon/AEObjects.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTransaction.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNSession.h"
#include "Trellis/TNWindowModel.h"
#include "Trellis/TriggerAction.h"
#include "dialogs/TNError.h"
#include "scripting/AE.h"
#include "AEThrow.h"
#include "CSLayout.h"
#include "scripting/OSLDBField.h"
#include "OSLDBRows.h"
#include "scripting/OMWindow.h"
#include "scripting/OSLDirector.h"
#include "OSLDocument.h"
#include "OSLFactory.h"
#include "scripting/OSLRecord.h"
#include "OSLWindow.h"
#include "scripting/StAEDescriptor.h"
#include "scripting/UAEDesc.h"
#include "scripting/UExtractFromAEDesc.h"

#include <memory>

namespace {

constexpr DescType kLayout = FourCharCode("ctbl");
constexpr DescType kRecord = FourCharCode("crow");
constexpr DescType kRequest = FourCharCode("cRQT");
constexpr DescType kCell = FourCharCode("ccel");
constexpr DescType kField = FourCharCode("ccol");
constexpr DescType kName = FourCharCode("pnam");
constexpr DescType kAccess = FourCharCode("pACS");
constexpr DescType kKind = FourCharCode("pKND");
constexpr DescType kLock = FourCharCode("pLCK");
constexpr DescType kProtection = FourCharCode("ppro");
constexpr DescType kVisible = FourCharCode("pvis");
constexpr DescType kContents = FourCharCode("pcnt");
constexpr DescType kCurrentCell = FourCharCode("pCCL");
constexpr DescType kCurrentRecord = FourCharCode("pCRW");
// Not a failure: the step was put off by a script trigger. SetLayoutAndSort queues a retry on this
// code, and DoAESort does not throw it.
constexpr int16_t kTriggerPending = 3000;
// A sort order that sorts by the value list the field shows on the layout.
constexpr int32_t kOrderByValueList = 4;
constexpr OSErr kNoValueList = -10017;

// Element classes OSLLayout leaves to its window. Creation is narrower and accepts only records
// and requests.
bool IsWindowElement(DescType c)
{
    return c == kRecord || c == kRequest || c == kCell || c == kField;
}

// Null for a file that is not a TNFileUser; such a file has no layout catalog to ask, so callers
// test the result.
Vireo::TNFileUser* Solution(Vireo::DBFileUser& file)
{
    return dynamic_cast<Vireo::TNFileUser*>(&file);
}

// Sorts again once the script trigger that deferred the sort has run.
class SortRecordsTrigger : public Vireo::TriggerAction {
public:
    SortRecordsTrigger(uint32_t layoutKey, const Vireo::DBSortSpec& spec)
        : mLayoutKey(layoutKey)
        , mSpec(spec)
    {
    }
    // Repeats the layout change as well as the sort, since the window may have moved to another
    // layout meanwhile. If the sort is deferred once more, SetLayoutAndSort queues a fresh action.
    void PerformAction(Vireo::TNWindowModel& window) override { SetLayoutAndSort(window, mLayoutKey, mSpec); }

private:
    uint32_t mLayoutKey;
    // Held by value because the action outlives the DoAESort call whose local spec it was made
    // from.
    Vireo::DBSortSpec mSpec;
};

}

// Goes to the layout only if the window isn't there yet, then sorts. A layout change that returns
// any code, the pending one included, skips the sort, so records are not sorted while another
// layout is showing.
Vireo::Error SetLayoutAndSort(Vireo::TNWindowModel& window, uint32_t layoutKey, const Vireo::DBSortSpec& spec)
{
    Vireo::Error e;
    if (layoutKey != window.GetLayoutKey())
        e = window.GotoLayout(layoutKey);
    if (!e)
        e = window.GetDataEntryModel().SortRecords(spec);
    // Tested after both steps, so it catches a trigger that deferred either the layout change or
    // the sort. The code is still returned to the caller after queueing.
    if (e.Code() == kTriggerPending)
        if (Vireo::ScriptRuntimeBase* runtime = window.GetSession().GetScriptRuntime())
            runtime->CaptureTriggerAction(std::make_unique<SortRecordsTrigger>(layoutKey, spec), nullptr, true);
    return e;
}

OSLDBLayout::OSLDBLayout(const Vireo::DBFileUser& file, uint32_t layoutKey, OSLModelObject* superModel)
    : OSLDBObject(file, superModel, kLayout)
{
    SetLayoutKeyOfInterest(layoutKey);
}

OSLDBLayout::~OSLDBLayout() = default;

// A file without a layout catalog and a key that names no layout both give kNoAccess instead of an
// error, so access and protection can still be answered where the name throws.
int32_t OSLDBLayout::GetLayoutAccess() const
{
    Vireo::TNFileUser* solution = Solution(GetFile());
    auto layout = solution ? solution->GetLayoutCatalog().GetLayout(Vireo::TNLayout::Key(GetLayoutKeyOfInterest()))
                           : nullptr;
    return layout ? int32_t(layout->GetLayoutAccess()) : int32_t(Vireo::TNLayout::kNoAccess);
}

// A layout makes no records itself. It passes the request to the document that holds it, where the
// virtual call lets OSLDocument apply its own handling; under any other container the result is
// null.
OSLModelObject* OSLDBLayout::HandleCreateElementEvent(DescType elementClass, DescType position,
    OSLModelObject* target, const AEDesc& event)
{
    if (elementClass != kRecord && elementClass != kRequest)
        return OSLDBObject::HandleCreateElementEvent(elementClass, position, target, event);
    if (auto* document = dynamic_cast<OSLDBDocument*>(GetSuperModel()))
        return document->HandleCreateElementEvent(elementClass, position, target, event);
    return nullptr;
}

void OSLDBLayout::GetAEProperty(DescType property, const AEDesc& requestedType, AEDesc& result) const
{
    Vireo::TNFileUser* solution = Solution(GetFile());
    const auto key = Vireo::TNLayout::Key(GetLayoutKeyOfInterest());
    switch (property) {
    case formUniqueID:
        OSLDBRows::AddReal(result, double(key));
        return;
    case FourCharCode("deft"):
        return OSLDBRows::AddCode(result, typeType, typeChar);
    case FourCharCode("pbst"):
        return OSLDBRows::AddCode(result, typeType, kLayout);
    case kAccess:
        return OSLDBRows::AddCode(result, typeEnumerated, DescType(GetLayoutAccess()));
    case kKind:
        // Kind and lock state are fixed answers, the same for every layout.
        return OSLDBRows::AddCode(result, typeEnumerated, FourCharCode("VIEW"));
    case kLock:
        return OSLDBRows::AddCode(result, typeEnumerated, FourCharCode("NOLK"));
    // Derived from the access level: 2 gives nmod, 3 gives fpro.
    case kProtection:
        return OSLDBRows::AddCode(
            result, typeEnumerated, GetLayoutAccess() < 3 ? FourCharCode("nmod") : FourCharCode("fpro"));
    case kName: {
        auto layout = solution ? solution->GetLayoutCatalog().GetLayout(key) : nullptr;
        if (!layout)
            ThrowOSErr(errAENoSuchObject);
        OSLDBRows::SetText(result, layout->GetName());
        return;
    }
    // A layout counts as visible unless the catalog says it is hidden, so a file without a catalog
    // answers true.
    case kVisible:
        return OSLDBRows::AddBool(result, !(solution && solution->GetLayoutCatalog().IsLayoutHidden(key)));
    default:
        OSLDBObject::GetAEProperty(property, requestedType, result);
    }
}

bool OSLDBLayout::AEPropertyExists(DescType property) const
{
    switch (property) {
    case formUniqueID:
    case kAccess:
    case kKind:
    case kLock:
    case kName:
    case kProtection:
    case kVisible:
        return true;
    default:
        return OSLDBObject::AEPropertyExists(property);
    }
}

OSLLayout::OSLLayout(const Vireo::DBFileUser& file, uint32_t layoutKey, OSLModelObject* superModel)
    : OSLDBLayout(file, layoutKey, superModel)
{
}

OSLLayout::~OSLLayout() = default;

// The window may be null. The layout then still answers catalog properties, but contents and
// sorting throw errAENoSuchObject.
OSLLayout* OSLLayout::CreateLayoutObject(const Vireo::DBFileUser& file, uint32_t layoutKey,
    Vireo::TNWindowModel* window, OSLModelObject* container, AEDesc& token)
{
    auto* layout = new OSLLayout(file, layoutKey, container);
    layout->SetWindow(window);
    return OSLAttachPeer<CSLayout>(layout, token);
}

// Has a side effect despite being const: it sets this layout as the window node's layout of
// interest. Call it right before asking the window for elements, or the window would answer for
// whichever layout was set last. Null when the super model is not a window, for example for a
// layout held by a document, even if mWindow is set.
OSLWindow* OSLLayout::WindowOfInterest() const
{
    auto* window = dynamic_cast<OSLWindow*>(GetSuperModel());
    if (window)
        window->SetLayoutOfInterest(uint32_t(GetLayoutKeyOfInterest()));
    return window;
}

// Specifiers for records, requests, cells and fields are resolved by the window node after it has
// been pointed at this layout. Without such a node this throws, while CountSubModels answers 0 for
// the same classes.
void OSLLayout::GetModelTokenSelf(DescType desiredClass, DescType keyForm, const AEDesc& keyData,
    AEDesc& token) const
{
    if (!IsWindowElement(desiredClass)) {
        OSLDBLayout::GetModelTokenSelf(desiredClass, keyForm, keyData, token);
        return;
    }
    OSLWindow* window = WindowOfInterest();
    if (!window)
        ThrowOSErr(errAENoSuchObject);
    window->GetModelTokenSelf(desiredClass, keyForm, keyData, token);
}

int32_t OSLLayout::CountSubModels(DescType desiredClass) const
{
    if (!IsWindowElement(desiredClass))
        return OSLDBLayout::CountSubModels(desiredClass);
    OSLWindow* window = WindowOfInterest();
    return window ? window->CountSubModels(desiredClass) : 0;
}

OSLModelObject* OSLLayout::HandleCreateElementEvent(DescType elementClass, DescType position, OSLModelObject* target,
    const AEDesc& event)
{
    if (elementClass != kRecord && elementClass != kRequest)
        return OSLDBObject::HandleCreateElementEvent(elementClass, position, target, event);
    OSLWindow* window = WindowOfInterest();
    return window ? window->HandleCreateElementEvent(elementClass, position, target, event) : nullptr;
}

void OSLLayout::GetAEProperty(DescType property, const AEDesc& requestedType, AEDesc& result) const
{
    if (property != kContents) {
        OSLDBLayout::GetAEProperty(property, requestedType, result);
        return;
    }
    // Zero means there is no type left to handle here, so result is left as GetContentsType made
    // it.
    const DescType type = GetContentsType(property, requestedType, result);
    if (!type)
        return;
    // Asked for as a layout, the contents become a record of name, protection, access and kind,
    // plus the rows under the key data. The method calls itself for each of these, so the values
    // match those of a direct request.
    if (type == kLayout) {
        StAEDescriptor record;
        ThrowIfOSErr(AECreateList(nullptr, 0, true, &record.mDesc));
        for (DescType code : { kName, kProtection, kAccess, kKind }) {
            StAEDescriptor value;
            GetAEProperty(code, AEDesc(), value.mDesc);
            ThrowIfOSErr(AEPutKeyDesc(&record.mDesc, code, &value.mDesc));
        }
        StAEDescriptor text, textType;
        // The inner request names typeChar, not kLayout, which keeps the call from building a
        // record within a record.
        OSLDBRows::AddCode(textType.mDesc, typeType, typeChar);
        GetAEProperty(kContents, textType, text.mDesc);
        ThrowIfOSErr(AEPutKeyDesc(&record.mDesc, FourCharCode("data"), &text.mDesc));
        // Kept a plain record: the descriptor layer reads keys of record
        // types only.
        UAEDesc::AddDesc(&result, 0, record);
        return;
    }
    if (!mWindow)
        ThrowOSErr(errAENoSuchObject);
    Vireo::DBRowSetPtr found = OSLRecord::FoundSet(*mWindow);
    // A temporary node over the whole found set, rows 1 to the count. It is not put into a token,
    // so the unique_ptr owns it and frees it on return or throw. A null set gives the range 1 to
    // 0, and a null node is handled below by adding nothing to result.
    std::unique_ptr<OSLRecord> records(OSLRecord::CreateRecordObject(mWindow, uint32_t(GetLayoutKeyOfInterest()),
        found, 1, found ? found->GetRowCount() : 0, false, GetSuperModel(), kRecord));
    if (type == typeChar || type == FourCharCode("ctxt")) {
        OSLDirector::GetDirector()->SetCombinationMode(kCombineWithReturns);
        if (!records)
            return;
        // Rows are gathered in a descriptor of their own and joined with returns first, so result
        // receives one text and not one per row.
        StAEDescriptor texts;
        records->GetRowsValueAsText(texts.mDesc);
        CombineAEDesc(texts.mDesc, kCombineWithReturns);
        UAEDesc::AddDesc(&result, 0, texts);
        return;
    }
    if (records)
        records->GetRowsValue(typeAEList, result);
}

// The contents take two kinds of value. A model token for a layout moves the window to that
// layout, and a token for something else is refused with errAEEventNotHandled. Other values are
// written to the rows of the found set within one transaction.
void OSLLayout::SetAEProperty(DescType property, const AEDesc& value, AEDesc& result)
{
    if (property != kContents) {
        OSLDBLayout::SetAEProperty(property, value, result);
        return;
    }
    if (!mWindow)
        ThrowOSErr(errAENoSuchObject);
    if (value.descriptorType == typeModelToken) {
        auto* layout = dynamic_cast<OSLDBLayout*>(GetModelFromToken(value));
        if (!layout || layout->GetClass() != kLayout)
            ThrowOSErr(errAEEventNotHandled);
        // The window's refusal to go there is not told.
        (void)mWindow->GotoLayout(uint32_t(layout->GetLayoutKeyOfInterest()));
        return;
    }
    Vireo::DBRowSetPtr found = OSLRecord::FoundSet(*mWindow);
    std::unique_ptr<OSLRecord> records(OSLRecord::CreateRecordObject(mWindow, uint32_t(GetLayoutKeyOfInterest()),
        found, 1, found ? found->GetRowCount() : 0, false, GetSuperModel(), kRecord));
    // Reading an absent set yields nothing, but writing to one is reported as a missing record.
    if (!records)
        throw TNError(Vireo::DBError(Vireo::DBErr::kRecordMissing));
    Vireo::DBTransaction transaction(GetFile());
    OSLDBRows::Begin(transaction);
    records->SetRowsValue(transaction, value, true);
}

bool OSLLayout::AEPropertyExists(DescType property) const
{
    return property == kCurrentCell || property == kCurrentRecord || OSLDBLayout::AEPropertyExists(property);
}

// The current cell belongs to the layout the window is showing, so another layout gets null, and
// WindowOfInterest is not used because nothing should be redirected. The current record is asked
// for after pointing the window at this layout.
OSLModelObject* OSLLayout::GetModelProperty(DescType property) const
{
    if (property == kCurrentCell) {
        if (!mWindow)
            ThrowOSErr(errAENoSuchObject);
        auto* window = dynamic_cast<OSLWindow*>(GetSuperModel());
        if (!window || GetLayoutKeyOfInterest() != mWindow->GetLayoutKey())
            return nullptr;
        return window->GetModelProperty(kCurrentCell);
    }
    if (property == kCurrentRecord) {
        OSLWindow* window = WindowOfInterest();
        return window ? window->GetModelProperty(kCurrentRecord) : nullptr;
    }
    return OSLDBLayout::GetModelProperty(property);
}

// Pairs fields with orders. A single order, bare or as a list of one, applies to all fields; a
// longer list is matched by position. With three fields and two orders, the third field gets 0,
// which AddSortSpec turns into ascending. Without fields, entries stays as passed in.
void OSLLayout::GetAESortSpecS(const AppleEvent& event, Vireo::DBSortSpec& entries) const
{
    StAEDescriptor fields, orders;
    fields.GetOptionalParamDesc(event, FourCharCode("SRTE"), typeWildCard);
    orders.GetOptionalParamDesc(event, FourCharCode("SRTT"), typeWildCard);
    int32_t order = 0;
    long orderCount = 0;
    if (orders.DescriptorType() == typeAEList) {
        AECountItems(&orders.mDesc, &orderCount);
        if (orderCount == 1) {
            StAEDescriptor only;
            ThrowIfOSErr(AEGetNthDesc(&orders.mDesc, 1, typeWildCard, nullptr, &only.mDesc));
            UExtractFromAEDesc::TheData(only, typeEnumerated, &order, sizeof order);
        }
    } else if (!orders.IsNull()) {
        UExtractFromAEDesc::TheData(orders, typeEnumerated, &order, sizeof order);
    }
    if (fields.IsNull())
        return;
    if (fields.DescriptorType() != typeAEList) {
        AddSortSpec(fields, order, entries);
        return;
    }
    long count = 0;
    AECountItems(&fields.mDesc, &count);
    for (long j = 1; j <= count; ++j) {
        StAEDescriptor field;
        ThrowIfOSErr(AEGetNthDesc(&fields.mDesc, j, typeWildCard, nullptr, &field.mDesc));
        int32_t itemOrder = order;
        // orderCount is 0 for a bare order and 1 for a list of one; both keep the shared order
        // read above. Only a longer list resets it, so a field past its end doesn't inherit
        // another field's order.
        if (orderCount > 1) {
            itemOrder = 0;
            if (j <= orderCount) {
                StAEDescriptor nth;
                ThrowIfOSErr(AEGetNthDesc(&orders.mDesc, j, typeWildCard, nullptr, &nth.mDesc));
                UExtractFromAEDesc::TheData(nth, typeEnumerated, &itemOrder, sizeof itemOrder);
            }
        }
        AddSortSpec(field, itemOrder, entries);
    }
}

// Resolves one field specifier and appends one entry, so the order of calls is the sort priority.
// A null or unresolvable specifier gives errAENoSuchObject, and an object that is not a field
// gives errAEWrongDataType.
void OSLLayout::AddSortSpec(const AEDesc& field, int32_t order, Vireo::DBSortSpec& entries) const
{
    if (!mWindow)
        ThrowOSErr(errAENoSuchObject);
    StAEDescriptor token;
    if (field.descriptorType != typeNull) {
        const OSErr e = OSLDirector::Resolve(field, token.mDesc);
        if (e == errAENoSuchObject || e == errAENotAnObjSpec)
            ThrowOSErr(errAENoSuchObject);
        ThrowIfOSErr(e);
    }
    if (token.IsNull())
        ThrowOSErr(errAENoSuchObject);
    auto* object = dynamic_cast<OSLDBField*>(GetModelFromToken(token));
    if (!object || object->GetClass() != kField)
        ThrowOSErr(errAEWrongDataType);
    Vireo::DBSortSpec::Entry entry(object->GetFieldSpec().field);
    // Order 4 needs a value list, found through the first placement of the field on this layout
    // that has one; placements without a list are passed over. If none has one, or its name is not
    // in the catalog, kNoValueList is thrown and no entry is added.
    if (order == kOrderByValueList) {
        // The value list the field shows on this layout.
        const OMWindow::FieldList shown = OMWindow::GetFields(*mWindow, uint32_t(GetLayoutKeyOfInterest()));
        Vireo::HBAbstractKey list;
        for (const OMWindow::Field& placed : shown.fields)
            if (placed.spec.field == entry.field && !placed.object->GetValueList().empty()) {
                list = mWindow->GetFileUser().GetSchema().GetValueListCatalog().FindByName(
                    placed.object->GetValueList());
                break;
            }
        if (list.IsNull() || list == Vireo::KUnknown)
            ThrowOSErr(kNoValueList);
        entry.order = Vireo::DBSortSpec::kByValueList;
        entry.valueList = list.GetSerialKeyValue();
    } else {
        // The engine's own orders; 0, the default, sorts ascending.
        entry.order = order == 0 ? int16_t(Vireo::DBSortSpec::kAscending) : int16_t(order);
    }
    entries.AddEntry(entry);
}

void OSLLayout::DoAESort(const AppleEvent& event)
{
    if (!mWindow)
        ThrowOSErr(errAENoSuchObject);
    Vireo::DBSortSpec spec;
    GetAESortSpecS(event, spec);
    // The target is this layout, not the one showing, so sorting can switch the window's layout.
    const Vireo::Error e = SetLayoutAndSort(*mWindow, uint32_t(GetLayoutKeyOfInterest()), spec);
    if (e && e.Code() != kTriggerPending)
        throw TNError(e);
}
