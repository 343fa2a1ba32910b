#include "shell/frmHelp.h"

#include "foundation/clsINIFile.h"
#include "foundation/modHelp.h"
#include "grid/modUtilityForm.h"
#include "platform/ui/Application.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

QPointer<frmHelp> s_instance;

constexpr int kPageRole = Qt::UserRole;

// The window nearest above w (itself included) that is still shown.
QWidget *shownWindowFrom(QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        QWidget *window = w->window();
        if (window->isVisible())
            return window;
        w = window;
    }
    return nullptr;
}

} // namespace

frmHelp *frmHelp::instance(const QString &contentsFile)
{
    const QString folder = QFileInfo(contentsFile).absolutePath() + QLatin1Char('/');
    if (!s_instance)
        s_instance = new frmHelp;
    if (!s_instance->m_loaded || s_instance->m_contents.folder() != folder)
        s_instance->loadContents(folder);
    return s_instance;
}

frmHelp *frmHelp::existing()
{
    return s_instance;
}

void frmHelp::unload()
{
    delete s_instance.data();
}

frmHelp::frmHelp(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmHelp"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    // An open help window does not keep the program running once the main
    // window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    // F1 in the help window itself leads to the contents.
    modHelp::SetHelpContextID(this, 3);

    auto *buttons = new QHBoxLayout;
    const auto makeButton = [this, buttons](QToolButton *&button, const QString &text) {
        button = new QToolButton(this);
        button->setText(text);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        buttons->addWidget(button);
    };
    makeButton(cmdBack, QStringLiteral("戻る(&B)"));
    makeButton(cmdForward, QStringLiteral("進む(&F)"));
    makeButton(cmdHome, QStringLiteral("目次(&H)"));
    buttons->addStretch();

    tabNavigation = new QTabWidget(this);
    tvwContents = new QTreeWidget(tabNavigation);
    tvwContents->setObjectName(QStringLiteral("tvwContents"));
    tvwContents->setHeaderHidden(true);
    tabNavigation->addTab(tvwContents, QStringLiteral("目次(&C)"));

    auto *keywordPage = new QWidget(tabNavigation);
    auto *keywordLayout = new QVBoxLayout(keywordPage);
    auto *keywordLabel = new QLabel(QStringLiteral("キーワードを入力してください(&W):"), keywordPage);
    txtKeyword = new QLineEdit(keywordPage);
    txtKeyword->setObjectName(QStringLiteral("txtKeyword"));
    keywordLabel->setBuddy(txtKeyword);
    tvwKeyword = new QTreeWidget(keywordPage);
    tvwKeyword->setObjectName(QStringLiteral("tvwKeyword"));
    tvwKeyword->setHeaderHidden(true);
    tvwKeyword->setRootIsDecorated(false);
    cmdKeywordShow = new QPushButton(QStringLiteral("表示(&D)"), keywordPage);
    keywordLayout->addWidget(keywordLabel);
    keywordLayout->addWidget(txtKeyword);
    keywordLayout->addWidget(tvwKeyword, 1);
    keywordLayout->addWidget(cmdKeywordShow, 0, Qt::AlignRight);
    tabNavigation->addTab(keywordPage, QStringLiteral("キーワード(&K)"));

    txtTopic = new QTextBrowser(this);
    txtTopic->setObjectName(QStringLiteral("txtTopic"));
    // Links between pages stay in the window; the help has no outside links.
    txtTopic->setOpenLinks(true);
    txtTopic->setOpenExternalLinks(false);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(tabNavigation);
    splitter->addWidget(txtTopic);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 640});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);

    cmdBack->setEnabled(false);
    cmdForward->setEnabled(false);
    connect(cmdBack, &QToolButton::clicked, txtTopic, &QTextBrowser::backward);
    connect(cmdForward, &QToolButton::clicked, txtTopic, &QTextBrowser::forward);
    connect(cmdHome, &QToolButton::clicked, this, [this] {
        tabNavigation->setCurrentIndex(0);
        showPage(0);
    });
    connect(txtTopic, &QTextBrowser::backwardAvailable, cmdBack, &QToolButton::setEnabled);
    connect(txtTopic, &QTextBrowser::forwardAvailable, cmdForward, &QToolButton::setEnabled);
    connect(txtTopic, &QTextBrowser::sourceChanged, this, &frmHelp::onSourceChanged);
    connect(tvwContents, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        const int page = item->data(0, kPageRole).toInt();
        if (page >= 0)
            showPage(page);
        else
            item->setExpanded(!item->isExpanded());
    });
    connect(tvwContents, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        const int page = item->data(0, kPageRole).toInt();
        if (page >= 0)
            showPage(page);
    });
    connect(txtKeyword, &QLineEdit::textEdited, this, &frmHelp::selectKeyword);
    connect(txtKeyword, &QLineEdit::returnPressed, this, [this] { showKeyword(tvwKeyword->currentItem()); });
    connect(tvwKeyword, &QTreeWidget::itemActivated, this, &frmHelp::showKeyword);
    connect(cmdKeywordShow, &QPushButton::clicked, this, [this] { showKeyword(tvwKeyword->currentItem()); });
    auto *close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
}

bool frmHelp::loadContents(const QString &folder)
{
    m_loaded = m_contents.load(folder);
    m_current = -1;
    tvwContents->clear();
    tvwKeyword->clear();
    if (!m_loaded)
        return false;
    setWindowTitle(m_contents.title());
    fillContents(m_contents.tree());
    fillKeywords();
    txtTopic->setSearchPaths({folder});
    return true;
}

void frmHelp::fillContents(const QList<HelpTopic> &topics)
{
    // The pages are numbered in the order the tree lists them.
    int page = 0;
    std::function<void(QTreeWidgetItem *, const QList<HelpTopic> &)> add =
        [this, &page, &add](QTreeWidgetItem *into, const QList<HelpTopic> &list) {
            for (const HelpTopic &topic : list) {
                auto *item = into ? new QTreeWidgetItem(into) : new QTreeWidgetItem(tvwContents);
                item->setText(0, topic.title);
                item->setData(0, kPageRole, topic.isBook() ? -1 : page++);
                add(item, topic.children);
            }
        };
    add(nullptr, topics);
    tvwContents->expandAll();
}

void frmHelp::fillKeywords()
{
    const QList<HelpTopic> &pages = m_contents.pages();
    for (const HelpKeyword &keyword : m_contents.keywords()) {
        auto *item = new QTreeWidgetItem(tvwKeyword);
        item->setText(0, keyword.text);
        if (keyword.topics.size() == 1) {
            item->setData(0, kPageRole, keyword.topics.first());
            continue;
        }
        // A keyword of several pages lists them under it.
        item->setData(0, kPageRole, -1);
        for (const int page : keyword.topics) {
            auto *child = new QTreeWidgetItem(item);
            child->setText(0, pages[page].title);
            child->setData(0, kPageRole, page);
        }
    }
    tvwKeyword->setRootIsDecorated(true);
}

bool frmHelp::ShowTopic(int32_t HelpContextID, const QString &windowClass)
{
    if (!m_loaded || m_contents.pages().isEmpty())
        return false;
    int topic = m_contents.topicFor(HelpContextID, windowClass);
    if (topic < 0)
        topic = 0;
    if (HelpContextID == 3)
        tabNavigation->setCurrentIndex(0);
    followCaller();
    showPage(topic);
    if (!m_placed) {
        m_placed = true;
        // Placed as the main window places itself: centred on the screen,
        // given its stored placement, pulled into the work area.
        const QRect screen = QApplication::primaryScreen()->availableGeometry();
        resize(qMin(960, screen.width() * 9 / 10), qMin(680, screen.height() * 9 / 10));
        modUtilityForm::CenterForm(this, nullptr, false);
        clsINIFile().LoadWindowPosition(this, true);
        modUtilityForm::FitFormToScreen(this);
    }
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
    return true;
}

void frmHelp::showPage(int topic)
{
    const QList<HelpTopic> &pages = m_contents.pages();
    if (topic < 0 || topic >= pages.size())
        return;
    const HelpFileRef ref = splitHelpFile(pages[topic].file);
    QUrl url = QUrl::fromLocalFile(m_contents.folder() + ref.page);
    const QString &anchor = ref.anchor;
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    m_current = topic;
    if (txtTopic->source() == url)
        txtTopic->reload();
    else
        txtTopic->setSource(url);
    // A page that opens at an anchor of the one shown only scrolls there.
    if (!anchor.isEmpty())
        txtTopic->scrollToAnchor(anchor);
    onSourceChanged();
}

void frmHelp::onSourceChanged()
{
    const QUrl url = txtTopic->source();
    const QString file = QDir(m_contents.folder()).relativeFilePath(url.toLocalFile());
    const QString withAnchor = url.hasFragment() ? file + QLatin1Char('#') + url.fragment() : file;
    const QList<HelpTopic> &pages = m_contents.pages();
    int topic = -1;
    if (m_current >= 0 && m_current < pages.size() && pages[m_current].file == withAnchor)
        topic = m_current;
    for (int i = 0; topic < 0 && i < pages.size(); ++i)
        if (pages[i].file == withAnchor)
            topic = i;
    if (topic < 0)
        topic = m_contents.topicOfFile(file);
    m_current = topic;
    QTreeWidgetItemIterator it(tvwContents);
    for (; *it; ++it) {
        if ((*it)->data(0, kPageRole).toInt() == topic && topic >= 0) {
            const QSignalBlocker block(tvwContents);
            tvwContents->setCurrentItem(*it);
            tvwContents->scrollToItem(*it);
            break;
        }
    }
}

void frmHelp::selectKeyword(const QString &text)
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return;
    for (int i = 0; i < tvwKeyword->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = tvwKeyword->topLevelItem(i);
        if (item->text(0).startsWith(wanted, Qt::CaseInsensitive)) {
            tvwKeyword->setCurrentItem(item);
            tvwKeyword->scrollToItem(item, QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

void frmHelp::showKeyword(QTreeWidgetItem *item)
{
    if (!item)
        return;
    int page = item->data(0, kPageRole).toInt();
    if (page < 0 && item->childCount() > 0) {
        item->setExpanded(true);
        page = item->child(0)->data(0, kPageRole).toInt();
    }
    if (page >= 0)
        showPage(page);
}

void frmHelp::followCaller()
{
    // A window of its own would go behind the window that asked for it at
    // that window's next click; a modal dialog would block it.
    QWidget *caller = QApplication::activeModalWidget();
    if (!caller)
        caller = QApplication::activeWindow();
    // Asked from the help window itself, it stays where it belongs.
    if (caller == this)
        return;
    setOwner(caller);
}

void frmHelp::setOwner(QWidget *owner)
{
    if (owner == parentWidget())
        return;
    // The window is made anew for its new owner: it keeps its normal
    // rectangle and its state (maximised stays maximised). Its present
    // rectangle, given to the new window, would be taken for a normal one.
    const QRect placed = normalGeometry();
    const Qt::WindowStates state = windowState();
    const bool shown = isVisible();
    if (m_owner)
        m_owner->removeEventFilter(this);
    // Window managers keep a window above its owner only when it is a dialog
    // (or tool) window; it keeps the sizing and the buttons of a window.
    const Qt::WindowFlags buttons = Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                                    Qt::WindowCloseButtonHint;
    setParent(owner, (owner ? Qt::Dialog : Qt::Window) | buttons);
    m_owner = owner;
    if (owner)
        owner->installEventFilter(this);
    if (m_placed) {
        setGeometry(placed);
        setWindowState(state);
    }
    if (shown)
        show();
}

bool frmHelp::eventFilter(QObject *watched, QEvent *event)
{
    // The window it belongs to closes: the help stays open, as a window of
    // the next one still shown under it, or of nothing.
    if (watched == m_owner && event->type() == QEvent::Hide)
        setOwner(shownWindowFrom(m_owner->parentWidget()));
    return QWidget::eventFilter(watched, event);
}

void frmHelp::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A disabled window disables the windows it owns, and one so disabled
    // stays disabled when it is given to another owner: the main window,
    // disabled while the drawing editor is open, would leave the help grey
    // and dead, open beside the editor or asked for there later. The help
    // is never disabled on its own, so it takes its owner's state back.
    if (event->type() == QEvent::EnabledChange && !isEnabled() && !testAttribute(Qt::WA_ForceDisabled))
        setEnabled(true);
}

void frmHelp::closeEvent(QCloseEvent *event)
{
    // The help closes even when its place cannot be kept: nothing else is
    // lost with it.
    ui::guarded([this] { clsINIFile().SaveWindowPosition(this); })();
    QWidget::closeEvent(event);
}
