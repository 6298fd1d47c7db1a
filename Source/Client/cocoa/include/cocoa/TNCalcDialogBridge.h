#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Vireo {
class DBFileUser;
}

// The calculation dialog as the Cocoa controllers reach it: the layer that
// owns the dialog installs the runner at start-up.
class TNCalcDialogBridge {
public:
    // Edits the formula for the result type, without a context table; the
    // edited formula on OK, nothing on Cancel.
    using Runner = std::function<std::optional<std::string>(const std::string& formula, Vireo::DBFileUser& fileUser,
        int resultType)>;
    static void setRunner(Runner runner);
    // False until a runner is installed: buttons that open the dialog are
    // disabled then.
    static bool isAvailable();

    static std::optional<std::string> textCalcDialogForStringFileUser(const std::string& formula,
        Vireo::DBFileUser& fileUser);
};
