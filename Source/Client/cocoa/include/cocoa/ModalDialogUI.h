#pragma once

// The platform-neutral interface of a modal dialog of the model/UI kind.
class ModalDialogUI {
public:
    virtual ~ModalDialogUI() = default;
    // 1 after OK, 2 after Cancel, -1 when the dialog could not be made.
    virtual long DoModal() = 0;
};
