#pragma once

#include <memory>

namespace Vireo {
class DBSession;
}
class CSApplication;
class OSLApplication;
class OSLDirector;

// What scripting keeps for the process: the object-model director, the
// application's root node (with its peer) and the alert state saved at the
// start of an event.
class CSModelDirectorData {
public:
    CSModelDirectorData();
    ~CSModelDirectorData();
    CSModelDirectorData(const CSModelDirectorData&) = delete;
    CSModelDirectorData& operator=(const CSModelDirectorData&) = delete;

    OSLDirector* oslDirector() const { return mDirector.get(); }
    OSLApplication* oslApplication() const { return mApplication.get(); }
    CSApplication* csApplication() const;
    Vireo::DBSession* session() const;
    void setSession(Vireo::DBSession* session);
    bool savedSuppressAlerts() const { return mSavedSuppressAlerts; }
    void setSavedSuppressAlerts(bool saved) { mSavedSuppressAlerts = saved; }

private:
    std::unique_ptr<OSLDirector> mDirector;
    std::unique_ptr<OSLApplication> mApplication;
    bool mSavedSuppressAlerts = false;
};
