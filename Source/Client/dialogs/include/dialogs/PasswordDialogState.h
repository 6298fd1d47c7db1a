#pragma once

// Which password dialog runs, for the alert of a refused password: 1 while
// a change-password dialog runs, else 0.
class PasswordDialogState {
public:
    static int LastOperation();
    static void SetLastOperation(int operation);
};
