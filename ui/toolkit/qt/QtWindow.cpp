#include "ui/toolkit/qt/QtWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <limits>

#include "ui/toolkit/qt/QtText.h"

namespace vorlix::toolkit::qt {

namespace {

int ClampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::vector<std::string> LocalFiles(const QMimeData* mime) {
    std::vector<std::string> files;
    if (!mime || !mime->hasUrls()) return files;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile()) files.push_back(FromQt(url.toLocalFile()));
    return files;
}

}  // namespace

QString FontLabel(const FontSpec& font) {
    return font.family.empty() ? QString() : ToQt(font.family) + u' ' + QString::number(font.pointSize);
}

QFont ToQFont(const FontSpec& font, const QFont& fallback) {
    QFont f = fallback;
    if (!font.family.empty()) f.setFamily(ToQt(font.family));
    if (font.pointSize > 0) f.setPointSize(font.pointSize);
    return f;
}

QtWindow::QtWindow(WindowId id, const WindowSpec& spec, const ImageTable& images) : id_(id), images_(images) {
    setWindowTitle(ToQt(spec.title));
    acceptDrops_ = spec.acceptDrops;
    setAcceptDrops(spec.acceptDrops);
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowMaximizeButtonHint;
    if (spec.closeGadget) flags |= Qt::WindowCloseButtonHint;
    if (spec.iconifyGadget) flags |= Qt::WindowMinimizeButtonHint;
    setWindowFlags(flags);
    if (spec.modal) setWindowModality(Qt::ApplicationModal);

    auto* central = new QWidget(this);
    if (spec.layout.font) central->setFont(ToQFont(*spec.layout.font, central->font()));
    central->setLayout(BuildGroup(spec.layout, spec.layout.font));
    setCentralWidget(central);
}

QLayout* QtWindow::BuildGroup(const Layout& layout, const std::optional<FontSpec>& inherited) {
    const std::optional<FontSpec> font = layout.font ? layout.font : inherited;
    if (layout.orientation == Orientation::Horizontal) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        for (const LayoutChild& child : layout.children) {
            auto* grid = new QGridLayout;
            grid->setContentsMargins(0, 0, 0, 0);
            grid->setColumnStretch(1, 1);
            AddChild(grid, 0, child, font);
            row->addLayout(grid, child.weight);
        }
        return row;
    }
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    int row = 0;
    for (const LayoutChild& child : layout.children) AddChild(grid, row++, child, font);
    return grid;
}

void QtWindow::AddChild(QGridLayout* grid, int row, const LayoutChild& child, const std::optional<FontSpec>& font) {
    QWidget* widget = nullptr;
    if (const auto* group = std::get_if<Layout>(&child.content)) {
        QWidget* box = group->frameLabel.empty() ? new QWidget : new QGroupBox(PlainLabel(group->frameLabel));
        QLayout* inner = BuildGroup(*group, font);
        if (group->frameLabel.empty()) inner->setContentsMargins(0, 0, 0, 0);
        box->setLayout(inner);
        widget = box;
    } else {
        const GadgetSpec& spec = std::get<GadgetSpec>(child.content);
        widget = BuildGadget(spec, spec.font ? spec.font : font, child.minLines, child.weight);
    }
    grid->setRowStretch(row, child.weight);
    if (child.label.empty()) {
        grid->addWidget(widget, row, 0, 1, 2);
        return;
    }
    auto* label = new QLabel(MnemonicLabel(child.label));
    label->setBuddy(widget);
    grid->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(widget, row, 1);
}

QWidget* QtWindow::BuildGadget(const GadgetSpec& spec, const std::optional<FontSpec>& font, int minLines,
                               int weight) {
    QtGadget g;
    g.spec = spec;
    const GadgetId id = spec.id;
    switch (spec.kind) {
        case GadgetKind::Button: {
            auto* b = new QPushButton(MnemonicLabel(spec.text));
            connect(b, &QPushButton::clicked, this, [this, id] { GadgetReleased(id, 0); });
            g.widget = g.button = b;
            break;
        }
        case GadgetKind::TextField:
        case GadgetKind::IntegerField: {
            auto* line = new QLineEdit;
            if (spec.kind == GadgetKind::IntegerField) {
                line->setValidator(new QIntValidator(ClampToInt(spec.minimum), ClampToInt(spec.maximum), line));
                line->setText(QString::number(spec.value));
            } else {
                if (spec.maxChars >= 0) line->setMaxLength(spec.maxChars);
                line->setEchoMode(spec.hiddenTyping ? QLineEdit::Password : QLineEdit::Normal);
                line->setText(ToQt(spec.text));
            }
            connect(line, &QLineEdit::returnPressed, this, [this, id] { GadgetReleased(id, 0); });
            g.widget = g.line = line;
            break;
        }
        case GadgetKind::Checkbox: {
            auto* box = new QCheckBox(MnemonicLabel(spec.text));
            box->setChecked(spec.value != 0);
            connect(box, &QCheckBox::clicked, this, [this, id](bool on) { GadgetReleased(id, on ? 1 : 0); });
            g.widget = g.button = box;
            break;
        }
        case GadgetKind::Chooser: {
            auto* combo = new QComboBox;
            for (const std::string& choice : spec.choices) combo->addItem(ToQt(choice));
            combo->setCurrentIndex(ClampToInt(spec.value));
            combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            combo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            connect(combo, &QComboBox::activated, this, [this, id](int index) { GadgetReleased(id, index); });
            g.widget = g.combo = combo;
            break;
        }
        case GadgetKind::TabBar: {
            auto* tabs = new QTabBar;
            for (const std::string& tab : spec.choices) tabs->addTab(MnemonicLabel(tab));
            tabs->setCurrentIndex(ClampToInt(spec.value));
            connect(tabs, &QTabBar::currentChanged, this, [this, id](int index) { GadgetReleased(id, index); });
            g.widget = g.tabs = tabs;
            break;
        }
        case GadgetKind::DrawerChooser:
        case GadgetKind::FontChooser: {
            auto* box = new QWidget;
            auto* row = new QHBoxLayout(box);
            row->setContentsMargins(0, 0, 0, 0);
            auto* shown = new QLineEdit(spec.kind == GadgetKind::DrawerChooser ? ToQt(spec.text) : FontLabel(spec.fontValue));
            shown->setReadOnly(true);
            auto* pick = new QToolButton;
            pick->setIcon(style()->standardIcon(spec.kind == GadgetKind::DrawerChooser ? QStyle::SP_DirOpenIcon
                                                                                      : QStyle::SP_FileDialogDetailedView));
            pick->setText(QStringLiteral("..."));
            row->addWidget(shown, 1);
            row->addWidget(pick);
            box->setFocusProxy(pick);
            connect(pick, &QToolButton::clicked, this, [this, id] { GadgetReleased(id, 0); });
            g.widget = box;
            g.line = shown;
            g.button = pick;
            break;
        }
        case GadgetKind::Gauge: {
            auto* bar = new QProgressBar;
            bar->setRange(0, kGaugeSteps);
            bar->setValue(0);
            bar->setTextVisible(true);
            if (!spec.text.empty()) bar->setFormat(ToQt(spec.text));
            g.widget = g.gauge = bar;
            break;
        }
        case GadgetKind::Toolbar: {
            auto* box = new QWidget;
            auto* row = new QHBoxLayout(box);
            row->setContentsMargins(0, 0, 0, 0);
            for (size_t i = 0; i < spec.buttons.size(); ++i) {
                const ToolbarButton& tb = spec.buttons[i];
                row->addSpacing(tb.spacing);
                auto* b = new QToolButton;
                b->setText(PlainLabel(tb.label));
                const auto image = images_.find(tb.image);
                if (image != images_.end()) {
                    QIcon icon(image->second);
                    if (const auto selected = images_.find(tb.selectedImage); selected != images_.end())
                        icon.addPixmap(selected->second, QIcon::Active);
                    b->setIcon(icon);
                    b->setIconSize(image->second.size());
                }
                b->setToolButtonStyle(image == images_.end() ? Qt::ToolButtonTextOnly
                                      : tb.label.empty()     ? Qt::ToolButtonIconOnly
                                                             : Qt::ToolButtonTextUnderIcon);
                b->setAutoRaise(true);
                b->setEnabled(!tb.disabled);
                const int code = static_cast<int>(i);
                connect(b, &QToolButton::clicked, this, [this, id, code] { GadgetReleased(id, code); });
                row->addWidget(b);
                g.toolButtons.push_back(b);
            }
            row->addStretch(1);
            g.widget = box;
            break;
        }
        case GadgetKind::ListView: {
            auto* list = new ListTable(images_, spec.readOnly, spec.multiSelect, nullptr);
            if (font) list->ApplyFont(ToQFont(*font, list->font()));
            const int minHeight = list->HeightForLines(std::max(minLines, 1));
            if (weight == 0) {
                list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
                list->setFixedHeight(minHeight);
            } else {
                list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
                list->setMinimumHeight(minHeight);
            }
            list->onRelease = [this, id](int row, bool doubleClick) {
                InputEvent e;
                e.cls = EventClass::GadgetUp;
                e.gadget = id;
                e.code = row;
                e.row = row;
                e.doubleClick = doubleClick;
                Queue(std::move(e));
            };
            list->Attach(nullptr, spec.columns);
            g.widget = g.list = list;
            break;
        }
        case GadgetKind::Label: {
            auto* label = new QLabel(ToQt(spec.text));
            label->setTextFormat(Qt::PlainText);
            g.widget = g.label = label;
            break;
        }
        case GadgetKind::Image: {
            auto* label = new QLabel;
            if (const auto it = images_.find(spec.image); it != images_.end()) label->setPixmap(it->second);
            g.widget = g.label = label;
            break;
        }
    }
    if (font && spec.kind != GadgetKind::ListView) g.widget->setFont(ToQFont(*font, g.widget->font()));
    g.widget->setEnabled(!spec.disabled);
    QWidget* widget = g.widget;
    if (id >= 0) gadgets_.insert_or_assign(id, std::move(g));
    return widget;
}

QtGadget* QtWindow::FindGadget(GadgetId gadget) {
    const auto it = gadgets_.find(gadget);
    return it == gadgets_.end() ? nullptr : &it->second;
}

const QtGadget* QtWindow::FindGadget(GadgetId gadget) const {
    const auto it = gadgets_.find(gadget);
    return it == gadgets_.end() ? nullptr : &it->second;
}

GadgetId QtWindow::GadgetAt(const QWidget* widget) const {
    for (const auto& [id, g] : gadgets_)
        if (g.widget == widget || g.widget->isAncestorOf(widget)) return id;
    return -1;
}

void QtWindow::DetachLists() {
    for (auto& [id, g] : gadgets_)
        if (g.list) g.list->Detach();
}

void QtWindow::Queue(InputEvent event) { queue_.push_back(std::move(event)); }

bool QtWindow::TakeEvent(InputEvent& out) {
    if (queue_.empty()) return false;
    out = std::move(queue_.front());
    queue_.pop_front();
    return true;
}

void QtWindow::GadgetReleased(GadgetId gadget, int code) {
    InputEvent e;
    e.cls = EventClass::GadgetUp;
    e.gadget = gadget;
    e.code = code;
    Queue(std::move(e));
}

bool QtWindow::Iconify() {
    if (iconified_) return false;
    iconified_ = true;  // first, so the state change is not reported as the user's
    showMinimized();
    return true;
}

bool QtWindow::Uniconify() {
    if (!iconified_) return false;
    iconified_ = false;
    showNormal();
    raise();
    activateWindow();
    return true;
}

void QtWindow::closeEvent(QCloseEvent* event) {
    // The program decides; the window stays until it is closed from there.
    event->ignore();
    InputEvent e;
    e.cls = EventClass::Close;
    Queue(std::move(e));
}

void QtWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    const bool minimised = (windowState() & Qt::WindowMinimized) != 0;
    InputEvent e;
    if (minimised && !iconified_) {
        e.cls = EventClass::Iconify;
    } else if (!minimised && iconified_) {
        e.cls = EventClass::Uniconify;
    } else {
        return;
    }
    Queue(std::move(e));
}

void QtWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (acceptDrops_ && !LocalFiles(event->mimeData()).empty()) event->acceptProposedAction();
}

void QtWindow::dropEvent(QDropEvent* event) {
    std::vector<std::string> files = LocalFiles(event->mimeData());
    if (files.empty()) return;
    event->acceptProposedAction();
    InputEvent e;
    e.cls = EventClass::DroppedFiles;
    e.files = std::move(files);
    Queue(std::move(e));
}

}  // namespace vorlix::toolkit::qt
