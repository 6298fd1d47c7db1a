#pragma once

// The calculation dialog: told when the model's lists changed.
class ICalcUIObserver {
public:
    virtual ~ICalcUIObserver() = default;
    virtual void HandleUpdate() = 0;
};
