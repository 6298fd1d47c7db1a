/*
 * Ties the application object to start-up, quitting and its registry, and fills file-extension
 * tokens in interface text. Registry lookups go through the running application object, and one
 * variant falls back on a static registry when there is none.
 */
#include "framework/XApp.h"

#include "framework/XResString.h"
#include "framework/XSysEnv.h"
#include "Plinth/CommandIds.h"

#include <optional>

MAC_IMPLEMENT_DYNAMIC(XApp, CMacApp)

MAC_BEGIN_MESSAGE_MAP(XApp, CMacApp)
    MAC_ON_COMMAND_EX(cmd::kQuitTablinumNova, OnAppQuit)
MAC_END_MESSAGE_MAP()

bool XApp::InitInstance()
{
    XGetSysEnv().InitSoundVars();
    return true;
}

// The X-layer module state is destroyed here once windows keep one.
bool XApp::ExitInstance() { return CMacApp::ExitInstance(); }

void XApp::OnAppQuit(XCmdRequest*) { OnAppExit(); }

XRegistry* XGetAppRegistry()
{
    XApp* app = MAC_DYNAMIC_DOWNCAST(XApp, gCMacApp);
    return app ? &app->GetRegistry() : nullptr;
}

XRegistry& XAppRegistryOrStandIn()
{
    if (XRegistry* registry = XGetAppRegistry())
        return *registry;
    // Lives for the whole process and is shared by all callers. Values written to it are not
    // carried into the application's registry here.
    static XRegistry standIn;
    return standIn;
}

namespace {

// Replaces every token, searching on after each inserted text.
void ReplaceToken(Vireo::unistring& text, std::u16string_view token, const Vireo::unistring& by)
{
    std::u16string& s = text.str();
    // Resuming after the inserted text keeps the loop finite even if the replacement contains the
    // token itself.
    for (size_t at = s.find(token); at != std::u16string::npos; at = s.find(token, at + by.size()))
        s.replace(at, token.size(), by.str());
}

}

Vireo::unistring XApp::ExtensionPatterns(const Vireo::unistring& extensions)
{
    Vireo::unistring out;
    bool first = true;
    // Each dot starts a new pattern, so ".doc.txt" becomes "*.doc;*.txt".
    for (char16_t c : extensions) {
        if (c == u'.') {
            if (!first)
                out += u';';
            out += u'*';
            first = false;
        }
        out += c;
    }
    return out;
}

void XApp::ReplaceFileExtensions(Vireo::unistring& text, bool patterns)
{
    // Each string is fetched the first time its token turns up, then reused for later calls.
    static std::optional<Vireo::unistring> current;
    static std::optional<Vireo::unistring> convertible;
    if (text.find(u"%CURRENT%") != Vireo::unistring::npos) {
        if (!current)
            current = XGetResString(229, 5);
        ReplaceToken(text, u"%CURRENT%", patterns ? Vireo::unistring(u"*") + *current : *current);
    }
    if (text.find(u"%CONVERT%") != Vireo::unistring::npos) {
        if (!convertible)
            convertible = XGetResString(229, 6);
        ReplaceToken(text, u"%CONVERT%", patterns ? ExtensionPatterns(*convertible) : *convertible);
    }
}
