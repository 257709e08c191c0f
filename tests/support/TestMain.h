#pragma once

#include "toolkit/Application.h"

#include <QApplication>
#include <QTest>

// QTEST_MAIN, with the toolkit's style, palette and fonts in place as the program has them.
#define QUELLOR_TEST_MAIN(TestClass)                                                                                   \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        QApplication app(argc, argv);                                                                                  \
        tk::Application::configure();                                                                                  \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
