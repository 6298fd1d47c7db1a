#pragma once

#include "Plinth/RefCountedObj.h"
#include "Plinth/unistring.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace Vireo {

// A calculation plug-in. This build loads no plug-in code: AddPlugIn keeps
// a record of a plug-in file that exists, so lists and preferences work,
// and no external functions are offered. A record's id is the plug-in's
// four-character identifier when the loader knows it, else a serial. The
// loader gives it the description and preferences entry it finds.
class DBPlugIn : public RefCountedObj {
public:
    enum Status : int16_t { kOff = 0, kOn = 1 };

    int32_t GetID() const { return m_id; }
    int16_t GetStatus() const { return m_status; }
    const unistring& GetName() const { return m_name; }
    const std::filesystem::path& GetPath() const { return m_path; }

    static void SetCallbacks(void* callbacks) { sCallbacks = callbacks; }
    // The record of the plug-in at path, or none when there is no such file.
    static RefCountedObjPtr<DBPlugIn> AddPlugIn(const std::filesystem::path& path, bool enable,
        int32_t identifier = 0);
    static void RemovePlugIn(const std::filesystem::path& path);
    // This plug-in on (kOn) or off (kOff); false for any other status, and
    // for switching on a plug-in whose file is gone.
    bool SetStatus(int16_t status);
    static void ShutdownAll();

    const unistring& GetDescription() const { return m_description; }
    void SetDescription(const unistring& text) { m_description = text; }
    bool HasPreferences() const { return bool(m_preferences); }
    void SetPreferencesEntry(std::function<void()> entry) { m_preferences = std::move(entry); }
    // Runs the preferences of the enabled plug-in with the id; false when
    // there is none or it offers none.
    static bool DoApplicationPreferences(int32_t id);

    static std::vector<RefCountedObjPtr<DBPlugIn>> sPlugIns;

private:
    static void* sCallbacks;
    int32_t m_id = 0;
    int16_t m_status = kOff;
    unistring m_name;
    unistring m_description;
    std::filesystem::path m_path;
    std::function<void()> m_preferences;
};

}
