#pragma once

// The functions the evaluator implements. The engine's function catalogue
// (resource tables read by DBResource::GetAllCalcFunctStrings) lists
// exactly these.

#include "Stratum/DBData.h"

#include <cstdint>
#include <vector>

namespace Vireo {
class DBFileUser;
}

namespace Vireo::calc {

struct EvalContext {
    DBFileUser* user = nullptr;
    uint64_t alias = 0;
    uint64_t rid = 0;
    DBLocale locale;
};

using Impl = DBData (*)(const std::vector<DBData>& args, const EvalContext& ctx);

struct Function {
    const char16_t* name;
    int minArgs;
    int maxArgs; // -1: any number
    Impl impl;   // null: evaluated by the evaluator itself (If, Case, Choose)
    bool volatileResult; // reads the clock or the session
};

const Function* FindFunction(const unistring& name);
const std::vector<Function>& AllFunctions();

// Names that stand for values: Pi, True, False.
bool IsConstantName(const unistring& name);
DBData ConstantValue(const unistring& name);
unistring CanonicalConstant(const unistring& name);

// Parameters of Get(...), canonical spelling; false when unknown.
bool FindGetParameter(const unistring& name, unistring& canonical, bool& isVolatile);
const std::vector<const char16_t*>& GetParameters();
DBData EvalGet(const unistring& canonical, const EvalContext& ctx);
// Parameters the evaluator's caller answers, asked for as "Get(Name)"
// through its variable lookup (empty without one).
bool IsSessionGetParameter(const unistring& canonical);

// Text comparison of the evaluator: caseless, by the root collation.
int CompareText(const unistring& a, const unistring& b);

}
