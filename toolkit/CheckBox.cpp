#include "toolkit/CheckBox.h"

#include <QCheckBox>

namespace tk {
namespace {
// Qt numbers a ticked box 2 and a greyed one 1; the toolkit's values are the other way round.
std::int16_t valueOf(int state)
{
    switch (Qt::CheckState(state)) {
    case Qt::Checked: return CheckBox::ticked;
    case Qt::PartiallyChecked: return CheckBox::greyed;
    case Qt::Unchecked: break;
    }
    return CheckBox::unticked;
}
} // namespace

CheckBox::CheckBox(QCheckBox* widget)
    : widget_(widget), value_(std::make_shared<std::int16_t>(valueOf(widget->checkState())))
{
    QObject::connect(widget, &QCheckBox::stateChanged, widget, [value = value_](int state) { *value = valueOf(state); });
}

} // namespace tk
