#pragma once

#include "framework/CMacApp.h"
#include "framework/XRegistry.h"

struct XCmdRequest;

// The cross-platform layer of the application object; it owns the
// application's preference store.
class XApp : public CMacApp {
    MAC_DECLARE_DYNAMIC(XApp)
    MAC_DECLARE_MESSAGE_MAP()

public:
    ~XApp() override = default;

    bool InitApplication() override { return CMacApp::InitApplication(); }
    bool InitInstance() override;
    bool ExitInstance() override;
    bool OnIdle(long count) override { return CMacApp::OnIdle(count); }

    // Quit: the same as CMacApp::OnAppExit.
    void OnAppQuit(XCmdRequest* request);
    int GetSystemMRUFilesPolicy() const { return 0; }

    // Expands "%CURRENT%" (the file extension, resource 229/5) and
    // "%CONVERT%" (the convertible extensions, 229/6) in a file-type list;
    // with patterns, each extension becomes a "*" pattern and several are
    // separated by ";". Inserted text is not expanded again.
    static void ReplaceFileExtensions(Vireo::unistring& text, bool patterns);
    // ".a.b" -> "*.a;*.b".
    static Vireo::unistring ExtensionPatterns(const Vireo::unistring& extensions);
    XRegistry& GetRegistry() { return m_registry; }

protected:
    XApp() = default;

private:
    XRegistry m_registry;
};

// The registry of the application object (gCMacApp is an XApp in the
// program); null before CMacApp::Main.
XRegistry* XGetAppRegistry();

// The application's registry, or without one (tools, tests) a registry of
// this process; registries keep no data of their own, so both read and
// write the same preference domain.
XRegistry& XAppRegistryOrStandIn();
