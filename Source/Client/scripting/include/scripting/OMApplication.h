#pragma once

#include "Plinth/unistring.h"

namespace Vireo {
class DBFileUser;
class DBSession;
class TNWindowModel;
}

// The open documents and document windows of the application's session,
// counted from 1; windows front to back, the hidden ones last.
class OMApplication {
public:
    // The application's session, or scripting's when there is no
    // application object.
    static Vireo::DBSession* GetSession();
    static int GetNrOpenedDocuments();
    static bool GetIndexedDocument(short n, Vireo::DBFileUser*& file);
    static bool GetNamedDocument(const Vireo::unistring& name, Vireo::DBFileUser*& file);
    static int GetNrOpenedDocumentWindows();
    static Vireo::TNWindowModel* GetIndexedWindow(short n);
    // 0 when the window is not a document window of the session.
    static int GetWindowIndex(const Vireo::TNWindowModel* window);
    static Vireo::TNWindowModel* GetNamedWindow(const Vireo::unistring& name);
    // The menus of the current menu bar, from 1; their ids.
    static int GetNrMenus();
    static bool GetIndexedMenu(short n, short& menuID);
    static bool GetNamedMenu(const Vireo::unistring& title, short& menuID);
    static void OpenApplication() {}
};

// Prepares scripting for the session; the application calls it once for
// its session while it starts.
void InitOM(Vireo::DBSession& session);
