/*
 * Pure virtual queries for mode, view style and scale, with two calls about updating, let callers
 * work without the document window's type.
 */
#pragma once

#include <cstdint>

// How view controllers and chrome reach their document window.
class TNDocWindowProxy {
public:
    // Lets an implementation be deleted through this interface.
    virtual ~TNDocWindowProxy() = default;

    virtual int16_t GetDocUserMode() const = 0;
    virtual int16_t GetCoreUserMode() const = 0;
    virtual bool IsMultiRowView() const = 0;
    virtual int16_t GetViewStyle() const = 0;
    virtual bool IsTableView() const = 0;
    virtual float GetDocViewScaleFactor() const = 0;
    virtual float GetScaleSetting() const = 0;
    virtual bool ShouldPostponeUpdate() const = 0;
    virtual void UpdateWindow() = 0;
};
