#pragma once

#include <QCheckBox>

namespace tk {

// A check box that answers a click anywhere in its rectangle, not only on its box and text, and
// fills that whole rectangle with its background colour.
class CheckBoxWidget : public QCheckBox {
public:
    CheckBoxWidget(const QString& caption, QWidget* parent);

    void setBackColor(const QColor& color);

protected:
    bool hitButton(const QPoint& pos) const override;
};

} // namespace tk
