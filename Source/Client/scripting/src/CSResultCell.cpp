/*
 * Enters the cell through OSLResultCell on a go-to event; other events, or a node of another type,
 * are left to CSDBCell.
 */
#include "CSResultCell.h"

#include "scripting/OSLResultCell.h"

NS_DEFINE_CLASS(CSResultCell, CSDBCell, nullptr)

void CSResultCell::handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result)
{
    auto* cell = dynamic_cast<OSLResultCell*>(oslModelObject());
    if (AEEventKeyOf(event) != AEEventKey(FourCharCode("TNPR"), FourCharCode("GOTO")) || !cell) {
        CSDBCell::handleEventWithReplyAndResult(event, reply, result);
        return;
    }
    cell->GoToCell();
}
