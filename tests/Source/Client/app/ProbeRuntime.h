#pragma once

#include "Trellis/ScriptRuntimeBase.h"

#include <functional>
#include <utility>

// A script runtime that runs `during` at the script's first step.
class ProbeRuntime : public Vireo::ScriptRuntimeBase {
public:
    ProbeRuntime(Vireo::TNSession& session, std::function<void()> during)
        : ScriptRuntimeBase(session), m_during(std::move(during))
    {
    }

    Vireo::Error DispatchStep(Vireo::ScriptStackElement&, const Vireo::TNScriptStep&) override
    {
        if (m_during)
            std::exchange(m_during, nullptr)();
        return {};
    }

private:
    std::function<void()> m_during;
};
