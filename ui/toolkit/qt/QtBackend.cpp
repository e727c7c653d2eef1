/*
 * Implements the toolkit backend with Qt Widgets. It owns the QApplication when none exists yet,
 * keeps each open window by its id, and keeps loaded images in a table shared with windows and
 * requesters. Almost every call looks its window up with FindWindow and does nothing when the id
 * is unknown, or answers false, empty or a default. An application-wide event filter passes key
 * presses and vertical wheel turns to the window's raw input hook, once each. Closed windows are
 * hidden and detached at once but deleted on a later event pass.
 */
#include "ui/toolkit/qt/QtBackend.h"

#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>

#include "platform/Assign.h"
#include "ui/toolkit/AppPort.h"
#include "ui/toolkit/qt/QtRequesters.h"
#include "ui/toolkit/qt/QtText.h"

namespace vorlix::toolkit::qt {

namespace {

QScreen* ScreenNamed(const std::string& name) {
    // An empty name, or one that no screen carries, falls back to the primary screen, which may be
    // null.
    if (!name.empty()) {
        for (QScreen* s : QGuiApplication::screens())
            if (s->name() == ToQt(name)) return s;
    }
    return QGuiApplication::primaryScreen();
}

// Where a window goes: the stored position when it lies on the chosen
// screen (a position left from a monitor that is gone would hide it).
QPoint Placement(const Geometry& g, QScreen* screen, const QSize& size) {
    // With no screen the area is taken as 1024 by 768 at the origin. A stored geometry (width
    // above zero) whose corner lies outside the area goes to the area's top-left corner; only a
    // window with no stored geometry is centred. Example: area 0,0 1920x1080 and size 800x600 give
    // centre (959,539) minus (400,300), which is (559,239).
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QPoint stored(g.left, g.top);
    if (g.width > 0 && area.contains(stored)) return stored;
    const QPoint centre = area.center() - QPoint(size.width() / 2, size.height() / 2);
    return g.width > 0 ? area.topLeft() : centre;
}

// Keys without an entry map to None, which the filter lets through unhooked; F1 and Help both give
// Help, and Return and keypad Enter both give Return.
RawKey KeyOf(int qtKey) {
    switch (qtKey) {
        case Qt::Key_PageUp: return RawKey::PageUp;
        case Qt::Key_PageDown: return RawKey::PageDown;
        case Qt::Key_Up: return RawKey::CursorUp;
        case Qt::Key_Down: return RawKey::CursorDown;
        case Qt::Key_Left: return RawKey::CursorLeft;
        case Qt::Key_Right: return RawKey::CursorRight;
        case Qt::Key_Home: return RawKey::Home;
        case Qt::Key_End: return RawKey::End;
        case Qt::Key_Help:
        case Qt::Key_F1: return RawKey::Help;
        case Qt::Key_Return:
        case Qt::Key_Enter: return RawKey::Return;
        case Qt::Key_Escape: return RawKey::Escape;
        case Qt::Key_Space: return RawKey::Space;
        case Qt::Key_Backspace: return RawKey::Backspace;
        case Qt::Key_Delete: return RawKey::Delete;
        case Qt::Key_F2: return RawKey::F2;
        case Qt::Key_F5: return RawKey::F5;
        case Qt::Key_A: return RawKey::LetterA;
        default: return RawKey::None;
    }
}

}  // namespace

QtBackend::QtBackend(int& argc, char** argv) {
    // A QApplication made elsewhere is used as it is, and its quit-on-last-window setting is then
    // left unchanged.
    if (!QCoreApplication::instance()) {
        app_ = std::make_unique<QApplication>(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
    }
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Vorlix"));
    QGuiApplication::setDesktopFileName(QLatin1String(kApplicationId));
    // The installed icon by its theme name, else the program's own image
    // (a run from the build tree); windows and the tray icon show it.
    const auto image = ResolvePath("PROGDIR:Images/Vorlix_ICON.png");
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("vorlix"), QIcon(image ? ToQt(*image) : QString())));
    // Filtering on the application object shows this filter the events of every object;
    // eventFilter narrows them down.
    qApp->installEventFilter(this);
}

QtBackend::~QtBackend() {
    // Order matters here. The bus port goes first, and windows go before the images they may draw.
    // The final pass deletes windows that CloseWindow handed to deleteLater while the QApplication
    // still exists; app_ is the first-declared member, so it is destroyed last.
    appPort_.reset();
    if (qApp) qApp->removeEventFilter(this);
    notifiers_.clear();
    windows_.clear();
    images_.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void QtBackend::SetRawInputHook(WindowId window, RawInputHook hook) {
    if (QtWindow* w = FindWindow(window)) w->hook = std::move(hook);
}

bool QtBackend::eventFilter(QObject* watched, QEvent* event) {
    const bool key = event->type() == QEvent::KeyPress;
    // Only key presses and wheel events reach a hook; everything else passes on (false).
    if (!key && event->type() != QEvent::Wheel) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // The hook belongs to the top-level QtWindow that holds the widget; widgets of other windows,
    // and windows without a hook, are ignored.
    auto* window = widget ? dynamic_cast<QtWindow*>(widget->window()) : nullptr;
    if (!window || !window->hook) return false;
    RawInput input;
    if (key) {
        // A key travels from the focus widget up to its parents; the hook
        // sees it once, at its first receiver.
        const QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        if (widget != first) return false;
        const auto* press = static_cast<QKeyEvent*>(event);
        input.key = KeyOf(press->key());
        // Keys without a mapping are not offered to the hook and go on to Qt.
        if (input.key == RawKey::None) return false;
        input.ctrl = (press->modifiers() & Qt::ControlModifier) != 0;
        input.alt = (press->modifiers() & Qt::AltModifier) != 0;
        const auto* line = qobject_cast<const QLineEdit*>(first);
        // Only an editable QLineEdit counts as a text field; a read-only one does not.
        input.inTextField = line && !line->isReadOnly();
        input.focused = window->GadgetAt(first);
    } else {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // Likewise a wheel event starts at the widget under the pointer.
        if (widget != QApplication::widgetAt(wheel->globalPosition().toPoint())) return false;
        const int delta = wheel->angleDelta().y();
        if (delta == 0) return false;  // no vertical wheel data
        // Notches count in steps of 120 units, at least one, with the sign flipped: +120 gives -1,
        // +240 gives -2, +60 still gives -1, and -360 gives 3.
        input.wheelNotches = delta > 0 ? -std::max(1, delta / 120) : std::max(1, -delta / 120);
        input.underPointer = window->GadgetAt(widget);
    }
    // The hook's answer decides whether Qt still delivers the event: true stops it.
    return window->hook(input);
}

void QtBackend::OpenWindow(WindowId id, const WindowSpec& spec) {
    // The window's entry in Windows() is dereferenced, so the id must already be known there;
    // images_ is passed so the window draws from the shared table.
    auto window = std::make_unique<QtWindow>(id, spec, *Windows().Find(id), images_);
    QScreen* screen = ScreenNamed(spec.screen);
    // A stored size is used only when both sides are positive.
    if (spec.geometry.width > 0 && spec.geometry.height > 0) {
        window->resize(spec.geometry.width, spec.geometry.height);
    } else {
        window->adjustSize();
        // adjustSize stops at two thirds of the screen; a window that asks
        // for more (the main window's file list) may take the whole of it.
        const QSize room = screen ? screen->availableGeometry().size() : window->size();
        // Example: on a 1920x1080 area, adjustSize may give 1280x720 while sizeHint asks for
        // 1600x1200; expandedTo gives 1600x1200, and boundedTo trims it to 1600x1080.
        window->resize(window->sizeHint().expandedTo(window->size()).boundedTo(room));
    }
    if (const QtWindow* over = FindWindow(spec.centreOver)) {
        // A window centred over another and without a stored size goes back to adjustSize's size,
        // dropping the enlargement above, before it is centred on the other window's frame.
        if (spec.geometry.width <= 0 || spec.geometry.height <= 0) window->adjustSize();
        window->move(over->frameGeometry().center() - QPoint(window->width() / 2, window->height() / 2));
        // The window manager keeps it above the window it belongs to.
        window->winId();
        if (over->windowHandle() != nullptr) window->windowHandle()->setTransientParent(over->windowHandle());
    } else {
        window->move(Placement(spec.geometry, screen, window->size()));
    }
    if (spec.iconified) {
        window->Iconify();
    } else {
        window->show();
        window->FocusInitialField();
    }
    // An existing window under the same id is replaced and destroyed here.
    windows_.insert_or_assign(id, std::move(window));
}

void QtBackend::CloseWindow(WindowId window) {
    const auto it = windows_.find(window);
    if (it == windows_.end()) return;
    it->second->hide();
    it->second->hook = nullptr;
    // The program may free its rows and the shared state goes next; the
    // view must not read them again.
    it->second->DetachLists();
    // Qt may still hold events for its widgets; they go with the next pass.
    it->second.release()->deleteLater();
    windows_.erase(it);
}

void QtBackend::SetWindowTitle(WindowId window, std::string_view title) {
    if (QtWindow* w = FindWindow(window)) w->setWindowTitle(ToQt(title));
}

std::string QtBackend::WindowTitle(WindowId window) const {
    const QtWindow* w = FindWindow(window);
    return w ? FromQt(w->windowTitle()) : std::string();
}

bool QtBackend::WindowGeometry(WindowId window, Geometry& out) const {
    const QtWindow* w = FindWindow(window);
    // Unknown, hidden and iconified windows give false and leave out untouched.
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

bool QtBackend::HideWindow(WindowId window) {
    QtWindow* w = FindWindow(window);
    return w && w->HideAway();
}

bool QtBackend::OpenAppPort(const std::string& appId) {
    // The port is opened only once. After a success, later calls return true without touching the
    // bus; after a failure, the next call tries again.
    if (!appPort_) appPort_.reset(QtAppPort::Open(ToQt(appId)));
    return appPort_ != nullptr;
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

void QtBackend::DrawGadget(WindowId window, GadgetId gadget, GadgetPart part) {
    if (QtWindow* w = FindWindow(window)) w->Draw(gadget, part);
}

void QtBackend::ScrollList(WindowId window, GadgetId list, ScrollStep step, int count) {
    ListTable* table = FindList(window, list);
    if (!table) return;
    if (step == ScrollStep::Bottom) {
        // Bottom ignores count; every other step moves count steps.
        table->ScrollToEndNow();
    } else {
        table->ScrollSteps(step, count);
    }
}

void QtBackend::ShowListRow(WindowId window, GadgetId list, size_t index) {
    if (ListTable* table = FindList(window, list)) table->ShowRow(index);
}

std::vector<int> QtBackend::SplitSizes(WindowId window, GadgetId split) const {
    const QtWindow* w = FindWindow(window);
    return w ? w->SplitSizes(split) : std::vector<int>{};
}

void QtBackend::SetSplitSizes(WindowId window, GadgetId split, const std::vector<int>& sizes) {
    if (QtWindow* w = FindWindow(window)) w->SetSplitSizes(split, sizes);
}

int QtBackend::ListPageRows(WindowId window, GadgetId list) const {
    const ListTable* table = FindList(window, list);
    // A missing list reports one row per page, so paging by it still moves.
    return table ? table->PageRows() : 1;
}

QWidget* QtBackend::ParentWidget(WindowId parent) const {
    // An iconified or unknown parent is not used; the active window, which may be null, parents
    // the requester instead.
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

void QtBackend::SetMenuDisabled(WindowId window, MenuNumber number, bool disabled) {
    if (QtWindow* w = FindWindow(window)) w->SetMenuDisabled(number, disabled);
}

bool QtBackend::MenuChecked(WindowId window, MenuNumber number) const {
    const QtWindow* w = FindWindow(window);
    return w && w->MenuChecked(number);
}

uint64_t QtBackend::MenuUserData(WindowId window, MenuNumber number) const {
    const QtWindow* w = FindWindow(window);
    return w ? w->MenuUserData(number) : 0;
}

ImageId QtBackend::LoadImage(const std::string& path) {
    QPixmap pixmap;
    // A failed load returns kNoImage and uses no id.
    if (!pixmap.load(ToQt(path))) return kNoImage;
    // Ids come from a counter that starts at 1 and are never reused, even after FreeImage.
    const ImageId id = nextImage_++;
    images_.emplace(id, std::move(pixmap));
    return id;
}

ImageId QtBackend::LoadThemeImage(const std::string& name, bool selected) {
    const QString themeName = ToQt(name);
    // Names the icon theme does not know return kNoImage rather than an empty pixmap.
    if (!QIcon::hasThemeIcon(themeName)) return kNoImage;
    const int side = QApplication::style()->pixelMetric(QStyle::PM_ToolBarIconSize);
    // Drawn for the sharpest screen; the pixmap keeps its ratio, so the
    // button shows it at `side` logical pixels on every screen.
    const QPixmap pixmap = QIcon::fromTheme(themeName).pixmap(QSize(side, side), qApp->devicePixelRatio(),
                                                              selected ? QIcon::Selected : QIcon::Normal);
    if (pixmap.isNull()) return kNoImage;
    const ImageId id = nextImage_++;
    images_.emplace(id, pixmap);
    return id;
}

// Freeing an unknown or already freed id does nothing.
void QtBackend::FreeImage(ImageId image) { images_.erase(image); }

QtWindow* QtBackend::FindWindow(WindowId window) const {
    const auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : it->second.get();
}

ListTable* QtBackend::FindList(WindowId window, GadgetId list) const {
    QtWindow* w = FindWindow(window);
    QtGadget* g = w ? w->FindGadget(list) : nullptr;
    // Null when the window or gadget is unknown, or when the gadget has no list.
    return g ? g->list : nullptr;
}

}  // namespace vorlix::toolkit::qt
