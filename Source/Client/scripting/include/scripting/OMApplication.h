#pragma once

#include "Plinth/unistring.h"

namespace Vireo {
class DBFileUser;
class DBSession;
}

// The open documents of the application's session, counted from 1.
class OMApplication {
public:
    // The application's session, or scripting's when there is no
    // application object.
    static Vireo::DBSession* GetSession();
    static int GetNrOpenedDocuments();
    static bool GetIndexedDocument(short n, Vireo::DBFileUser*& file);
    static bool GetNamedDocument(const Vireo::unistring& name, Vireo::DBFileUser*& file);
    static void OpenApplication() {}
};

// Prepares scripting for the session; the application calls it once for
// its session while it starts.
void InitOM(Vireo::DBSession& session);
