// The GTK 3 back end: the window with its controls and menu bar, modal
// message boxes, and launching files through xdg-open.
#include "RapidApp/Application.h"
#include "RapidApp/Backend.h"
#include "RapidApp/Label.h"
#include "RapidApp/ListBox.h"
#include "RapidApp/ProgressBar.h"
#include "RapidApp/PushButton.h"
#include "RapidApp/Window.h"

#include "ExecutableFolder.h"

#include <gtk/gtk.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <map>

extern char** environ;

namespace RapidApp {

namespace {

// "&Quit" → "_Quit"; a literal underscore is doubled.
std::string Mnemonic(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += '_';
        else if (c == '_')
            out += "__";
        else
            out += c;
    }
    return out;
}

class GtkBackend : public Backend {
public:
    void ShowWindow(Window& window) override;
    void BringToFront(Window&) override
    {
        if (m_window)
            gtk_window_present(GTK_WINDOW(m_window));
    }
    void RefreshProgress(ProgressBar& bar) override;
    void Run(Application&) override
    {
        if (!m_quit)
            gtk_main();
    }
    void Quit() override
    {
        m_quit = true;
        if (gtk_main_level() > 0)
            gtk_main_quit();
    }
    void MsgBox(const std::string& text) override;
    MessageDialog::Choice Ask(const MessageDialog& dialog) override;
    int Launch(const std::filesystem::path& file) override;
    std::filesystem::path ProgramFolder() override { return ExecutableFolder(); }

private:
    void BuildMenu(GtkWidget* shell, MenuItem& item, GtkAccelGroup* accel);
    static void Pump()
    {
        while (gtk_events_pending())
            gtk_main_iteration();
    }

    GtkWidget* m_window = nullptr;
    std::map<const ProgressBar*, GtkWidget*> m_bars;
    bool m_quit = false;
};

void OnPress(GtkButton*, gpointer data) { static_cast<PushButton*>(data)->Press(); }

void OnMenu(GtkMenuItem*, gpointer data)
{
    auto* item = static_cast<MenuItem*>(data);
    if (item->Action) {
        item->Action();
        return;
    }
    if (item->Name() == "FileQuit") {
        if (auto* app = Application::Current())
            app->Quit();
    }
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer)
{
    if (auto* app = Application::Current())
        app->Quit();
    return FALSE;
}

void GtkBackend::BuildMenu(GtkWidget* shell, MenuItem& item, GtkAccelGroup* accel)
{
    for (const auto& child : item.Children()) {
        if (child->IsSeparator()) {
            gtk_menu_shell_append(GTK_MENU_SHELL(shell), gtk_separator_menu_item_new());
            continue;
        }
        GtkWidget* entry = gtk_menu_item_new_with_mnemonic(Mnemonic(child->Text()).c_str());
        gtk_menu_shell_append(GTK_MENU_SHELL(shell), entry);
        if (!child->Children().empty()) {
            GtkWidget* menu = gtk_menu_new();
            gtk_menu_item_set_submenu(GTK_MENU_ITEM(entry), menu);
            BuildMenu(menu, *child, accel);
            continue;
        }
        const std::string& shortcut = child->Shortcut();
        if (shortcut.size() == 5 && shortcut.rfind("Cmd+", 0) == 0) {
            guint key = gdk_unicode_to_keyval(static_cast<guint32>(g_ascii_tolower(shortcut[4])));
            gtk_widget_add_accelerator(entry, "activate", accel, key, GDK_CONTROL_MASK, GTK_ACCEL_VISIBLE);
        }
        g_signal_connect(entry, "activate", G_CALLBACK(OnMenu), child.get());
    }
}

void GtkBackend::ShowWindow(Window& window)
{
    m_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(m_window), window.Title().c_str());
    gtk_window_set_resizable(GTK_WINDOW(m_window), window.Resizable());
    g_signal_connect(m_window, "delete-event", G_CALLBACK(OnDelete), nullptr);

    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_container_add(GTK_CONTAINER(m_window), box);
    GtkAccelGroup* accel = gtk_accel_group_new();
    gtk_window_add_accel_group(GTK_WINDOW(m_window), accel);
    GtkWidget* bar = gtk_menu_bar_new();
    BuildMenu(bar, window.MenuBar(), accel);
    gtk_box_pack_start(GTK_BOX(box), bar, FALSE, FALSE, 0);

    GtkWidget* fixed = gtk_fixed_new();
    gtk_widget_set_size_request(fixed, window.Width(), window.Height());
    gtk_box_pack_start(GTK_BOX(box), fixed, TRUE, TRUE, 0);

    for (const auto& control : window.Controls()) {
        GtkWidget* widget = nullptr;
        if (auto* button = dynamic_cast<PushButton*>(control.get())) {
            widget = gtk_button_new_with_label(button->Caption().c_str());
            g_signal_connect(widget, "clicked", G_CALLBACK(OnPress), button);
        } else if (auto* progress = dynamic_cast<ProgressBar*>(control.get())) {
            widget = gtk_progress_bar_new();
            m_bars[progress] = widget;
        } else if (auto* label = dynamic_cast<Label*>(control.get())) {
            widget = gtk_label_new(nullptr);
            gchar* markup = g_markup_printf_escaped(label->Bold() ? "<b><span size='%d'>%s</span></b>"
                                                                  : "<span size='%d'>%s</span>",
                                                    label->TextSize() * PANGO_SCALE, label->Text().c_str());
            gtk_label_set_markup(GTK_LABEL(widget), markup);
            g_free(markup);
            gtk_label_set_single_line_mode(GTK_LABEL(widget), TRUE);
            gtk_label_set_xalign(GTK_LABEL(widget), 0.0f);
        }
        // A list box is the program's grid of results and is never shown.
        if (!widget || !control->Visible())
            continue;
        gtk_widget_set_size_request(widget, control->Width(), control->Height());
        gtk_fixed_put(GTK_FIXED(fixed), widget, control->Left(), control->Top());
    }
    gtk_widget_show_all(m_window);
    for (const auto& control : window.Controls())
        control->Open();
    for (auto& [progress, widget] : m_bars)
        RefreshProgress(*const_cast<ProgressBar*>(progress));
}

void GtkBackend::RefreshProgress(ProgressBar& bar)
{
    auto found = m_bars.find(&bar);
    if (found == m_bars.end())
        return;
    double fraction = bar.Maximum() > 0 ? static_cast<double>(bar.Value()) / bar.Maximum() : 0.0;
    gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(found->second), fraction < 0 ? 0 : fraction > 1 ? 1 : fraction);
    Pump();
}

void GtkBackend::MsgBox(const std::string& text)
{
    GtkWidget* dialog = gtk_message_dialog_new(GTK_WINDOW(m_window), GTK_DIALOG_MODAL, GTK_MESSAGE_INFO,
                                               GTK_BUTTONS_OK, "%s", text.c_str());
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    Pump();
}

MessageDialog::Choice GtkBackend::Ask(const MessageDialog& question)
{
    GtkMessageType type = question.icon == MessageDialog::Icon::Caution ? GTK_MESSAGE_WARNING
                          : question.icon == MessageDialog::Icon::Stop  ? GTK_MESSAGE_ERROR
                                                                        : GTK_MESSAGE_INFO;
    GtkWidget* dialog = gtk_message_dialog_new(GTK_WINDOW(m_window), GTK_DIALOG_MODAL, type, GTK_BUTTONS_NONE,
                                               "%s", question.message.c_str());
    if (!question.explanation.empty())
        gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", question.explanation.c_str());
    if (!question.cancelCaption.empty())
        gtk_dialog_add_button(GTK_DIALOG(dialog), question.cancelCaption.c_str(), 3);
    if (!question.alternateCaption.empty())
        gtk_dialog_add_button(GTK_DIALOG(dialog), question.alternateCaption.c_str(), 2);
    gtk_dialog_add_button(GTK_DIALOG(dialog), question.actionCaption.c_str(), 1);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), 1);
    gint response = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    Pump();
    if (response == 2)
        return MessageDialog::Choice::Alternate;
    if (response == 3 || (response != 1 && !question.cancelCaption.empty()))
        return MessageDialog::Choice::Cancel;
    return MessageDialog::Choice::Action;
}

int GtkBackend::Launch(const std::filesystem::path& file)
{
    // An argument vector, no shell: the name reaches xdg-open as it stands.
    std::string path = file.string();
    char program[] = "xdg-open";
    char* argv[] = {program, path.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
    if (rc != 0)
        return rc;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0)
        return errno;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return 1;
}

}

std::unique_ptr<Backend> MakeGtkBackend()
{
    if (!gtk_init_check(nullptr, nullptr))
        return nullptr;
    return std::make_unique<GtkBackend>();
}

}
