#include "ui/toolkit/qt/QtWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <limits>

#include "ui/toolkit/qt/QtBackend.h"
#include "ui/toolkit/qt/QtFlowLayout.h"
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

// Where the shortcut key of a label beside a group of controls goes: the
// group's own widget takes no focus, its first control that does.
QWidget* FirstInput(QWidget* group) {
    for (QWidget* inner : group->findChildren<QWidget*>())
        if (inner->focusPolicy() != Qt::NoFocus) return inner;
    return group;
}

}  // namespace

QFont ToQFont(const FontSpec& font, const QFont& fallback) {
    QFont f = fallback;
    if (!font.family.empty()) f.setFamily(ToQt(font.family));
    if (font.pointSize > 0) f.setPointSize(font.pointSize);
    return f;
}

FontSpec QtBackend::DefaultFont() const {
    const QFont font = QApplication::font();
    // A font set in pixels has no point size of its own.
    const int points = font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize();
    return FontSpec{FromQt(font.family()), points};
}

QtWindow::QtWindow(WindowId id, const WindowSpec& spec, WindowState& state, const ImageTable& images)
    : id_(id), images_(images), state_(state) {
    setWindowTitle(ToQt(spec.title));
    acceptDrops_ = spec.acceptDrops;
    setAcceptDrops(spec.acceptDrops);
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowMaximizeButtonHint;
    if (spec.closeGadget) flags |= Qt::WindowCloseButtonHint;
    if (spec.iconifyGadget) flags |= Qt::WindowMinimizeButtonHint;
    canIconifyToTray_ = spec.iconifyGadget;
    setWindowFlags(flags);
    if (spec.modal) setWindowModality(Qt::ApplicationModal);

    auto* central = new QWidget(this);
    if (spec.layout.font) central->setFont(ToQFont(*spec.layout.font, central->font()));
    central->setLayout(BuildGroup(spec.layout, spec.layout.font));
    setCentralWidget(central);
}

QLayout* QtWindow::BuildGroup(const Layout& layout, const std::optional<FontSpec>& inherited) {
    const std::optional<FontSpec> font = layout.font ? layout.font : inherited;
    if (layout.pagedId >= 0) return BuildPages(layout, font);
    if (layout.splitId >= 0) return BuildSplit(layout, font);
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

// One page per child, stacked: the group is as large as its largest page,
// so switching pages does not resize the window.
QLayout* QtWindow::BuildPages(const Layout& layout, const std::optional<FontSpec>& font) {
    auto* stack = new QStackedWidget;
    for (const LayoutChild& child : layout.children) {
        auto* page = new QWidget;
        auto* grid = new QGridLayout(page);
        grid->setColumnStretch(1, 1);
        AddChild(grid, 0, child, font);
        grid->setRowStretch(1, 1);  // a short page keeps its gadgets at the top
        stack->addWidget(page);
    }
    QtGadget g;
    g.widget = g.pages = stack;
    if (const GadgetState* state = state_.Find(layout.pagedId)) {
        ShowValue(g, *state);
        stack->setEnabled(!state->Disabled());
    }
    gadgets_.try_emplace(layout.pagedId, g);
    auto* box = new QVBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(stack);
    return box;
}

// Each child in a pane of its own, the panes parted by handles the user
// drags; the panes with a weight take what the window gains or loses.
QLayout* QtWindow::BuildSplit(const Layout& layout, const std::optional<FontSpec>& font) {
    auto* split = new QSplitter(Qt::Vertical);
    split->setChildrenCollapsible(false);
    for (const LayoutChild& child : layout.children) {
        auto* pane = new QWidget;
        auto* grid = new QGridLayout(pane);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setColumnStretch(1, 1);
        AddChild(grid, 0, child, font);
        split->addWidget(pane);
        split->setStretchFactor(split->count() - 1, child.weight);
    }
    splits_[layout.splitId] = split;
    auto* box = new QVBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(split);
    return box;
}

std::vector<int> QtWindow::SplitSizes(GadgetId split) const {
    const auto it = splits_.find(split);
    if (it == splits_.end()) return {};
    const QList<int> sizes = it->second->sizes();
    return {sizes.begin(), sizes.end()};
}

void QtWindow::SetSplitSizes(GadgetId split, const std::vector<int>& sizes) {
    const auto it = splits_.find(split);
    if (it == splits_.end() || sizes.empty() || static_cast<int>(sizes.size()) != it->second->count()) return;
    if (QLayout* outer = centralWidget() ? centralWidget()->layout() : nullptr) outer->activate();
    int total = 0;
    for (const int size : it->second->sizes()) total += size;
    QList<int> set(sizes.begin(), sizes.end());
    int rest = 0;
    for (qsizetype i = 1; i < set.size(); ++i) rest += std::max(0, set[i]);
    set[0] = std::max(1, total - rest);
    it->second->setSizes(set);
}

void QtWindow::FocusInitialField() {
    if (!initialField_) return;
    initialField_->setFocus(Qt::OtherFocusReason);
    initialField_->selectAll();
}

void QtWindow::AddChild(QGridLayout* grid, int row, const LayoutChild& child, const std::optional<FontSpec>& font) {
    QWidget* widget = nullptr;
    QLineEdit* field = nullptr;  // a chooser's field, named with its gadget
    GadgetId chooserId = -1;     // a drawer or font chooser, whose button is named too
    if (const auto* group = std::get_if<Layout>(&child.content)) {
        QWidget* box = group->frameLabel.empty() ? new QWidget : new QGroupBox(PlainLabel(group->frameLabel));
        box->setAccessibleName(ToQt(group->frameLabel));
        QLayout* inner = BuildGroup(*group, font);
        if (group->frameLabel.empty()) inner->setContentsMargins(0, 0, 0, 0);
        box->setLayout(inner);
        widget = box;
    } else {
        const GadgetSpec& spec = std::get<GadgetSpec>(child.content);
        widget = BuildGadget(spec, spec.font ? spec.font : font, child.minLines, child.weight, child.preferredLines);
        if (const QtGadget* g = FindGadget(spec.id); g && g->line != widget) field = g->line;
        if (spec.kind == GadgetKind::DrawerChooser || spec.kind == GadgetKind::FontChooser) chooserId = spec.id;
    }
    grid->setRowStretch(row, child.weight);
    if (child.label.empty()) {
        grid->addWidget(widget, row, 0, 1, 2);
        return;
    }
    auto* label = new QLabel(MnemonicLabel(child.label));
    label->setBuddy(std::holds_alternative<Layout>(child.content) ? FirstInput(widget) : widget);
    // The control is named by the label beside it, for screen readers too.
    widget->setAccessibleName(AccessibleText(child.label));
    if (field) field->setAccessibleName(AccessibleText(child.label));
    // A chooser's button opens its requester: it is named by the label
    // too, the requester's title describes it.
    if (const QtGadget* g = chooserId >= 0 ? FindGadget(chooserId) : nullptr; g && g->button) {
        g->button->setAccessibleDescription(g->button->accessibleName());
        g->button->setAccessibleName(AccessibleText(child.label));
    }
    // In a row of several controls under one label (a field with its
    // drop-down), the label names each control that has no text of its own.
    for (QWidget* inner : widget->findChildren<QWidget*>()) {
        const bool input = qobject_cast<QLineEdit*>(inner) || qobject_cast<QComboBox*>(inner);
        if (input && inner->accessibleName().isEmpty()) inner->setAccessibleName(AccessibleText(child.label));
    }
    grid->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(widget, row, 1);
}

QWidget* QtWindow::BuildGadget(const GadgetSpec& spec, const std::optional<FontSpec>& font, int minLines,
                               int weight, int preferredLines) {
    QtGadget g;
    GadgetState* state = state_.Find(spec.id);
    if (!state) {
        // Labels and images take no id: they show their description.
        auto* label = new QLabel;
        if (spec.kind == GadgetKind::Image) {
            if (const auto it = images_.find(spec.image); it != images_.end()) label->setPixmap(it->second);
        } else {
            label->setTextFormat(Qt::PlainText);
            label->setText(ToQt(spec.text));
            label->setAccessibleName(ToQt(spec.text));
        }
        if (font) label->setFont(ToQFont(*font, label->font()));
        return label;
    }
    QWidget* widget = BuildWidgets(g, state->Spec());
    if (g.list) {
        // The text of a list view is its name (its state keeps no text).
        if (!spec.text.empty()) g.list->setAccessibleName(ToQt(spec.text));
        if (font) g.list->ApplyFont(ToQFont(*font, g.list->font()));
        const int minHeight = g.list->HeightForLines(std::max(minLines, 1));
        if (weight == 0) {
            g.list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            g.list->setFixedHeight(minHeight);
        } else {
            g.list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            g.list->setMinimumHeight(minHeight);
            g.list->SetPreferredLines(std::max(minLines, preferredLines));
        }
    } else if (font) {
        widget->setFont(ToQFont(*font, widget->font()));
    }
    if (spec.minWidthDigits > 0)
        widget->setMinimumWidth(widget->fontMetrics().horizontalAdvance(QLatin1Char('0')) * spec.minWidthDigits);
    ShowChoices(g, *state);
    ShowText(g, *state);
    ShowValue(g, *state);
    widget->setEnabled(!state->Disabled());
    if (spec.focusSelected && g.line && !initialField_) initialField_ = g.line;
    gadgets_.try_emplace(spec.id, std::move(g));
    return widget;
}

// The widgets of a gadget and the input they report; what they show comes
// from the state afterwards.
QWidget* QtWindow::BuildWidgets(QtGadget& g, const GadgetSpec& spec) {
    const GadgetId id = spec.id;
    auto release = [this, id](int code) { state_.Released(id, code); };
    switch (spec.kind) {
        case GadgetKind::Button: {
            auto* b = new QPushButton;
            connect(b, &QPushButton::clicked, this, [release] { release(0); });
            return g.widget = g.button = b;
        }
        case GadgetKind::TextField:
        case GadgetKind::IntegerField: {
            auto* line = new QLineEdit;
            if (spec.kind == GadgetKind::IntegerField) {
                line->setValidator(new QIntValidator(ClampToInt(spec.minimum), ClampToInt(spec.maximum), line));
            } else {
                // Typing stops at the limit; the state's own cut counts characters.
                if (spec.maxChars >= 0) line->setMaxLength(spec.maxChars);
                line->setEchoMode(spec.hiddenTyping ? QLineEdit::Password : QLineEdit::Normal);
            }
            // Any change but the program's own (drawn with signals blocked):
            // typing, and a screen reader or input method setting the text.
            connect(line, &QLineEdit::textChanged, this, [this, id](const QString& text) {
                if (state_.Typed(id, FromQt(text))) Draw(id, GadgetPart::Text);
            });
            connect(line, &QLineEdit::returnPressed, this, [release] { release(0); });
            return g.widget = g.line = line;
        }
        case GadgetKind::Checkbox: {
            auto* box = new QCheckBox;
            // Toggled rather than clicked: a screen reader's toggle action
            // changes the box without a click. The program's own changes
            // are drawn with signals blocked.
            connect(box, &QCheckBox::toggled, this, [release](bool on) { release(on ? 1 : 0); });
            return g.widget = g.button = box;
        }
        case GadgetKind::Chooser: {
            auto* combo = new QComboBox;
            combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            combo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            connect(combo, &QComboBox::activated, this, release);
            return g.widget = g.combo = combo;
        }
        case GadgetKind::TabBar: {
            auto* tabs = new QTabBar;
            connect(tabs, &QTabBar::currentChanged, this, release);
            return g.widget = g.tabs = tabs;
        }
        case GadgetKind::DrawerChooser:
        case GadgetKind::FontChooser: {
            auto* box = new QWidget;
            auto* row = new QHBoxLayout(box);
            row->setContentsMargins(0, 0, 0, 0);
            auto* shown = new QLineEdit;
            shown->setReadOnly(true);
            auto* pick = new QToolButton;
            pick->setIcon(style()->standardIcon(spec.kind == GadgetKind::DrawerChooser ? QStyle::SP_DirOpenIcon
                                                                                      : QStyle::SP_FileDialogDetailedView));
            pick->setText(QStringLiteral("..."));
            pick->setAccessibleName(ToQt(spec.requesterTitle));
            row->addWidget(shown, 1);
            row->addWidget(pick);
            // The label's mnemonic and Tab reach the field first, then the button.
            box->setFocusProxy(shown);
            connect(pick, &QToolButton::clicked, this, [release] { release(0); });
            g.line = shown;
            g.button = pick;
            return g.widget = box;
        }
        case GadgetKind::Gauge: {
            auto* bar = new QProgressBar;
            bar->setRange(0, kGaugeSteps);
            bar->setTextVisible(true);
            return g.widget = g.gauge = bar;
        }
        case GadgetKind::Toolbar: {
            // Buttons that do not fit the window's width go on to the next
            // row: none is hidden behind an overflow menu.
            auto* bar = new QWidget;
            auto* flow = new FlowLayout(bar);
            flow->setSpacing(0);
            for (size_t i = 0; i < spec.buttons.size(); ++i) {
                const ToolbarButton& tb = spec.buttons[i];
                if (tb.spacing > 0) {
                    auto* gap = new QWidget;
                    gap->setFixedSize(tb.spacing, 1);
                    flow->addWidget(gap);
                }
                auto* b = new QToolButton;
                b->setText(PlainLabel(tb.label));
                // A button that shows only its image is still named.
                const std::string& name = tb.label.empty() ? tb.name : tb.label;
                b->setAccessibleName(ToQt(name));
                if (tb.label.empty()) b->setToolTip(ToQt(name));
                const auto image = images_.find(tb.image);
                if (image != images_.end()) {
                    QIcon icon(image->second);
                    if (const auto selected = images_.find(tb.selectedImage); selected != images_.end())
                        icon.addPixmap(selected->second, QIcon::Active);
                    b->setIcon(icon);
                    b->setIconSize(image->second.deviceIndependentSize().toSize());
                }
                b->setToolButtonStyle(image == images_.end() ? Qt::ToolButtonTextOnly
                                      : tb.label.empty()     ? Qt::ToolButtonIconOnly
                                                             : Qt::ToolButtonTextUnderIcon);
                b->setAutoRaise(true);
                b->setEnabled(!tb.disabled);
                const int code = static_cast<int>(i);
                connect(b, &QToolButton::clicked, this, [release, code] { release(code); });
                flow->addWidget(b);
                g.toolButtons.push_back(b);
            }
            return g.widget = bar;
        }
        case GadgetKind::ListView: {
            auto* list = new ListTable(images_, state_.Find(id)->List(), nullptr);
            list->onRelease = [this, id](int row, bool doubleClick) { state_.RowReleased(id, row, doubleClick); };
            list->onColumnClick = [this, id](int column) { state_.ColumnClicked(id, column); };
            return g.widget = g.list = list;
        }
        case GadgetKind::Label: {
            g.label = new QLabel;
            const auto image = images_.find(spec.image);
            if (image == images_.end()) return g.widget = g.label;
            // The picture goes with the text: the outer widget holds both.
            auto* box = new QWidget;
            auto* row = new QHBoxLayout(box);
            row->setContentsMargins(0, 0, 0, 0);
            // As tall as a line of its text, so that showing it moves nothing.
            const QPixmap& source = image->second;
            const qreal ratio = source.devicePixelRatio();
            QPixmap pixmap = source.scaledToHeight(qRound(g.label->fontMetrics().height() * ratio),
                                                   Qt::SmoothTransformation);
            pixmap.setDevicePixelRatio(ratio);
            auto* picture = new QLabel;
            picture->setPixmap(pixmap);
            row->addWidget(picture);
            row->addWidget(g.label, 1);
            return g.widget = box;
        }
        case GadgetKind::Image: {
            auto* label = new QLabel;
            if (const auto it = images_.find(spec.image); it != images_.end()) label->setPixmap(it->second);
            return g.widget = g.label = label;
        }
        case GadgetKind::Pages:
            break;  // a group's, made by BuildPages
    }
    return g.widget = new QWidget;
}

void QtWindow::ShowText(QtGadget& g, const GadgetState& state) {
    const std::string text = state.Text();
    switch (state.Kind()) {
        case GadgetKind::TextField:
        case GadgetKind::IntegerField:
        case GadgetKind::DrawerChooser:
        case GadgetKind::FontChooser: {
            const QSignalBlocker quiet(g.line);
            g.line->setText(ToQt(text));
            break;
        }
        case GadgetKind::Button:
        case GadgetKind::Checkbox:
            g.button->setText(MnemonicLabel(text));
            g.button->setAccessibleName(AccessibleText(text));
            break;
        case GadgetKind::Label:
            g.label->setTextFormat(Qt::PlainText);
            g.label->setText(ToQt(text));
            g.label->setAccessibleName(ToQt(text));
            // A label with a picture hides while it says nothing. Not yet in
            // its window, it shows with the window: shown now, it would be a
            // window of its own.
            if (g.widget != g.label && (text.empty() || g.widget->parentWidget()))
                g.widget->setVisible(!text.empty());
            break;
        case GadgetKind::Gauge:
            g.gauge->setFormat(text.empty() ? QStringLiteral("%p%") : ToQt(text));
            break;
        default:
            break;
    }
}

void QtWindow::ShowValue(QtGadget& g, const GadgetState& state) {
    const int64_t value = state.Value();
    switch (state.Kind()) {
        case GadgetKind::IntegerField: {
            const QSignalBlocker quiet(g.line);
            g.line->setText(QString::number(value));
            break;
        }
        case GadgetKind::Checkbox: {
            const QSignalBlocker quiet(g.button);
            g.button->setChecked(value != 0);
            break;
        }
        case GadgetKind::Chooser:
            g.combo->setCurrentIndex(ClampToInt(value));
            break;
        case GadgetKind::TabBar: {
            const QSignalBlocker quiet(g.tabs);
            g.tabs->setCurrentIndex(ClampToInt(value));
            break;
        }
        case GadgetKind::Pages:
            g.pages->setCurrentIndex(ClampToInt(value));
            break;
        case GadgetKind::Gauge: {
            const int64_t maximum = state.Spec().maximum;
            // Scaled in floating point: a 64-bit level times the steps may overflow.
            const double share = maximum > 0 ? static_cast<double>(value) / static_cast<double>(maximum) : 0.0;
            g.gauge->setValue(static_cast<int>(share * kGaugeSteps));
            break;
        }
        default:
            break;
    }
}

void QtWindow::ShowChoices(QtGadget& g, const GadgetState& state) {
    const std::vector<std::string>& choices = state.Spec().choices;
    if (g.combo) {
        g.combo->clear();
        for (const std::string& c : choices) g.combo->addItem(ToQt(c));
    } else if (g.tabs) {
        const QSignalBlocker quiet(g.tabs);
        while (g.tabs->count() > 0) g.tabs->removeTab(0);
        for (const std::string& c : choices) g.tabs->addTab(MnemonicLabel(c));
    }
}

void QtWindow::Draw(GadgetId gadget, GadgetPart part) {
    QtGadget* g = FindGadget(gadget);
    const GadgetState* state = state_.Find(gadget);
    if (!g || !state) return;
    switch (part) {
        case GadgetPart::Enabled:
            g->widget->setEnabled(!state->Disabled());
            break;
        case GadgetPart::Text:
            ShowText(*g, *state);
            break;
        case GadgetPart::Choices:
            ShowChoices(*g, *state);
            ShowValue(*g, *state);
            break;
        case GadgetPart::Value:
            ShowValue(*g, *state);
            break;
        case GadgetPart::Toolbar:
            for (size_t i = 0; i < g->toolButtons.size(); ++i)
                g->toolButtons[i]->setEnabled(!state->ToolbarButtonDisabled(static_cast<int>(i)));
            break;
    }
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
        if (!g.pages && (g.widget == widget || g.widget->isAncestorOf(widget))) return id;
    return -1;
}

void QtWindow::DetachLists() {
    for (auto& [id, g] : gadgets_)
        if (g.list) g.list->Disconnect();
}

bool QtWindow::Iconify() {
    if (iconified_) return false;
    iconified_ = true;  // first, so the state change is not reported as the user's
    // A window with an iconify gadget goes into the system tray when the
    // desktop has one; otherwise (and for other windows) it is minimised.
    if (canIconifyToTray_ && QSystemTrayIcon::isSystemTrayAvailable()) {
        if (!tray_) tray_ = std::make_unique<QtTrayIcon>([this] { AskToUniconify(); });
        tray_->setToolTip(windowTitle());  // the title as it is now
        tray_->show();
        hide();
    } else {
        showMinimized();
    }
    return true;
}

void QtWindow::AskToUniconify() {
    // The program decides, as when the user restores a minimised window.
    InputEvent e;
    e.cls = EventClass::Uniconify;
    Queue(std::move(e));
}

bool QtWindow::HideAway() {
    if (!isVisible()) return false;
    iconified_ = true;  // the window counts as absent, as when iconified
    hide();
    return true;
}

bool QtWindow::Uniconify() {
    if (!iconified_) return false;
    iconified_ = false;
    if (tray_) tray_->hide();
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
