#include "dialogs/PasswordDialogState.h"

namespace {

int gLastOperation = 0;

}

int PasswordDialogState::LastOperation() { return gLastOperation; }

void PasswordDialogState::SetLastOperation(int operation) { gLastOperation = operation; }
