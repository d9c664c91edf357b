// The drawing tests need a QGuiApplication: sprite names are drawn with the application's default font.
// Qt's offscreen platform is used unless another one is asked for, so the tests (and CTest's listing of
// them) run without a display.
#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
