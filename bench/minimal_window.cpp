// The least a Qt Widgets program of this window's size and font can take: a 688 x 560 window with
// one label of Chinese text in the face the program shows "宋体" in. Measured beside the program
// by bench/startup-memory.sh.

#include "FirstPaintProbe.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(688, 560);
    QLabel label(QStringLiteral("李萨如图形"), &window);
    label.setFont(QFont(QStringLiteral("AR PL UMing CN"), 12));
    label.move(20, 20);
    FirstPaintProbe probe(&window);
    window.show();
    return QApplication::exec();
}
