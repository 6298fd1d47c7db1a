#pragma once

class NativeScript;

// A view of the script workspace that shows one script.
class IScriptView {
public:
    virtual ~IScriptView() = default;
    // Told of a change of what it shows (2: a button's step became a script).
    virtual void Notify(int code) = 0;
    // The system version the view checks steps against, 0 to 6.
    virtual int GetCompatibilityType() const = 0;
    virtual NativeScript* GetScript() const = 0;
    // The view marks steps and parameters with problems.
    virtual bool ShowsProblems() const = 0;
};
