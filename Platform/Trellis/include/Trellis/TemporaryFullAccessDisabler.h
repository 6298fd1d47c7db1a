#pragma once

#include "Trellis/ScriptRuntimeBase.h"

namespace Vireo {

// Suspends a script runtime's full access while it lives and gives it back
// as it was. The count of live disablers can be read.
class TemporaryFullAccessDisabler {
public:
    explicit TemporaryFullAccessDisabler(ScriptRuntimeBase* runtime)
        : m_runtime(runtime)
        , m_wasFull(runtime && runtime->IsRunningWithFullAccess())
    {
        if (m_runtime)
            m_runtime->SetRunWithFullAccess(false);
        ++sLive;
    }
    ~TemporaryFullAccessDisabler()
    {
        if (m_runtime)
            m_runtime->SetRunWithFullAccess(m_wasFull);
        --sLive;
    }
    TemporaryFullAccessDisabler(const TemporaryFullAccessDisabler&) = delete;
    TemporaryFullAccessDisabler& operator=(const TemporaryFullAccessDisabler&) = delete;

    static int LiveCount() { return sLive; }

private:
    ScriptRuntimeBase* m_runtime;
    bool m_wasFull;
    static inline int sLive = 0;
};

}
