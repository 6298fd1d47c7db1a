#pragma once

#include "Plinth/unistring.h"

#include <cstdint>

namespace Vireo {

// The engine's process-wide set-up, made once by the application. Nothing
// here has real work in this build; what is asked is kept for inspection.
class StratumController {
public:
    StratumController();
    virtual ~StratumController();

    // First operation: (0, cache size in bytes, 0, 0).
    virtual void Initialize(int32_t mode, int64_t cacheSize, int32_t a, int32_t b);
    void SetSSLContext(const unistring& certificateFolder, const unistring& password, const void* reserved);

    static StratumController* Get() { return sController; }
    int64_t GetCacheSize() const { return m_cacheSize; }
    const unistring& GetCertificateFolder() const { return m_certFolder; }
    bool HasSSLContext() const { return m_sslSet; }

private:
    static StratumController* sController;
    int64_t m_cacheSize = 0;
    unistring m_certFolder;
    bool m_sslSet = false;
};

}
