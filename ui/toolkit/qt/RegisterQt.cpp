#include "ui/toolkit/qt/RegisterQt.h"

#include <QCoreApplication>

#include <cstdlib>

#include "ui/toolkit/qt/QtBackend.h"
#include "ui/toolkit/qt/QtDisplay.h"

namespace vorlix::toolkit {

namespace {

QtMessageHandler qtHandler = nullptr;

// Qt ends the process through qFatal() when its platform plugin cannot
// open the display after all (a remote X server that does not answer, an
// X server that refuses us). The program then ends as without a display,
// with its own words and status rather than an abort; Qt's warnings before
// it (which display failed) pass as usual.
void EndWithoutDisplay(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        if (qtHandler != nullptr) qtHandler(type, context, text);
        return;
    }
    ReportNoDisplay();
    std::_Exit(kNoDisplayExitStatus);
}

std::unique_ptr<Backend> CreateQtBackend(int& argc, char** argv) {
    if (QCoreApplication::instance()) return std::make_unique<qt::QtBackend>(argc, argv);
    if (!qt::DisplayAvailable()) return nullptr;
    qtHandler = qInstallMessageHandler(&EndWithoutDisplay);
    auto backend = std::make_unique<qt::QtBackend>(argc, argv);
    qInstallMessageHandler(qtHandler);
    return backend;
}

}  // namespace

void RegisterQtBackend() { RegisterBackendFactory("qt", &CreateQtBackend); }

}  // namespace vorlix::toolkit
