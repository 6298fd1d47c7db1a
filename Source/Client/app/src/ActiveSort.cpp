/*
 * Sorts the window's records by the field the user is in: ascending, descending or by the field's
 * value list. The handler builds one sort entry from the active object, sets its order from the
 * command and gives a one-entry spec to the data entry model. A true result means that the command
 * was taken, not that the sort worked.
 */
#include "app/ActiveSort.h"

#include "Stratum/DBCatalog.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBSortSpec.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNWindowModel.h"
#include "Plinth/CommandIds.h"

namespace {

constexpr unsigned kCmdSortByValueList = 0x80090000u;

} // namespace

bool ACTIVE_HandleSortCommand(Vireo::TNWindowModel& window, unsigned int command)
{
    Vireo::ActiveObjectBase* active = window.GetDataEntryModel().GetActiveObject();
    if (!active || active->GetField() == 0)
        return false;
    Vireo::DBSortSpec::Entry entry(active->GetField());
    if (command == kCmdSortByValueList) {
        const Vireo::FieldLayoutObject* object = active->GetFieldLayoutObject();
        Vireo::HBAbstractKey list;
        if (object && !object->GetValueList().empty())
            list = window.GetFileUser().GetSchema().GetValueListCatalog().FindByName(object->GetValueList());
        // With no list name, or a name that gives a null key, the entry keeps its default order
        // and the sort still runs.
        if (!list.IsNull()) {
            entry.order = Vireo::DBSortSpec::kByValueList;
            entry.valueList = list.GetSerialKeyValue();
        }
    } else if (command == cmd::kSortDescendingByField) {
        entry.order = Vireo::DBSortSpec::kDescending;
    } else if (command != cmd::kSortAscendingByField) {
        return false;
    }
    Vireo::DBSortSpec spec;
    spec.AddEntry(entry);
    // A sort the engine refuses leaves the order as it was.
    (void)window.GetDataEntryModel().SortRecords(spec);
    return true;
}
