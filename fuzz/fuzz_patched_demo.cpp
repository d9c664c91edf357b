/*
 * Sets up Qt once, then runs each input as patches on the demo image.
 */
#include "FuzzTargets.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Must precede the application, whose constructor picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    korvu::fuzz::DemoImage();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvu::fuzz::RunPatchedDemo(data, size);
    return 0;
}
