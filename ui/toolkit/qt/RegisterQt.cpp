#include "ui/toolkit/qt/RegisterQt.h"

#include <QCoreApplication>

#include "ui/toolkit/qt/QtBackend.h"

namespace vorlix::toolkit {

namespace {

std::unique_ptr<Backend> CreateQtBackend(int& argc, char** argv) {
    if (!QCoreApplication::instance() && !qt::DisplayAvailable()) return nullptr;
    return std::make_unique<qt::QtBackend>(argc, argv);
}

}  // namespace

void RegisterQtBackend() { RegisterBackendFactory("qt", &CreateQtBackend); }

}  // namespace vorlix::toolkit
