#pragma once

#include "RapidApp/Control.h"

#include <functional>

namespace RapidApp {

class PushButton : public Control {
public:
    using Control::Control;

    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string caption) { m_caption = std::move(caption); }

    // The button's action event.
    std::function<void()> Action;
    void Press() { if (Action) Action(); }

private:
    std::string m_caption;
};

}
