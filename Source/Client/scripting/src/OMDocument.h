#pragma once

#include "Plinth/unistring.h"

namespace Vireo {
class DBFileUser;
class TNWindowModel;
}

// The windows of one open file, counted from 1.
class OMDocument {
public:
    // Brings the file's default window to the front, or opens one for it.
    static void ShowDocument(const Vireo::DBFileUser& file);
    // Brings the default window to the front; nothing when there is none.
    static void GoToDocument(const Vireo::DBFileUser& file);
    static Vireo::TNWindowModel* GetIndexedWindow(const Vireo::DBFileUser& file, short n);
    static int GetWindowCount(const Vireo::DBFileUser& file);
    static Vireo::TNWindowModel* GetNamedWindow(const Vireo::DBFileUser& file, const Vireo::unistring& name);
};
