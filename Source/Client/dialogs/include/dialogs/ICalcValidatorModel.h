#pragma once

#include "Plinth/Error.h"
#include "Stratum/HBAbstractKey.h"

#include <cstdint>

namespace Vireo {
class DBFileUser;
class Text;
}

// What a formula typed into a dialog's text control is checked against.
class ICalcValidatorModel {
public:
    virtual ~ICalcValidatorModel() = default;

    virtual const Vireo::HBSerialKey<5>& GetTableAliasKey() const = 0;
    virtual const Vireo::DBFileUser* GetFileUser() const = 0;
    // False once the file was closed: nothing is checked then.
    virtual bool IsFileUserValid() const = 0;
    virtual int32_t GetResultType() const = 0;
    virtual uint32_t GetCalcOptions() const = 0;
    // Checks the formula and remembers it as the engine leaves it, with the
    // error of the check.
    virtual Vireo::Error SetCalcText(const Vireo::Text& text) = 0;
    // The check itself; the engine may rewrite the text.
    virtual Vireo::Error IsCalcTextValid(Vireo::Text& text) const = 0;
    virtual const Vireo::Text& GetValidatedCalcText() const = 0;
    virtual const Vireo::Error& GetValidationError() const = 0;
    virtual void SetTableAliasKey(const Vireo::HBSerialKey<5>& key) = 0;
    virtual void SetFileUser(const Vireo::DBFileUser* fileUser) = 0;
    virtual void SetResultType(int32_t type) = 0;
    virtual void SetCalcOptions(uint32_t options) = 0;
};
