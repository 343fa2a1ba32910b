#include "output/PrintPreviewWindow.h"
#include "platform/ui/Application.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace {

// The ground around the paper, as far as the paper is from the window's edge.
constexpr int kGap = 12;

// While the pages are still counted a page not made yet may be asked for
// (次ページ on the last page made, 最終ページ) and is waited for, up to this
// one.
constexpr int kPagesWhileCounting = 9999;

} // namespace

// The paper of the page shown, on a grey ground. The page is painted into an
// image the first time it is shown at a size, and the image is kept until the
// page or the size changes, so a repaint of the window paints no cells. A
// page not made yet shows the ground with a word on it and the busy pointer.
class PrintPreviewWindow::PageView : public QWidget
{
public:
    explicit PageView(PrintPreviewWindow *window) : QWidget(nullptr), m_window(window)
    {
        setAutoFillBackground(false);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
    }

    // Shows the page with `scale` screen pixels to a point of paper; a page
    // not made yet is waited for on a ground the size of `room`.
    void setPage(int index, double scale, const QSize &room)
    {
        const bool made = index < m_window->pageCount();
        if (index == m_index && scale == m_scale && made == m_made && (made || room == size()))
            return;
        m_index = index;
        m_scale = scale;
        m_made = made;
        m_announced = false;
        if (made) {
            // Rounded down: a paper fitted to the room never grows past it by
            // a pixel, which would bring up the scroll bars and take room.
            const QSizeF paper = m_window->paperPoints(m_index) * m_scale;
            m_paper = QRect(QPoint(kGap, kGap), QSize(int(paper.width()), int(paper.height())));
            setFixedSize(m_paper.width() + 2 * kGap, m_paper.height() + 2 * kGap);
            unsetCursor();
        } else {
            m_paper = QRect();
            setFixedSize(room.expandedTo(QSize(1, 1)));
            setCursor(Qt::WaitCursor);
        }
        update();
    }

    QImage image() const { return m_made && m_imageIndex == m_index ? m_image : QImage(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark)); // the scroll area's ground
        if (!m_made) {
            if (m_index >= 0 && !m_window->isComplete()) {
                painter.setPen(Qt::white);
                painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("ページを作成しています。しばらくお待ちください。"));
            }
            return;
        }
        const qreal ratio = devicePixelRatioF();
        if (m_imageIndex != m_index || m_image.size() != m_paper.size() * ratio) {
            m_image = QImage(m_paper.size() * ratio, QImage::Format_RGB32);
            m_image.setDevicePixelRatio(ratio);
            m_image.fill(Qt::white);
            QPainter page(&m_image);
            page.scale(m_scale, m_scale);
            m_window->paintPage(page, m_index);
            m_imageIndex = m_index;
        }
        painter.fillRect(m_paper.translated(3, 3), QColor(0x40, 0x40, 0x40)); // shadow
        painter.drawImage(m_paper.topLeft(), m_image);
        painter.setPen(Qt::black);
        painter.drawRect(m_paper.adjusted(0, 0, -1, -1));
        if (!m_announced) {
            m_announced = true;
            Q_EMIT m_window->pageShown(m_index);
        }
    }

    void wheelEvent(QWheelEvent *event) override
    {
        // With the whole page in view the wheel turns the pages.
        if (m_window->cmdZoom->isChecked() || event->angleDelta().y() == 0) {
            event->ignore();
            return;
        }
        m_window->showPage(m_index + (event->angleDelta().y() < 0 ? 1 : -1));
        event->accept();
    }

private:
    PrintPreviewWindow *m_window;
    int m_index = -1;
    double m_scale = 1.0;
    bool m_made = false;
    QRect m_paper;
    QImage m_image;
    int m_imageIndex = -1;
    bool m_announced = false;
};

PrintPreviewWindow::PrintPreviewWindow(const xlsx::Workbook &book, QWidget *parent) : QDialog(parent)
{
    build();
    addPages(nullptr, book);
    m_complete = true;
    showPage(0);
}

PrintPreviewWindow::PrintPreviewWindow(QWidget *parent) : QDialog(parent)
{
    build();
    showPage(0);
}

void PrintPreviewWindow::build()
{
    setWindowTitle(QStringLiteral("印刷プレビュー"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    const auto button = [this, bar](const QString &text, const char *name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    cmdFirst = button(QStringLiteral("先頭ページ"), "cmdFirst");
    cmdPrevious = button(QStringLiteral("前ページ"), "cmdPrevious");
    spnPage = new QSpinBox(this);
    spnPage->setObjectName(QStringLiteral("spnPage"));
    spnPage->setAccessibleName(QStringLiteral("ページ番号"));
    // The page box and the count beside it are as wide as the widest
    // number and text they show, so that the buttons after them keep their
    // place as the pages are counted and when "(作成中...)" goes.
    spnPage->setRange(1, kPagesWhileCounting);
    spnPage->setMinimumWidth(spnPage->sizeHint().width());
    spnPage->setRange(1, 1);
    spnPage->setKeyboardTracking(false);
    bar->addWidget(spnPage);
    lblPageCount = new QLabel(this);
    lblPageCount->setMinimumWidth(
        lblPageCount->fontMetrics().horizontalAdvance(QStringLiteral("/ %1 (作成中...)").arg(kPagesWhileCounting)));
    bar->addWidget(lblPageCount);
    cmdNext = button(QStringLiteral("次ページ"), "cmdNext");
    cmdLast = button(QStringLiteral("最終ページ"), "cmdLast");
    lblSheet = new QLabel(this);
    bar->addSpacing(12);
    bar->addWidget(lblSheet, 1);
    cmdZoom = button(QStringLiteral("ズーム"), "cmdZoom");
    cmdZoom->setCheckable(true);
    cmdClose = button(QStringLiteral("閉じる"), "cmdClose");
    layout->addLayout(bar);

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new PageView(this);
    m_scroll->setWidget(m_view);
    m_scroll->viewport()->installEventFilter(this);
    layout->addWidget(m_scroll, 1);

    connect(cmdFirst, &QPushButton::clicked, this, ui::guarded([this] { showPage(0); }));
    connect(cmdPrevious, &QPushButton::clicked, this, ui::guarded([this] { showPage(m_current - 1); }));
    connect(cmdNext, &QPushButton::clicked, this, ui::guarded([this] { showPage(m_current + 1); }));
    connect(cmdLast, &QPushButton::clicked, this, ui::guarded([this] { showLastPage(); }));
    connect(spnPage, &QSpinBox::valueChanged, this, ui::guarded([this](int page) {
                if (page >= 1)
                    showPage(page - 1);
            }));
    connect(cmdZoom, &QPushButton::toggled, this, ui::guarded([this] { turnTo(m_current); }));
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    const std::pair<QKeySequence, int> keys[] = {{QKeySequence(Qt::Key_PageDown), 1}, {QKeySequence(Qt::Key_PageUp), -1}};
    for (const auto &[sequence, step] : keys)
        connect(new QShortcut(sequence, this), &QShortcut::activated, this,
                ui::guarded([this, step = step] { showPage(m_current + step); }));

    // Most of the screen, so that a page in view is large enough to read.
    if (const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        resize(available.width() * 4 / 5, available.height() * 9 / 10);
        move(available.center() - rect().center());
    }
    m_view->setFocus();
}

PrintPreviewWindow::~PrintPreviewWindow() = default;

void PrintPreviewWindow::ShowModal(const xlsx::Workbook &book, QWidget *parent)
{
    PrintPreviewWindow window(book, parent);
    window.exec();
}

void PrintPreviewWindow::addSheet(std::unique_ptr<xlsx::Workbook> sheet)
{
    const xlsx::Workbook &pagesOf = *sheet;
    addPages(std::move(sheet), pagesOf);
    turnTo(m_toLast ? m_pageCount : m_current);
}

void PrintPreviewWindow::addPages(std::unique_ptr<xlsx::Workbook> book, const xlsx::Workbook &pagesOf)
{
    Part part;
    part.first = m_pageCount;
    part.pages = std::make_unique<xlsx::WorkbookPages>(pagesOf);
    part.book = std::move(book);
    m_pageCount += part.pages->count();
    m_parts.push_back(std::move(part));
}

void PrintPreviewWindow::setComplete()
{
    m_complete = true;
    const bool toLast = std::exchange(m_toLast, false);
    turnTo(toLast ? m_pageCount - 1 : m_current);
}

std::pair<const PrintPreviewWindow::Part *, int> PrintPreviewWindow::partOf(int index) const
{
    const auto after = std::upper_bound(m_parts.begin(), m_parts.end(), index,
                                        [](int page, const Part &part) { return page < part.first; });
    if (index < 0 || index >= m_pageCount || after == m_parts.begin())
        return {nullptr, 0};
    const Part &part = *std::prev(after);
    return {&part, index - part.first};
}

QSizeF PrintPreviewWindow::paperPoints(int index) const
{
    const auto [part, page] = partOf(index);
    return part ? part->pages->paperPoints(page) : QSizeF();
}

QString PrintPreviewWindow::sheetName(int index) const
{
    const auto [part, page] = partOf(index);
    return part ? part->pages->sheetName(page) : QString();
}

void PrintPreviewWindow::paintPage(QPainter &painter, int index) const
{
    if (const auto [part, page] = partOf(index); part)
        part->pages->paint(painter, page);
}

void PrintPreviewWindow::showPage(int index)
{
    m_toLast = false;
    turnTo(index);
}

void PrintPreviewWindow::showLastPage()
{
    if (m_complete) {
        showPage(m_pageCount - 1);
        return;
    }
    // The first page not made yet, until the last one is known.
    m_toLast = true;
    turnTo(m_pageCount);
}

void PrintPreviewWindow::turnTo(int index)
{
    m_current = std::clamp(index, 0, m_complete ? std::max(0, m_pageCount - 1) : kPagesWhileCounting - 1);
    const QSize room = m_scroll->viewport()->size();
    double scale = logicalDpiX() / 72.0; // the paper at its real size
    if (!cmdZoom->isChecked() && m_current < m_pageCount) {
        const QSizeF paper = paperPoints(m_current);
        const QSize inside = room - QSize(2 * kGap, 2 * kGap);
        scale = std::max(0.05, std::min(inside.width() / paper.width(), inside.height() / paper.height()));
    }
    m_view->setPage(m_current, scale, room);
    updateControls();
}

void PrintPreviewWindow::setCornerPanel(QWidget *content)
{
    if (!content) {
        if (m_corner)
            m_corner->hide();
        return;
    }
    if (!m_corner) {
        m_corner = new QFrame(this);
        m_corner->setFrameStyle(QFrame::Panel | QFrame::Raised);
        m_corner->setAutoFillBackground(true);
        new QVBoxLayout(m_corner);
    }
    content->setParent(m_corner, Qt::Widget);
    m_corner->layout()->addWidget(content);
    content->show();
    m_corner->adjustSize();
    placeCornerPanel();
    m_corner->show();
    m_corner->raise();
}

void PrintPreviewWindow::placeCornerPanel()
{
    if (!m_corner)
        return;
    const QRect area(m_scroll->viewport()->mapTo(this, QPoint(0, 0)), m_scroll->viewport()->size());
    m_corner->move(area.right() - m_corner->width() - kGap, area.bottom() - m_corner->height() - kGap);
}

QImage PrintPreviewWindow::shownImage() const
{
    return m_view->image();
}

void PrintPreviewWindow::updateControls()
{
    // Until the pages are all made there may be more after the last one.
    const bool more = !m_complete;
    const bool last = m_current >= m_pageCount - 1;
    cmdFirst->setEnabled(m_current > 0);
    cmdPrevious->setEnabled(m_current > 0);
    cmdNext->setEnabled(more || !last);
    cmdLast->setEnabled(more || !last);
    spnPage->setEnabled(more || m_pageCount > 0);
    {
        // The box takes the pages made; while a page not made yet is waited
        // for it stays empty, never showing a page beyond the count.
        const QSignalBlocker block(spnPage);
        const bool waiting = m_current >= m_pageCount && more;
        spnPage->setSpecialValueText(waiting ? QStringLiteral(" ") : QString());
        spnPage->setRange(waiting ? 0 : 1, std::max(1, m_pageCount));
        spnPage->setValue(waiting ? 0 : m_current + 1);
    }
    lblPageCount->setText(more ? QStringLiteral("/ %1 (作成中...)").arg(m_pageCount)
                               : QStringLiteral("/ %1").arg(m_pageCount));
    lblSheet->setText(sheetName(m_current));
}

void PrintPreviewWindow::keyPressEvent(QKeyEvent *event)
{
    ui::guarded([&] {
        switch (event->key()) {
        case Qt::Key_Home:
            showPage(0);
            break;
        case Qt::Key_End:
            showLastPage();
            break;
        default:
            QDialog::keyPressEvent(event);
            return;
        }
        event->accept();
    })();
}

bool PrintPreviewWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The whole page stays in view as the window changes its size (the
    // page's room is known once the scroll area has laid out its viewport),
    // and the ground of a page waited for fills the room.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize) {
        if (!cmdZoom->isChecked() || m_current >= m_pageCount)
            ui::guarded([this] { turnTo(m_current); })();
        placeCornerPanel();
    }
    return QDialog::eventFilter(watched, event);
}
