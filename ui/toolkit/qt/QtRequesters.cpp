/*
 * Builds and runs the modal requesters: choice requesters with an icon, a body and a button row,
 * text requesters with a line field, and file and font requesters on Qt's standard dialogs. Each
 * one runs through RunModal, which spins events until the dialog finishes, or rejects it when a
 * BREAK_C break is pending. Buttons finish their dialog with the number ButtonNumber gives their
 * position, and the file and font requesters return nullopt when cancelled.
 */
#include "ui/toolkit/qt/QtRequesters.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

#include "platform/BreakSignals.h"
#include "platform/ChildReaper.h"
#include "ui/toolkit/qt/QtText.h"
#include "ui/toolkit/qt/QtWindow.h"

namespace vorlix::toolkit::qt {

namespace {

constexpr int kIconSize = 48;

QString DialogTitle(const std::string& title) {
    // An empty title falls back to the application's display name.
    return title.empty() ? QGuiApplication::applicationDisplayName() : ToQt(title);
}

QPixmap KindImage(const QWidget& dialog, RequestKind kind) {
    // Error and Warning get their own icons; any other kind gets the information icon.
    const QStyle::StandardPixmap icon = kind == RequestKind::Error     ? QStyle::SP_MessageBoxCritical
                                        : kind == RequestKind::Warning ? QStyle::SP_MessageBoxWarning
                                                                       : QStyle::SP_MessageBoxInformation;
    return dialog.style()->standardIcon(icon).pixmap(kIconSize, kIconSize);
}

// Texts from servers and users are data: shown as plain text, never markup.
QLabel* BodyLabel(const std::string& body) {
    auto* label = new QLabel(ToQt(body));
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The buttons in their given order; each finishes the dialog with its number.
QHBoxLayout* ButtonRow(QDialog& dialog, const std::string& buttons, size_t defaultPosition) {
    auto* row = new QHBoxLayout;
    const std::vector<std::string> labels = SplitButtons(buttons);
    for (size_t i = 0; i < labels.size(); ++i) {
        // A stretch between neighbours spreads the buttons across the row.
        if (i > 0) row->addStretch(1);
        // Made inside the dialog: a button outside one cannot become its
        // default, nor take its focus.
        auto* b = new QPushButton(PlainLabel(labels[i]), &dialog);
        b->setAccessibleName(ToQt(labels[i]));
        const int number = ButtonNumber(i, labels.size());
        QObject::connect(b, &QPushButton::clicked, &dialog, [&dialog, number] { dialog.done(number); });
        // The default position is clamped to the last button: a default of 5 with 3 buttons makes
        // the third one the default and gives it the focus.
        if (i == std::min(defaultPosition, labels.size() - 1)) {
            b->setDefault(true);
            b->setFocus();
        }
        row->addWidget(b);
    }
    return row;
}

}  // namespace

int RunModal(QDialog& dialog) {
    std::optional<int> result;
    // The result comes from the finished signal, which fires however the dialog ends: a button,
    // Escape or the close gadget.
    QObject::connect(&dialog, &QDialog::finished, &dialog, [&result](int r) { result = r; });
    std::unique_ptr<QSocketNotifier> breaks;
    // Without a valid break descriptor no notifier is made and only PeekBreaks is checked between
    // events.
    if (BreakNotifyFd() >= 0) {
        breaks = std::make_unique<QSocketNotifier>(BreakNotifyFd(), QSocketNotifier::Read);
        // Empties the wake-up pipe and leaves the break bits for the wait;
        // a viewer that ended meanwhile is reaped at once.
        QObject::connect(breaks.get(), &QSocketNotifier::activated, [] {
            TakeBreaks(0);
            ReapIfAChildEnded();
        });
    }
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    while (!result) {
        // The break bit is only peeked, not taken, and the dialog is rejected before the next
        // wait.
        if (PeekBreaks(BREAK_C)) {
            dialog.reject();
            break;
        }
        // processEvents does not deliver deferred deletions, so objects released with deleteLater
        // during the dialog are deleted on each pass.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    dialog.hide();
    // Rejected is returned when the loop ends without a finished result.
    return result.value_or(QDialog::Rejected);
}

int RunChoiceRequester(QWidget* parent, const RequestSpec& spec, const ImageTable& images) {
    QDialog dialog(parent);
    dialog.setWindowTitle(DialogTitle(spec.title));
    auto* layout = new QVBoxLayout(&dialog);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel;
    const auto image = images.find(spec.image);
    // An image from the table for spec.image takes the place of the kind's icon.
    icon->setPixmap(image != images.end() ? image->second : KindImage(dialog, spec.kind));
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(BodyLabel(spec.body), 1);
    layout->addLayout(top);
    layout->addLayout(ButtonRow(dialog, spec.buttons, spec.defaultPosition));
    // Escape and the close gadget answer with the last button, 0.
    return RunModal(dialog);
}

int RunTextRequester(QWidget* parent, const TextRequestSpec& spec, std::string& text) {
    QDialog dialog(parent);
    dialog.setWindowTitle(DialogTitle(spec.title));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(BodyLabel(spec.body));
    auto* field = new QLineEdit;
    // A negative maxChars leaves Qt's default length.
    if (spec.maxChars >= 0) field->setMaxLength(spec.maxChars);
    field->setEchoMode(spec.hiddenTyping ? QLineEdit::Password : QLineEdit::Normal);
    field->setText(ToQt(spec.initial));
    field->setAccessibleName(ToQt(spec.body));
    layout->addWidget(field);
    QHBoxLayout* buttons = ButtonRow(dialog, spec.buttons, 0);
    layout->addLayout(buttons);
    const int first = ButtonNumber(0, SplitButtons(spec.buttons).size());
    // Return in the field finishes with the first button's number, as clicking that button would.
    QObject::connect(field, &QLineEdit::returnPressed, &dialog, [&dialog, first] { dialog.done(first); });
    field->setFocus();
    const int answer = RunModal(dialog);
    // The text is written back only for a nonzero answer; otherwise the caller's string is left
    // unchanged.
    if (answer != 0) text = FromQt(field->text());
    return answer;
}

// Every "#?" becomes "*", and any remaining character from the set gives an empty filter, which
// leaves the dialog unfiltered: "#?.txt" gives "*.txt", while "(a|b)" gives none.
QString NameFilterFor(const std::string& pattern) {
    QString filter = ToQt(pattern);
    filter.replace(QStringLiteral("#?"), QStringLiteral("*"));
    for (const QChar c : filter)
        if (QStringLiteral("#()|~[]%'").contains(c)) return {};
    return filter;
}

std::optional<FileRequestAnswer> RunFileRequester(QWidget* parent, const FileRequestSpec& spec) {
    QFileDialog dialog(parent, DialogTitle(spec.title), ToQt(spec.drawer));
    // drawersOnly wins over saveMode, and saveMode over multiSelect.
    if (spec.drawersOnly) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else if (spec.saveMode) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setFileMode(spec.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    if (!spec.file.empty()) dialog.selectFile(ToQt(spec.file));
    if (const QString filter = NameFilterFor(spec.pattern); !filter.isEmpty()) dialog.setNameFilter(filter);
    if (RunModal(dialog) != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    FileRequestAnswer answer;
    if (spec.drawersOnly) {
        // For a drawer the answer is the chosen directory's absolute path, with no files.
        answer.drawer = FromQt(QFileInfo(chosen.front()).absoluteFilePath());
        return answer;
    }
    // The drawer is the first file's directory, and each file is given by name only.
    answer.drawer = FromQt(QFileInfo(chosen.front()).absolutePath());
    for (const QString& path : chosen) answer.files.push_back(FromQt(QFileInfo(path).fileName()));
    return answer;
}

std::optional<FontSpec> RunFontRequester(QWidget* parent, const std::string& title, const FontSpec& initial) {
    QFontDialog dialog(ToQFont(initial, QApplication::font()), parent);
    dialog.setWindowTitle(DialogTitle(title));
    if (RunModal(dialog) != QDialog::Accepted) return std::nullopt;
    const QFont font = dialog.selectedFont();
    // pointSize is -1 for a font whose size was set in pixels.
    return FontSpec{FromQt(font.family()), font.pointSize()};
}

}  // namespace vorlix::toolkit::qt
