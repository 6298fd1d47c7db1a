#include "docwindow/DocWindowStatusModel.h"

#include "docwindow/TNDocWindow.h"
#include "Trellis/ScriptRuntimeBase.h"

#include <algorithm>

std::vector<std::string>* DocWindowStatusModel::sLifeLog = nullptr;

DocWindowStatusModel::DocWindowStatusModel(TNDocWindow& window) : m_window(window)
{
    if (sLifeLog)
        sLifeLog->push_back("new DocWindowStatusModel");
}

DocWindowStatusModel::~DocWindowStatusModel()
{
    if (sLifeLog)
        sLifeLog->push_back("delete DocWindowStatusModel");
}

void DocWindowStatusModel::AddObserver(const void* owner, Observer observer)
{
    RemoveObserver(owner);
    m_observers.emplace_back(owner, std::move(observer));
}

void DocWindowStatusModel::RemoveObserver(const void* owner)
{
    std::erase_if(m_observers, [owner](const auto& entry) { return entry.first == owner; });
}

void DocWindowStatusModel::Tell(Key key)
{
    // An observer may remove itself while it is told.
    auto observers = m_observers;
    for (auto& [owner, observer] : observers)
        if (std::any_of(m_observers.begin(), m_observers.end(), [o = owner](const auto& e) { return e.first == o; }))
            observer(key);
}

void DocWindowStatusModel::SetMenuState(int state)
{
    m_menuState = state;
    Tell(kMenuState);
}

void DocWindowStatusModel::EntireModelChanged()
{
    Note("EntireModelChanged");
    const int16_t mode = m_window.GetUserMode();
    if (mode != m_mode) {
        m_mode = mode;
        Tell(kUserMode);
    }
    ScriptStatusChanged();
}

void DocWindowStatusModel::ScriptStatusChanged()
{
    Vireo::ScriptRuntimeBase* runtime = m_window.GetScriptRuntime();
    const bool paused = runtime && runtime->IsScriptPaused();
    if (paused == m_scriptPaused)
        return;
    m_scriptPaused = paused;
    Tell(kScriptPaused);
}
