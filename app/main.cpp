/*
 * Registers the headless toolkit backend, and the Qt one when built with it, then runs the
 * program.
 */
#include "app/Program.h"
#include "ui/toolkit/headless/HeadlessBackend.h"

#ifdef VORLIX_WITH_QT
#include "ui/toolkit/qt/RegisterQt.h"
#endif

int main(int argc, char** argv) {
    vorlix::toolkit::RegisterHeadlessBackend();
#ifdef VORLIX_WITH_QT
    vorlix::toolkit::RegisterQtBackend();
#endif
    return vorlix::RunVorlix(argc, argv);
}
