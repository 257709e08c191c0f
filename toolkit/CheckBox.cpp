#include "toolkit/CheckBox.h"

#include <QCheckBox>

namespace tk {

CheckBox::CheckBox(QCheckBox* widget) : widget_(widget) {}

std::int16_t CheckBox::value() const
{
    // Qt numbers a ticked box 2 and a greyed one 1; the toolkit's values are the other way round.
    switch (widget_->checkState()) {
    case Qt::Checked: return ticked;
    case Qt::PartiallyChecked: return greyed;
    case Qt::Unchecked: break;
    }
    return unticked;
}

} // namespace tk
