#include "toolkit/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace tk {
namespace {
std::function<void(const std::string&)>& messageHook()
{
    static std::function<void(const std::string&)> hook;
    return hook;
}
} // namespace

void showErrorMessage(const std::string& text)
{
    if (messageHook()) {
        messageHook()(text);
        return;
    }
    // The box bears the caption of the program's window, as the toolkit's own reports do.
    QWidget* owner = QApplication::activeWindow();
    QString title;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->windowTitle().isEmpty() && (title.isEmpty() || w == owner))
            title = w->windowTitle();
    QMessageBox box(QMessageBox::Critical, title, QString::fromStdString(text), QMessageBox::Ok, owner);
    box.exec();
}

void setMessageHook(std::function<void(const std::string&)> hook)
{
    messageHook() = std::move(hook);
}

} // namespace tk
