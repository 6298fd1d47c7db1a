#pragma once

#include "Plinth/RefCountedObj.h"
#include "Plinth/unistring.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Vireo {

// One step of a script: its step id, whether it is enabled, and its
// options as text (the step's own format).
struct TNScriptStep {
    TNScriptStep() = default;
    TNScriptStep(int16_t stepID, bool isEnabled = true, unistring stepOptions = {})
        : id(stepID), enabled(isEnabled), options(std::move(stepOptions)) {}

    int16_t id = 0;
    bool enabled = true;
    unistring options;
    // The step's calculations and its scroll option (1 to 5 a scroll
    // command); kept in memory only.
    std::vector<unistring> calculations;
    int16_t scrollOption = 0;
    friend bool operator==(const TNScriptStep&, const TNScriptStep&) = default;
};

class TNScript : public RefCountedObj {
public:
    using Key = uint32_t;

    Key GetKey() const { return m_key; }
    void SetKey(Key k) { m_key = k; }
    const unistring& GetName() const { return m_name; }
    void SetName(unistring n) { m_name = std::move(n); }
    bool RunsWithFullAccess() const { return m_fullAccess; }
    void SetRunsWithFullAccess(bool b) { m_fullAccess = b; }
    const std::vector<TNScriptStep>& GetSteps() const { return m_steps; }
    std::vector<TNScriptStep>& GetSteps() { return m_steps; }

    bool SameAs(const TNScript& o) const
    {
        return m_key == o.m_key && m_name == o.m_name && m_fullAccess == o.m_fullAccess && m_steps == o.m_steps;
    }

private:
    Key m_key = 0;
    unistring m_name;
    bool m_fullAccess = false;
    std::vector<TNScriptStep> m_steps;
};

}
