#pragma once

// A floating panel over the layout that follows the selection: told when
// the selection or what it offers may have changed, and when to close.
class IContextualHUD {
public:
    virtual ~IContextualHUD() = default;
    virtual void SelectionChanged() = 0;
    virtual void ContextMayHaveChanged() = 0;
    virtual void Close() = 0;
};
