#include "ui/toolkit/qt/QtBackend.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

#include "ui/toolkit/qt/QtRequesters.h"
#include "ui/toolkit/qt/QtText.h"

namespace vorlix::toolkit::qt {

namespace {

QScreen* ScreenNamed(const std::string& name) {
    if (!name.empty()) {
        for (QScreen* s : QGuiApplication::screens())
            if (s->name() == ToQt(name)) return s;
    }
    return QGuiApplication::primaryScreen();
}

// Where a window goes: the stored position when it lies on the chosen
// screen (a position left from a monitor that is gone would hide it).
QPoint Placement(const Geometry& g, QScreen* screen, const QSize& size) {
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QPoint stored(g.left, g.top);
    if (g.width > 0 && area.contains(stored)) return stored;
    const QPoint centre = area.center() - QPoint(size.width() / 2, size.height() / 2);
    return g.width > 0 ? area.topLeft() : centre;
}

RawKey KeyOf(int qtKey) {
    switch (qtKey) {
        case Qt::Key_PageUp: return RawKey::PageUp;
        case Qt::Key_PageDown: return RawKey::PageDown;
        case Qt::Key_Up: return RawKey::CursorUp;
        case Qt::Key_Down: return RawKey::CursorDown;
        case Qt::Key_Home: return RawKey::Home;
        case Qt::Key_End: return RawKey::End;
        case Qt::Key_Help:
        case Qt::Key_F1: return RawKey::Help;
        default: return RawKey::None;
    }
}

}  // namespace

QtBackend::QtBackend(int& argc, char** argv) {
    if (!QCoreApplication::instance()) {
        app_ = std::make_unique<QApplication>(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
    }
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Vorlix"));
    QGuiApplication::setDesktopFileName(QStringLiteral("vorlix"));
    qApp->installEventFilter(this);
}

QtBackend::~QtBackend() {
    if (qApp) qApp->removeEventFilter(this);
    notifiers_.clear();
    windows_.clear();
    images_.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool QtBackend::HasPendingInput() const {
    return std::any_of(windows_.begin(), windows_.end(), [](const auto& w) { return w.second->HasEvents(); });
}

size_t QtBackend::QueuedEventCount() const {
    size_t count = 0;
    for (const auto& [id, w] : windows_) count += w->EventCount();
    return count;
}

bool QtBackend::NextEvent(WindowId window, InputEvent& out) {
    QtWindow* w = FindWindow(window);
    return w && w->TakeEvent(out);
}

void QtBackend::SetRawInputHook(WindowId window, RawInputHook hook) {
    if (QtWindow* w = FindWindow(window)) w->hook = std::move(hook);
}

bool QtBackend::eventFilter(QObject* watched, QEvent* event) {
    const bool key = event->type() == QEvent::KeyPress;
    if (!key && event->type() != QEvent::Wheel) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    auto* window = widget ? dynamic_cast<QtWindow*>(widget->window()) : nullptr;
    if (!window || !window->hook) return false;
    RawInput input;
    if (key) {
        // A key travels from the focus widget up to its parents; the hook
        // sees it once, at its first receiver.
        const QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        if (widget != first) return false;
        input.key = KeyOf(static_cast<QKeyEvent*>(event)->key());
        if (input.key == RawKey::None) return false;
    } else {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // Likewise a wheel event starts at the widget under the pointer.
        if (widget != QApplication::widgetAt(wheel->globalPosition().toPoint())) return false;
        const int delta = wheel->angleDelta().y();
        if (delta == 0) return false;  // no vertical wheel data
        input.wheelNotches = delta > 0 ? -std::max(1, delta / 120) : std::max(1, -delta / 120);
        input.underPointer = window->GadgetAt(widget);
    }
    return window->hook(input);
}

WindowId QtBackend::OpenWindow(const WindowSpec& spec) {
    const WindowId id = nextWindow_++;
    auto window = std::make_unique<QtWindow>(id, spec, images_);
    QScreen* screen = ScreenNamed(spec.screen);
    if (spec.geometry.width > 0 && spec.geometry.height > 0) {
        window->resize(spec.geometry.width, spec.geometry.height);
    } else {
        window->adjustSize();
    }
    window->move(Placement(spec.geometry, screen, window->size()));
    if (spec.iconified) {
        window->Iconify();
    } else {
        window->show();
    }
    windows_.emplace(id, std::move(window));
    return id;
}

void QtBackend::CloseWindow(WindowId window) {
    const auto it = windows_.find(window);
    if (it == windows_.end()) return;
    it->second->hide();
    it->second->hook = nullptr;
    // The program may free its rows now; the view must not read them again.
    it->second->DetachLists();
    // Qt may still hold events for its widgets; they go with the next pass.
    it->second.release()->deleteLater();
    windows_.erase(it);
}

bool QtBackend::WindowExists(WindowId window) const { return windows_.contains(window); }

void QtBackend::SetWindowTitle(WindowId window, std::string_view title) {
    if (QtWindow* w = FindWindow(window)) w->setWindowTitle(ToQt(title));
}

std::string QtBackend::WindowTitle(WindowId window) const {
    const QtWindow* w = FindWindow(window);
    return w ? FromQt(w->windowTitle()) : std::string();
}

bool QtBackend::WindowGeometry(WindowId window, Geometry& out) const {
    const QtWindow* w = FindWindow(window);
    if (!w || w->Iconified() || !w->isVisible()) return false;
    // Position with the window manager's frame, size without it, as move()
    // and resize() take them, so a stored geometry opens the same window.
    out = {w->x(), w->y(), w->width(), w->height()};
    return true;
}

void QtBackend::SetBusyPointer(WindowId window, bool busy) {
    QtWindow* w = FindWindow(window);
    if (!w) return;
    if (busy) {
        w->setCursor(Qt::BusyCursor);
    } else {
        w->unsetCursor();
    }
}

bool QtBackend::IconifyWindow(WindowId window) {
    QtWindow* w = FindWindow(window);
    return w && w->Iconify();
}

bool QtBackend::UniconifyWindow(WindowId window) {
    QtWindow* w = FindWindow(window);
    return w && w->Uniconify();
}

bool QtBackend::WindowIconified(WindowId window) const {
    const QtWindow* w = FindWindow(window);
    return w && w->Iconified();
}

void QtBackend::WindowToFront(WindowId window) {
    if (QtWindow* w = FindWindow(window)) {
        w->raise();
        w->activateWindow();
    }
}

void QtBackend::SetGadgetDisabled(WindowId window, GadgetId gadget, bool disabled) {
    QtGadget* g = FindGadget(window, gadget);
    if (!g) return;
    g->spec.disabled = disabled;
    g->widget->setEnabled(!disabled);
}

bool QtBackend::GadgetDisabled(WindowId window, GadgetId gadget) const {
    const QtGadget* g = FindGadget(window, gadget);
    return g && g->spec.disabled;
}

void QtBackend::SetGadgetText(WindowId window, GadgetId gadget, std::string_view text) {
    QtGadget* g = FindGadget(window, gadget);
    if (!g) return;
    g->spec.text = std::string(text);
    switch (g->spec.kind) {
        case GadgetKind::TextField:
        case GadgetKind::IntegerField:
        case GadgetKind::DrawerChooser:
            g->line->setText(ToQt(text));  // a text field cuts at its maximum length
            break;
        case GadgetKind::Button:
        case GadgetKind::Checkbox:
            g->button->setText(MnemonicLabel(text));
            break;
        case GadgetKind::Label:
            g->label->setText(ToQt(text));
            break;
        case GadgetKind::Gauge:
            g->gauge->setFormat(ToQt(text));
            break;
        default:
            break;
    }
}

std::string QtBackend::GadgetText(WindowId window, GadgetId gadget) const {
    const QtGadget* g = FindGadget(window, gadget);
    if (!g) return {};
    if (g->spec.kind == GadgetKind::TextField || g->spec.kind == GadgetKind::IntegerField) return FromQt(g->line->text());
    if (g->spec.kind == GadgetKind::FontChooser) return FromQt(FontLabel(g->spec.fontValue));
    return g->spec.text;
}

void QtBackend::SetGadgetValue(WindowId window, GadgetId gadget, int64_t value) {
    QtGadget* g = FindGadget(window, gadget);
    if (!g) return;
    switch (g->spec.kind) {
        case GadgetKind::IntegerField:
            g->line->setText(QString::number(std::clamp(value, g->spec.minimum, std::max(g->spec.minimum, g->spec.maximum))));
            break;
        case GadgetKind::Checkbox:
            g->button->setChecked(value != 0);
            break;
        case GadgetKind::Chooser:
            if (value >= 0 && value < g->combo->count()) g->combo->setCurrentIndex(static_cast<int>(value));
            break;
        case GadgetKind::TabBar:
            if (value >= 0 && value < g->tabs->count()) {
                const QSignalBlocker quiet(g->tabs);
                g->tabs->setCurrentIndex(static_cast<int>(value));
            }
            break;
        case GadgetKind::Gauge: {
            const int64_t maximum = std::max<int64_t>(0, g->spec.maximum);
            g->spec.value = std::clamp<int64_t>(value, 0, maximum);
            // Scaled in floating point: a 64-bit level times the steps may overflow.
            const double share = maximum > 0 ? static_cast<double>(g->spec.value) / static_cast<double>(maximum) : 0.0;
            g->gauge->setValue(static_cast<int>(share * kGaugeSteps));
            break;
        }
        default:
            break;
    }
}

int64_t QtBackend::GadgetValue(WindowId window, GadgetId gadget) const {
    const QtGadget* g = FindGadget(window, gadget);
    if (!g) return 0;
    switch (g->spec.kind) {
        case GadgetKind::IntegerField: return g->line->text().toLongLong();
        case GadgetKind::Checkbox: return g->button->isChecked() ? 1 : 0;
        case GadgetKind::Chooser: return g->combo->currentIndex();
        case GadgetKind::TabBar: return g->tabs->currentIndex();
        case GadgetKind::Gauge: return g->spec.value;
        default: return 0;
    }
}

void QtBackend::SetGaugeMaximum(WindowId window, GadgetId gadget, int64_t maximum) {
    QtGadget* g = FindGadget(window, gadget);
    if (!g || g->spec.kind != GadgetKind::Gauge) return;
    g->spec.maximum = std::max<int64_t>(0, maximum);
    SetGadgetValue(window, gadget, g->spec.value);
}

void QtBackend::SetChooserChoices(WindowId window, GadgetId gadget, const std::vector<std::string>& choices) {
    QtGadget* g = FindGadget(window, gadget);
    if (!g) return;
    if (g->combo) {
        g->combo->clear();
        for (const std::string& c : choices) g->combo->addItem(ToQt(c));
    } else if (g->tabs) {
        const QSignalBlocker quiet(g->tabs);
        while (g->tabs->count() > 0) g->tabs->removeTab(0);
        for (const std::string& c : choices) g->tabs->addTab(MnemonicLabel(c));
    }
    g->spec.choices = choices;
}

void QtBackend::SetGadgetFont(WindowId window, GadgetId gadget, const FontSpec& font) {
    QtGadget* g = FindGadget(window, gadget);
    if (!g || g->spec.kind != GadgetKind::FontChooser) return;
    g->spec.fontValue = font;
    g->line->setText(FontLabel(font));
}

FontSpec QtBackend::GadgetFont(WindowId window, GadgetId gadget) const {
    const QtGadget* g = FindGadget(window, gadget);
    return g ? g->spec.fontValue : FontSpec{};
}

void QtBackend::SetToolbarButtonDisabled(WindowId window, GadgetId toolbar, int button, bool disabled) {
    QtGadget* g = FindGadget(window, toolbar);
    if (!g || button < 0 || button >= static_cast<int>(g->toolButtons.size())) return;
    g->spec.buttons[button].disabled = disabled;
    g->toolButtons[button]->setEnabled(!disabled);
}

bool QtBackend::ToolbarButtonDisabled(WindowId window, GadgetId toolbar, int button) const {
    const QtGadget* g = FindGadget(window, toolbar);
    if (!g || button < 0 || button >= static_cast<int>(g->toolButtons.size())) return false;
    return g->spec.buttons[button].disabled;
}

std::optional<GadgetSpec> QtBackend::GadgetSpecOf(WindowId window, GadgetId gadget) const {
    const QtGadget* g = FindGadget(window, gadget);
    if (!g) return std::nullopt;
    return g->spec;
}

void QtBackend::AttachList(WindowId window, GadgetId list, RowList* rows, const std::vector<ListColumn>& columns,
                           const AttachOptions& options) {
    QtGadget* g = FindGadget(window, list);
    if (!g || !g->list) return;
    if (rows && options.selectedRow >= 0 && static_cast<size_t>(options.selectedRow) < rows->size()) {
        for (ListRow& r : *rows) r.tagged = false;
        ListRow& chosen = (*rows)[options.selectedRow];
        chosen.tagged = !chosen.readOnly && !chosen.hidden && !g->spec.readOnly;
    }
    g->list->Attach(rows, columns);
    if (options.showLast) {
        g->list->ScrollToEndNow();
    } else if (options.showRow >= 0) {
        g->list->ShowRow(static_cast<size_t>(options.showRow));
    } else {
        g->list->scrollToTop();
    }
}

void QtBackend::DetachList(WindowId window, GadgetId list) {
    if (QtGadget* g = FindGadget(window, list); g && g->list) g->list->Detach();
}

RowList* QtBackend::AttachedRows(WindowId window, GadgetId list) const {
    const QtGadget* g = FindGadget(window, list);
    return g && g->list ? g->list->Model().Rows() : nullptr;
}

void QtBackend::AppendRow(WindowId window, GadgetId list, ListRow row) {
    if (QtGadget* g = FindGadget(window, list); g && g->list) g->list->Append(std::move(row));
}

void QtBackend::RemoveRow(WindowId window, GadgetId list, size_t index) {
    if (QtGadget* g = FindGadget(window, list); g && g->list) g->list->Remove(index);
}

void QtBackend::TagAllRows(WindowId window, GadgetId list, bool tagged) {
    QtGadget* g = FindGadget(window, list);
    if (!g || !g->list || !g->list->Model().Rows() || g->spec.readOnly) return;
    for (ListRow& r : *g->list->Model().Rows())
        if (!r.hidden && !r.readOnly) r.tagged = tagged;
    g->list->SelectTaggedRows();
}

void QtBackend::ScrollList(WindowId window, GadgetId list, ScrollStep step, int count) {
    if (QtGadget* g = FindGadget(window, list); g && g->list) {
        if (step == ScrollStep::Bottom) {
            g->list->ScrollToEndNow();
        } else {
            g->list->ScrollSteps(step, count);
        }
    }
}

void QtBackend::ShowListRow(WindowId window, GadgetId list, size_t index) {
    if (QtGadget* g = FindGadget(window, list); g && g->list) g->list->ShowRow(index);
}

QWidget* QtBackend::ParentWidget(WindowId parent) const {
    if (QtWindow* w = FindWindow(parent); w && !w->Iconified()) return w;
    return QApplication::activeWindow();
}

int QtBackend::ShowRequest(WindowId parent, const RequestSpec& spec) {
    return RunChoiceRequester(ParentWidget(parent), spec, images_);
}

int QtBackend::TextRequest(WindowId parent, const TextRequestSpec& spec, std::string& text) {
    return RunTextRequester(ParentWidget(parent), spec, text);
}

std::optional<FileRequestAnswer> QtBackend::FileRequest(WindowId parent, const FileRequestSpec& spec) {
    return RunFileRequester(ParentWidget(parent), spec);
}

std::optional<FontSpec> QtBackend::FontRequest(WindowId parent, const std::string& title, const FontSpec& initial) {
    return RunFontRequester(ParentWidget(parent), title, initial);
}

bool QtBackend::SetMenuStrip(WindowId window, const std::vector<MenuEntry>& entries) {
    QtWindow* w = FindWindow(window);
    return w && w->SetMenuStrip(entries);
}

void QtBackend::ClearMenuStrip(WindowId window) {
    if (QtWindow* w = FindWindow(window)) w->ClearMenuStrip();
}

void QtBackend::SetMenuChecked(WindowId window, MenuNumber number, bool checked) {
    if (QtWindow* w = FindWindow(window)) w->SetMenuChecked(number, checked);
}

bool QtBackend::MenuChecked(WindowId window, MenuNumber number) const {
    const QtWindow* w = FindWindow(window);
    return w && w->MenuChecked(number);
}

void* QtBackend::MenuUserData(WindowId window, MenuNumber number) const {
    const QtWindow* w = FindWindow(window);
    return w ? w->MenuUserData(number) : nullptr;
}

ImageId QtBackend::LoadImage(const std::string& path) {
    QPixmap pixmap;
    if (!pixmap.load(ToQt(path))) return kNoImage;
    const ImageId id = nextImage_++;
    images_.emplace(id, std::move(pixmap));
    return id;
}

void QtBackend::FreeImage(ImageId image) { images_.erase(image); }

QtWindow* QtBackend::FindWindow(WindowId window) const {
    const auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : it->second.get();
}

QtGadget* QtBackend::FindGadget(WindowId window, GadgetId gadget) const {
    QtWindow* w = FindWindow(window);
    return w ? w->FindGadget(gadget) : nullptr;
}

}  // namespace vorlix::toolkit::qt
