#pragma once

#include <QColor>
#include <QWidget>

namespace tk {

// A frame: an etched border with a coloured caption, drawn inside its own rectangle; the controls
// it contains are placed from its top left.
class FrameWidget : public QWidget {
public:
    explicit FrameWidget(QWidget* parent);

    void setCaption(const QString& caption);
    void setCaptionColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    QColor captionColor_;
};

} // namespace tk
