/*
 * Runs the two mail dialogs and the Send Mail command. DoSendMailCommand loads the file's mail
 * settings, lets the user edit them, saves them, and sends from a freshly loaded copy. An error at
 * any stage ends the command and is returned.
 */
#include "scripts/SendMailManager.h"

#include "SMTPOptionsModalUI.h"
#include "SMTPOptionsModel.h"
#include "SendMailModalUI.h"
#include "scripts/SendMailModelEx.h"
#include "scripts/CTNSendMail.h"

#include "Stratum/DBSchema.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNMailOptions.h"
#include "Trellis/TNWindowModel.h"

SendMailManager& SendMailManager::TheManager()
{
    // Created on first use and not deleted, so it stays valid during shutdown.
    static SendMailManager* manager = new SendMailManager;
    return *manager;
}

int SendMailManager::InvokeSendMailModalDialog(Vireo::TNWindowModel* window, Vireo::TNMailOptions& options,
    bool scriptStep, const Vireo::TNLayout* layout)
{
    // The model is declared before the dialog, so it is destroyed after the dialog that points to
    // it.
    SendMailModelEx model(window, options, scriptStep, layout);
    std::unique_ptr<SendMailModalUI> ui = SendMailModalUI::Create(&model);
    return int(ui->DoModal());
}

int SendMailManager::InvokeSMTPOptionsModalDialog(Vireo::TNWindowModel* window, Vireo::TNMailOptions& options,
    const Vireo::TNLayout* layout)
{
    SMTPOptionsModel model(window, options, layout);
    std::unique_ptr<SMTPOptionsModalUI> ui = SMTPOptionsModalUI::Create(&model);
    return int(ui->DoModal());
}

Vireo::Error DoSendMailCommand(Vireo::TNWindowModel& window)
{
    Vireo::TNFileUser& file = window.GetFileUser();
    Vireo::RefCountedObjPtr<Vireo::TNLayout> layout = file.GetLayoutCatalog().GetLayout(window.GetLayoutKey());
    // Stays KNull when the layout is not found or its table has no alias.
    Vireo::HBAbstractKey table = Vireo::KNull;
    if (layout)
        if (const uint64_t alias = file.GetSchema().FindTableAlias(layout->GetTableAliasKey()))
            table = Vireo::HBSerialKey<5>(alias);
    Vireo::TNMailOptions options;
    if (Vireo::Error e = options.LoadSettings(file, table))
        return e;
    // Any result but 1 ends the command without an error, before anything is saved.
    if (SendMailManager::TheManager().InvokeSendMailModalDialog(&window, options, false, layout.get()) != 1)
        return {};
    if (Vireo::Error e = options.SaveSettings(file))
        return e;
    file.SetStateFlags(Vireo::TNFileUser::kStateSolutionChanged);
    // Reading the settings back means that the mail is sent from what was stored, not from the
    // dialog's working copy.
    Vireo::TNMailOptions stored;
    if (Vireo::Error e = stored.LoadSettings(file, table))
        return e;
    CTNSendMail sender(nullptr);
    return sender.SendFromOptions(stored, window);
}
