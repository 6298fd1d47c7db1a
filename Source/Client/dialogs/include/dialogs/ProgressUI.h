#pragma once

#include "cocoa/PaletteUI.h"

#include <functional>
#include <memory>

class ProgressModel;

// The open progress dialog, whatever shows it.
class ProgressUI : public virtual PaletteUI {
public:
    virtual ProgressModel* GetModel() = 0;
    virtual void BeginModalSession() = 0;
    virtual void EndModalSession() = 0;
    virtual void RunModalSession() = 0;
    virtual bool HasModalSession() const = 0;

    // A dialog over the model (which outlives it): the Cocoa one, or what an
    // installed maker builds.
    static std::unique_ptr<ProgressUI> Create(ProgressModel* model);
    using Maker = std::function<std::unique_ptr<ProgressUI>(ProgressModel*)>;
    static void SetMaker(Maker maker);
};
