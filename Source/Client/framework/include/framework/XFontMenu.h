#pragma once

#include "framework/XFontFamilySource.h"
#include "framework/XMenu.h"
#include "framework/XRTClassInfo.h"

#include "Plinth/BaseFontMenuEntry.h"

#include <future>
#include <memory>
#include <vector>

namespace Vireo {
class IRegistry;
class TNWindowModel;
}

// The menu of the installed fonts: the recent fonts (up to five), a
// separator, then every family, a family of several faces with a sub-menu
// of them. Native items are rebuilt only when the entries changed, and
// only the top ones when just the recent section did.
class XFontMenu : public XMenu {
    MAC_DECLARE_DYNCREATE(XFontMenu)
    X_DECLARE_RTCLASSINFO(XFontMenu)

public:
    static constexpr unsigned kMaxRecent = 5;
    static constexpr unsigned kFontCmdBase = 0x80340000;
    static constexpr unsigned kRecentSeparatorCmd = 0x80347FFF;
    static constexpr short kFaceMenuBase = 10500;

    XFontMenu() = default;
    ~XFontMenu() override;

    bool OnCreate() override;
    void Rebuild(Vireo::TNWindowModel* model);
    void AddToRecent(Vireo::FontMenuFontID id);
    static void GetMenuAndAddToRecent(Vireo::FontMenuFontID id);

    const std::vector<Vireo::FontMenuFontID>& GetRecentFonts() const { return m_recent; }
    const std::vector<Vireo::BaseFontMenuEntry>& GetEntries() const { return m_entries; }
    // How many times the native items were rebuilt: all of them, resp. only
    // the top ones.
    unsigned GetFullRebuildCount() const { return m_fullRebuilds; }
    unsigned GetTopRebuildCount() const { return m_topRebuilds; }

    // The family list of every font menu; fontconfig's unless set.
    static void SetFamilySource(std::shared_ptr<XFontFamilySource> source);
    // The families of the application's font menu; none before it exists.
    static std::vector<Vireo::unistring> FamilyNames();
    // The id of a family of the application's font menu; 0 when it has none.
    static Vireo::FontMenuFontID FamilyID(const Vireo::unistring& family);
    // The full name of a family's or face's id, the face after its family
    // unless it is the regular one; empty when the menu does not list it.
    static Vireo::unistring FontName(Vireo::FontMenuFontID id);
    // Where the recent fonts are kept; the application's preferences unless set.
    static void SetRecentFontStore(Vireo::IRegistry* store);

protected:
    void InternalRebuild();
    bool InsertEntry(int position, const Vireo::BaseFontMenuEntry& entry);

private:
    void WaitUntilMenuListIsBuilt();
    void LoadRecent();
    void SaveRecent();

    std::shared_ptr<XFontFamilySource> m_source;
    std::future<std::vector<Vireo::BaseFontMenuEntry>> m_building;
    bool m_built = false;
    std::vector<Vireo::BaseFontMenuEntry> m_entries;
    std::vector<Vireo::FontMenuFontID> m_recent;
    std::vector<uint8_t> m_decorationSum;
    std::vector<uint8_t> m_fontSum;
    Vireo::TNWindowModel* m_model = nullptr;
    unsigned m_fullRebuilds = 0;
    unsigned m_topRebuilds = 0;
};
