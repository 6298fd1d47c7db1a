#pragma once

#include "Stratum/DBSortSpec.h"

#include <functional>

class TNDocWindow;

// How the sort dialog ended: the values are its buttons' item numbers.
enum class SortAnswer : long { kOK = 1, kCancel = 2, kSort = 100, kUnsort = 103 };

// The dialogs a document window asks the user with. They live in the
// layers above the window, which install them at start-up; a window
// without them answers as the engine's own base does.
struct DocWindowDialogs {
    // The sort dialog over the window's file: Sort, Unsort or Cancel.
    std::function<SortAnswer(TNDocWindow&, Vireo::DBSortSpec&)> sort;
    // The record-number dialog, from 1 to maximum; true for OK.
    std::function<bool(TNDocWindow&, long long& number, long long maximum)> recordNumber;
    // How many records to omit from the current one on; true for OK.
    std::function<bool(TNDocWindow&, long long& count)> omitCount;
};

void DOCWINDOW_SetDialogs(DocWindowDialogs dialogs);
const DocWindowDialogs& DOCWINDOW_GetDialogs();
