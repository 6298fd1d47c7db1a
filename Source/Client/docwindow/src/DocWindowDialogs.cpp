/*
 * Keeps one program-wide set of dialogs, default-built on first use; setting replaces the whole
 * set.
 */
#include "docwindow/DocWindowDialogs.h"

#include <utility>

namespace {

DocWindowDialogs& Installed()
{
    static DocWindowDialogs dialogs;
    return dialogs;
}

}

void DOCWINDOW_SetDialogs(DocWindowDialogs dialogs) { Installed() = std::move(dialogs); }

const DocWindowDialogs& DOCWINDOW_GetDialogs() { return Installed(); }
