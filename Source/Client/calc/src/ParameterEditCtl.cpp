#include "calc/ParameterEditCtl.h"

#include "dialogs/CTNDialog.h"

MAC_IMPLEMENT_DYNCREATE(ParameterEditCtl, CTNEditCtl)

// The custom-function definition dialog is known by name only: its record
// has no factory.
namespace {

constinit CMacRuntimeClass sDefineFunctionDlogClass { "CDefineFunctionDlog", 0, 0xFFFF, nullptr,
    MAC_RUNTIME_CLASS(CTNDialog), nullptr };
MAC_CLASSINIT sDefineFunctionDlogInit(&sDefineFunctionDlogClass);

}

bool ParameterEditCtl::FilterChar(char16_t c)
{
    if (c == u'\r' && m_listener) {
        m_listener->OnReturnKey();
        return false;
    }
    return XEditCtl::FilterChar(c);
}
