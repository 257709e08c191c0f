// The smallest repaint a Qt Widgets window makes on a click: a window of the program's size whose
// small square changes colour at every press. bench/click-latency.sh measures it beside the
// program, the same way.

#include <QApplication>
#include <QPainter>
#include <QWidget>

class TrivialRepaint : public QWidget {
protected:
    void mousePressEvent(QMouseEvent*) override
    {
        on_ = !on_;
        update(mark);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.fillRect(mark, on_ ? Qt::green : Qt::black);
    }

private:
    static constexpr QRect mark {100, 100, 20, 20};
    bool on_ = false;
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TrivialRepaint window;
    window.setWindowTitle(QStringLiteral("trivial repaint"));
    window.resize(688, 560);
    window.show();
    return QApplication::exec();
}
