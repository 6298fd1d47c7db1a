#pragma once

#include "Plinth/Error.h"

namespace Vireo {

// Asks the user what to do about an error the library cannot get past by
// itself (a record another user holds): Process turns the error into the
// answer, 16 to retry the operation, 1 when the user cancelled, or leaves
// it as it is. One handler is installed at a time, for the duration of the
// calls that may meet such an error.
class InteractiveErrorHandler {
public:
    static constexpr int16_t kRetry = 16;
    static constexpr int16_t kCancelled = 1;

    virtual ~InteractiveErrorHandler() = default;
    virtual void Process(Error& error) = 0;

    static InteractiveErrorHandler* GetCurrent() { return sCurrent; }

    // Installs a handler for the life of the object; the previous one comes back.
    class Installer {
    public:
        explicit Installer(InteractiveErrorHandler& handler) : m_previous(sCurrent) { sCurrent = &handler; }
        ~Installer() { sCurrent = m_previous; }
        Installer(const Installer&) = delete;
        Installer& operator=(const Installer&) = delete;

    private:
        InteractiveErrorHandler* m_previous;
    };

private:
    static inline InteractiveErrorHandler* sCurrent = nullptr;
};

}
