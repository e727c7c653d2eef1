#pragma once
// Modal requesters built from Qt dialogs. They never call QDialog::exec():
// RunModal processes Qt's events until the dialog is answered, and break C
// (Ctrl-C in the terminal) answers it with the last button.
#include <QDialog>

#include <optional>
#include <string>

#include "ui/toolkit/Requests.h"
#include "ui/toolkit/qt/QtListGadget.h"

namespace vorlix::toolkit::qt {

int RunModal(QDialog& dialog);

int RunChoiceRequester(QWidget* parent, const RequestSpec& spec, const ImageTable& images);
int RunTextRequester(QWidget* parent, const TextRequestSpec& spec, std::string& text);
std::optional<FileRequestAnswer> RunFileRequester(QWidget* parent, const FileRequestSpec& spec);
std::optional<FontSpec> RunFontRequester(QWidget* parent, const std::string& title, const FontSpec& initial);

// The Qt name filter for an AmigaDOS pattern, when it is simple enough
// ("#?.lha" -> "*.lha"); empty when it is not.
QString NameFilterFor(const std::string& pattern);

}  // namespace vorlix::toolkit::qt
