/*
 * Ties one script to its workspace model, compatibility type and undo commands, and keeps a log of
 * the notification codes it receives.
 */
#pragma once

#include "scripts/IScriptView.h"
#include "scripts/ScriptCommandManager.h"

#include <vector>

class EditWorkspaceModel;

// The view of one script in a file's workspace, with its undo history.
class ScriptView : public IScriptView {
public:
    // The workspace model may be null.
    explicit ScriptView(EditWorkspaceModel* model);
    ~ScriptView() override;
    ScriptView(const ScriptView&) = delete;
    ScriptView& operator=(const ScriptView&) = delete;

    // Only records the code, in arrival order and with repeats kept: Notify(3) twice leaves {3,
    // 3}.
    void Notify(int code) override { m_notifications.push_back(code); }
    const std::vector<int>& GetNotifications() const { return m_notifications; }
    int GetCompatibilityType() const override { return m_compatibility; }
    void SetCompatibilityType(int type) { m_compatibility = type; }
    NativeScript* GetScript() const override { return m_script; }
    // Swaps the pointer alone; the recorded notifications, compatibility type and command manager
    // keep their state from the previous script.
    void SetScript(NativeScript* script) { m_script = script; }
    bool ShowsProblems() const override { return true; }

    EditWorkspaceModel* GetWorkspaceModel() const { return m_model; }
    ScriptCommandManager& GetCommandManager() { return m_commands; }

private:
    EditWorkspaceModel* m_model;
    // Starts null, so GetScript can return null before SetScript is called.
    NativeScript* m_script = nullptr;
    int m_compatibility = 0;
    std::vector<int> m_notifications;
    ScriptCommandManager m_commands;
};
