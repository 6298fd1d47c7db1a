#pragma once

#include <string>

namespace RapidApp {

// The modal question dialog: a message, an explanation and up to three buttons.
class MessageDialog {
public:
    enum class Icon { Note, Caution, Stop };
    enum class Choice { Action, Alternate, Cancel };

    Icon icon = Icon::Note;
    std::string message;
    std::string explanation;
    std::string actionCaption = "OK";
    std::string alternateCaption;   // empty: no such button
    std::string cancelCaption;      // empty: no such button

    // Blocks until a button is chosen.
    Choice ShowModal() const;
};

}
