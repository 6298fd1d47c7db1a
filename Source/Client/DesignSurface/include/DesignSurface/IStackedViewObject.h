#pragma once

// Implemented by views that a stack manager pools.
class IStackedViewObject {
public:
    virtual ~IStackedViewObject() = default;
    virtual bool GetRetiredToPool() const = 0;
    virtual void SetRetiredToPool(bool retired) = 0;
};
