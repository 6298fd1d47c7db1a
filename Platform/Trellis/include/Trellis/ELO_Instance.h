#pragma once

#include "Plinth/QuadChar.h"
#include "Plinth/unistring.h"
#include "Stratum/DBData.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Vireo {

class WVStatusBarBase;

using ELO_NeedSourceLevel = int32_t;
using DBDataVect = std::vector<DBData>;

// How an external object is made: its scale, then four flags.
struct ELO_Param {
    int32_t scale = 100;
    bool active = true;
    bool allowsInteraction = true;
    bool contextMenusAllowed = true;
    bool fourth = false;
};

// Where an instance's source comes from: a value worked out for its record.
class ELO_DBDataSource {
public:
    virtual ~ELO_DBDataSource() = default;
    virtual DBData GetData() const = 0;
};

// The live state of an external object (web viewer, interactive container)
// of one record in one window. The defaults do nothing; a viewer fills them.
class ELO_Instance {
public:
    // Extended attributes the web viewer reads.
    enum ExtendedKey : uint32_t { kShowsContainer = 1, kUnresolvedReference = 3, kNoBrowseEntry = 4 };

    virtual ~ELO_Instance() = default;
    // 0 when the operation (an edit of the object's field and others) is
    // allowed now; otherwise the error that refuses it.
    virtual int16_t TestOperation(int operation) const { (void)operation; return 0; }

    virtual int Init(QuadChar type, uint16_t, const ELO_Param& params);
    virtual void FinishInitIfNeeded() {}
    virtual QuadChar GetObjID() const { return m_type; }
    virtual uint32_t GetUniqueID() const { return m_uniqueID; }
    virtual void Invalidate() {}
    virtual void SetNeedSourceLevel(ELO_NeedSourceLevel level, bool) { m_needSourceLevel = level; }
    ELO_NeedSourceLevel GetNeedSourceLevel() const { return m_needSourceLevel; }
    virtual bool ForceRefresh() const { return m_forceRefresh; }
    virtual void SetForceRefresh(bool force) { m_forceRefresh = force; }
    virtual void SetIsChanged(bool changed) { m_changed = changed; }
    bool IsChanged() const { return m_changed; }
    virtual void SetFocus(bool focus) { m_focus = focus; }
    bool HasFocus() const { return m_focus; }
    virtual void GetSource(DBData& out) const { out = DBData(); }
    // The value's text becomes the source; changed says whether it differs.
    virtual void SetSource(const DBData& source, bool);
    // Takes the source; it is kept only as its value.
    virtual void SetSource(std::unique_ptr<ELO_DBDataSource> source, bool load);
    virtual void GetContent(DBData& out) const { out = DBData(); }
    virtual void SetLoadSource(bool load) { m_loadSource = load; }
    bool GetLoadSource() const { return m_loadSource; }
    virtual void SendEvent(const void* event) { (void)event; }
    virtual void SetHostView(void* view) { (void)view; }
    virtual bool HasPostponedMouseEvent() const { return false; }
    virtual int SendCommand(int command, const DBDataVect& args, DBData* out);
    virtual int GetCommandStatus(int command) const;
    virtual void SetWVStatusBar(WVStatusBarBase* bar) { m_statusBar = bar; }
    WVStatusBarBase* GetWVStatusBar() const { return m_statusBar; }
    virtual bool GetExtendedAttribute(uint32_t key, uint64_t& value) const;
    virtual void SetExtendedAttribute(uint32_t key, uint64_t value) { m_extended[key] = value; }
    // Present and non-zero.
    bool HasExtendedFlag(uint32_t key) const;
    virtual void* GetNativeWindow() const { return nullptr; }
    virtual void StopPlayingIfNeeded() {}
    // Shows the URL; the library's instance shows nothing.
    virtual void LoadSource(const unistring& url) { (void)url; }
    virtual void Refresh() {}

    const unistring& GetSourceText() const { return m_source; }
    void SetSourceText(unistring text) { m_source = std::move(text); }
    bool IsInactive() const { return m_inactive; }
    bool AllowsInteraction() const { return m_allowsInteraction; }
    bool ContextMenusAllowed() const { return m_contextMenus; }
    bool GetFourthFlag() const { return m_fourth; }
    // The source is up to date when nothing asks for it to be worked out again.
    bool IsSourceUpToDate() const { return m_needSourceLevel <= 1; }

    // Status reports, passed on to the status bar when there is one.
    void SetMessage(const unistring& message, bool visible);
    void SetProgress(float progress, bool visible);
    void SetSecure(bool secure, bool visible);

protected:
    void SetParamFlags(const ELO_Param& params);

private:
    QuadChar m_type;
    uint32_t m_uniqueID = 0;
    unistring m_source;
    ELO_NeedSourceLevel m_needSourceLevel = 0;
    WVStatusBarBase* m_statusBar = nullptr;
    std::map<uint32_t, uint64_t> m_extended;
    bool m_inactive = false, m_allowsInteraction = false, m_contextMenus = false, m_fourth = false;
    bool m_focus = false, m_changed = false, m_forceRefresh = false, m_loadSource = false;
};

}
