#pragma once

#include "dialogs/ProgressModel.h"

#include <cstdint>
#include <memory>

// The models of the progress kinds; null for a kind without a dialog.
namespace ProgressFactory {
std::unique_ptr<ProgressModel> Create(uint16_t kind, bool abortAllowed);
}
