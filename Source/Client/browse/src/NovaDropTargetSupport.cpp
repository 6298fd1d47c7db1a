/*
 * Finds out which kinds of data a drag carries and puts dropped data into a field. The kinds found
 * are gathered as bits in m_typesAvail through CarriesFlavor, which asks the drag's items one by
 * one. PutDropData works apart from this mask: it enters the object, changes its data, leaves it
 * and commits the record.
 */
#include "browse/NovaDropTargetSupport.h"

#include "DesignSurface/ContainerBrowseLayoutObjectBehavior.h"
#include "cocoa/XDrag.h"
#include "dialogs/TNTaskHandler.h"
#include "docwindow/TNDocWindow.h"
#include "importexport/SCRAP.h"

#include "Plinth/Task.h"
#include "Stratum/DBBinaryData.h"
#include "Stratum/DBData.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/DataEntryModel.h"

namespace {

using QuadChar = Vireo::QuadChar;

constexpr QuadChar kUtxt { 'u', 't', 'x', 't' };
constexpr QuadChar kText { 'T', 'E', 'X', 'T' };
constexpr QuadChar kWText { 'W', 'T', 'X', 'T' };

// Pairs a drag flavor with the SCRAP kind whose bit records it.
struct Kind {
    QuadChar flavor;
    int32_t kind;
};

// In the order they are examined.
constexpr Kind kKinds[] = {
    { { 'T', 'N', 'd', 's' }, SCRAP::stTNds },
    { kUtxt, SCRAP::stUnicode },
    { kText, SCRAP::stText },
    { QuadChar::kType_XMLO2, SCRAP::stXMLO2 },
    { { 'X', 'M', 'L', 'D' }, SCRAP::stXMLD },
    { QuadChar::kType_EPS, SCRAP::stEPS },
    { QuadChar::kType_GIFf, SCRAP::stGIF },
    { QuadChar::kType_JPEG, SCRAP::stJPEG },
    { QuadChar::kType_PNG, SCRAP::stPNG },
    { QuadChar::kType_snd, SCRAP::stSnd },
    { QuadChar::kType_META, SCRAP::stMeta },
    { kWText, SCRAP::stWText },
    { { 'W', 'A', 'V', 'E' }, SCRAP::stWave },
    { { 'F', 'P', 't', 'h' }, SCRAP::stFileReference },
    { QuadChar::kType_FILE, SCRAP::stFileEnclosure },
    { QuadChar::kType_ZLIB, SCRAP::stZLIB },
    { QuadChar::kType_PDF, SCRAP::stPDF },
    { { 'L', 'I', 'S', 'T' }, SCRAP::stStreamList },
    { { 'f', 'u', 'r', 'l' }, SCRAP::stFURL },
    { { 'H', 'D', 'R', 'O' }, SCRAP::stHDrop },
};

}

bool NovaDropTargetSupport::CarriesFlavor(XInternalDragReference* drag, QuadChar flavor)
{
    uint16_t count = 0;
    if (!drag || XDrag::CountDragItems(drag, &count) != kXDragNoErr)
        return false;
    // Drag items are numbered from 1, and a flavor on one item is enough.
    for (uint16_t index = 1; index <= count; ++index) {
        unsigned long item = 0;
        // The flags themselves are not used; that the call succeeds shows that the item has the
        // flavor.
        uint32_t flags = 0;
        if (XDrag::GetDragItemReferenceNumber(drag, index, &item) == kXDragNoErr
            && XDrag::GetFlavorFlags(drag, item, flavor, &flags) == kXDragNoErr)
            return true;
    }
    return false;
}

void NovaDropTargetSupport::GetTargetTypesAvail(XInternalDragReference* drag)
{
    // ExamineTarget only adds bits, so those of an earlier drag are cleared first.
    m_typesAvail = 0;
    for (const Kind& k : kKinds)
        ExamineTarget(drag, k.flavor, k.kind);
}

void NovaDropTargetSupport::ExamineTarget(XInternalDragReference* drag, QuadChar flavor, int32_t kind)
{
    // The kind is taken modulo 32 to pick a bit: a kind of 3 would set bit 3 (value 8), and so
    // would 35.
    if (CarriesFlavor(drag, flavor))
        m_typesAvail |= uint32_t(1) << (uint32_t(kind) % 32);
}

bool NovaDropTargetSupport::HasTextTypes(XInternalDragReference* drag)
{
    return CarriesFlavor(drag, kUtxt) || CarriesFlavor(drag, kText) || CarriesFlavor(drag, kWText);
}

bool NovaDropTargetSupport::IsLinkAction(XInternalDragReference* drag)
{
    uint16_t modifiers = 0;
    if (!drag || XDrag::GetDragModifiers(drag, &modifiers, nullptr, nullptr) != kXDragNoErr)
        return false;
    return modifiers & kLinkModifier;
}

Vireo::Error NovaDropTargetSupport::PutDropData(TNDocWindow& window, uint32_t key, int16_t repetition,
    const Vireo::DBData& value, Vireo::TaskHandler* handler)
{
    // Declared before the task, which gets a pointer to it, so it is destroyed after the task.
    const Vireo::unistring name = Vireo::unistring::FromUTF8(value.GetBinary().GetFileName().GetFileName());
    Vireo::Task task(handler ? handler : &TNTaskHandler::GetDefaultHandler(), kDropTask, false);
    task.Begin(&name);
    Vireo::DataEntryModel& entry = window.GetDataEntryModel();
    if (Vireo::Error e = entry.GotoObject(key, repetition))
        return e;
    Vireo::ActiveObjectBase* active = entry.GetActiveObject();
    if (!active)
        return Vireo::Error(ContainerBrowseLayoutObjectBehavior::kDragNotAccepted);
    Vireo::Error result = active->BeginModify(0);
    // A BeginModify error leaves the data untouched, and false is then passed to EndModify and
    // ExitObject.
    if (!result)
        active->GetData() = value;
    active->EndModify(!result);
    Vireo::Error left = entry.ExitObject(!result);
    // The record is committed only when both the change and the exit succeeded.
    if (!result && !left)
        left = entry.CommitRecord();
    // The first failure is returned: a BeginModify error hides one from ExitObject.
    return result ? result : left;
}
