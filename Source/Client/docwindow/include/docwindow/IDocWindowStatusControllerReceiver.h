#pragma once

class IDocWindowStatusController;

// Hears that the enabling of a window's toolbar commands may have changed.
class IDocWindowStatusControllerReceiver {
public:
    virtual ~IDocWindowStatusControllerReceiver() = default;
    virtual void UpdateCommandEnabling(IDocWindowStatusController* controller) = 0;
    virtual void UpdateNavCommandEnabling(IDocWindowStatusController* controller) = 0;
};
