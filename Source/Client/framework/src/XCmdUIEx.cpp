/*
 * Passes each call straight to the wrapped command-UI, which must be non-null and still alive.
 */
#include "XCmdUIEx.h"

#include "framework/CMacCmdUI.h"

void XCmdUIEx::SetText(const Vireo::unistring& text) { m_ui->SetText(text); }
void XCmdUIEx::Enable(signed char enable) { m_ui->Enable(enable); }
void XCmdUIEx::SetCheck(int mark) { m_ui->SetCheck(mark); }
void XCmdUIEx::SetRadio(signed char on) { m_ui->SetRadio(on); }
