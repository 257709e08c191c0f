#include "toolkit/Application.h"

#include "toolkit/Form.h"
#include "toolkit/ToolkitStyle.h"
#include "toolkit/Translations.h"

#include <QApplication>
#include <QFont>

namespace tk {

namespace {
// Linux has no "宋体"; AR PL UMing is a Song face of the same build, whose digits fit the
// narrow value labels that the font was chosen for.
void substituteFonts()
{
    QFont::insertSubstitutions(QStringLiteral("宋体"), {QStringLiteral("AR PL UMing CN"), QStringLiteral("AR PL UMing TW")});
}
} // namespace

Application::Application(int& argc, char** argv) : app_(std::make_unique<QApplication>(argc, argv))
{
    configure();
}

void Application::configure()
{
    auto* style = new ToolkitStyle;
    QApplication::setStyle(style);
    QApplication::setPalette(style->standardPalette());
    substituteFonts();
    Translations::install();
}

Application::~Application() = default;

int Application::run(Form& form)
{
    if (!form.load())
        return 1;
    form.show();
    return QApplication::exec();
}

} // namespace tk
