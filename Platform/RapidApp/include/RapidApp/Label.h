#pragma once

#include "RapidApp/Control.h"

namespace RapidApp {

class Label : public Control {
public:
    using Control::Control;

    const std::string& Text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    bool Bold() const { return m_bold; }
    void SetBold(bool bold) { m_bold = bold; }
    int TextSize() const { return m_textSize; }
    void SetTextSize(int size) { m_textSize = size; }

private:
    std::string m_text;
    bool m_bold = false;
    int m_textSize = 0;
};

}
