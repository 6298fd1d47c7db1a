#pragma once

#include "Plinth/Error.h"
#include "Plinth/unistring.h"

class SpellCheckTarget;

// What the record checks need of the window layers above the checker: the
// fields of the current record in entry order, the records of the found
// set, entering a field, and the running task that can be cancelled.
class SpellRecordWalk {
public:
    virtual ~SpellRecordWalk() = default;
    // Begins the walk at the first field; with allRecords at the found
    // set's first record. False when there is no record.
    virtual bool Start(bool allRecords) = 0;
    // False once the user cancelled the task.
    virtual bool Continue() = 0;
    // The next field of the current record that holds text to check.
    virtual bool NextField() = 0;
    // Leaves the active object and, for all records, selects the next
    // record; false at the end or when the object could not be left.
    virtual bool NextRecord() = 0;
    // The current field's text.
    virtual Vireo::unistring LoadData() = 0;
    // Enters the current field; 102 when it cannot be entered.
    virtual Vireo::Error ActivateField() = 0;
    // The field entered, as the checker edits it.
    virtual SpellCheckTarget* ActiveTarget() = 0;
    virtual void ExitActive() = 0;
};
