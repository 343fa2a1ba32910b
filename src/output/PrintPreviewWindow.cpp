#include "output/PrintPreviewWindow.h"
#include "platform/ui/Application.h"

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

namespace {

// The ground around the paper, as far as the paper is from the window's edge.
constexpr int kGap = 12;

} // namespace

// The paper of the page shown, on a grey ground. The page is painted into an
// image the first time it is shown at a size, and the image is kept until the
// page or the size changes, so a repaint of the window paints no cells.
class PrintPreviewWindow::PageView : public QWidget
{
public:
    PageView(const xlsx::WorkbookPages &pages, PrintPreviewWindow *window)
        : QWidget(nullptr), m_pages(pages), m_window(window)
    {
        setAutoFillBackground(false);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
    }

    // Shows the page with `scale` screen pixels to a point of paper.
    void setPage(int index, double scale)
    {
        if (index == m_index && scale == m_scale)
            return;
        m_index = index;
        m_scale = scale;
        m_announced = false;
        const QSizeF paper = m_index < m_pages.count() ? m_pages.paperPoints(m_index) * m_scale : QSizeF(0, 0);
        m_paper = QRect(QPoint(kGap, kGap), paper.toSize());
        setFixedSize(m_paper.width() + 2 * kGap, m_paper.height() + 2 * kGap);
        update();
    }

    QImage image() const { return m_imageIndex == m_index ? m_image : QImage(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark)); // the scroll area's ground
        if (m_index >= m_pages.count())
            return;
        const qreal ratio = devicePixelRatioF();
        if (m_imageIndex != m_index || m_image.size() != m_paper.size() * ratio) {
            m_image = QImage(m_paper.size() * ratio, QImage::Format_RGB32);
            m_image.setDevicePixelRatio(ratio);
            m_image.fill(Qt::white);
            QPainter page(&m_image);
            page.scale(m_scale, m_scale);
            m_pages.paint(page, m_index);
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
    const xlsx::WorkbookPages &m_pages;
    PrintPreviewWindow *m_window;
    int m_index = -1;
    double m_scale = 1.0;
    QRect m_paper;
    QImage m_image;
    int m_imageIndex = -1;
    bool m_announced = false;
};

PrintPreviewWindow::PrintPreviewWindow(const xlsx::Workbook &book, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("印刷プレビュー"));
    m_pages = std::make_unique<xlsx::WorkbookPages>(book);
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
    spnPage->setRange(1, std::max(1, pageCount()));
    spnPage->setKeyboardTracking(false);
    bar->addWidget(spnPage);
    lblPageCount = new QLabel(QStringLiteral("/ %1").arg(pageCount()), this);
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
    m_view = new PageView(*m_pages, this);
    m_scroll->setWidget(m_view);
    m_scroll->viewport()->installEventFilter(this);
    layout->addWidget(m_scroll, 1);

    connect(cmdFirst, &QPushButton::clicked, this, ui::guarded([this] { showPage(0); }));
    connect(cmdPrevious, &QPushButton::clicked, this, ui::guarded([this] { showPage(m_current - 1); }));
    connect(cmdNext, &QPushButton::clicked, this, ui::guarded([this] { showPage(m_current + 1); }));
    connect(cmdLast, &QPushButton::clicked, this, ui::guarded([this] { showPage(pageCount() - 1); }));
    connect(spnPage, &QSpinBox::valueChanged, this, ui::guarded([this](int page) { showPage(page - 1); }));
    connect(cmdZoom, &QPushButton::toggled, this, ui::guarded([this] { showPage(m_current); }));
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    const std::pair<QKeySequence, int> keys[] = {{QKeySequence(Qt::Key_PageDown), 1}, {QKeySequence(Qt::Key_PageUp), -1}};
    for (const auto &[sequence, step] : keys)
        connect(new QShortcut(sequence, this), &QShortcut::activated, this,
                ui::guarded([this, step = step] { showPage(m_current + step); }));

    // Most of the screen, so that a page in view is large enough to read.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        resize(available.width() * 4 / 5, available.height() * 9 / 10);
        move(available.center() - rect().center());
    }
    m_view->setFocus();
    showPage(0);
}

PrintPreviewWindow::~PrintPreviewWindow() = default;

void PrintPreviewWindow::ShowModal(const xlsx::Workbook &book, QWidget *parent)
{
    PrintPreviewWindow window(book, parent);
    window.exec();
}

void PrintPreviewWindow::showPage(int index)
{
    m_current = std::clamp(index, 0, std::max(0, pageCount() - 1));
    double scale = logicalDpiX() / 72.0; // the paper at its real size
    if (!cmdZoom->isChecked() && m_current < pageCount()) {
        const QSizeF paper = m_pages->paperPoints(m_current);
        const QSize room = m_scroll->viewport()->size() - QSize(2 * kGap, 2 * kGap);
        scale = std::max(0.05, std::min(room.width() / paper.width(), room.height() / paper.height()));
    }
    m_view->setPage(m_current, scale);
    updateControls();
}

QImage PrintPreviewWindow::shownImage() const
{
    return m_view->image();
}

void PrintPreviewWindow::updateControls()
{
    const bool any = pageCount() > 0;
    cmdFirst->setEnabled(any && m_current > 0);
    cmdPrevious->setEnabled(any && m_current > 0);
    cmdNext->setEnabled(any && m_current < pageCount() - 1);
    cmdLast->setEnabled(any && m_current < pageCount() - 1);
    spnPage->setEnabled(any);
    {
        const QSignalBlocker block(spnPage);
        spnPage->setValue(m_current + 1);
    }
    lblSheet->setText(any ? m_pages->sheetName(m_current) : QString());
}

void PrintPreviewWindow::keyPressEvent(QKeyEvent *event)
{
    ui::guarded([&] {
        switch (event->key()) {
        case Qt::Key_Home:
            showPage(0);
            break;
        case Qt::Key_End:
            showPage(pageCount() - 1);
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
    // page's room is known once the scroll area has laid out its viewport).
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && !cmdZoom->isChecked())
        ui::guarded([this] { showPage(m_current); })();
    return QDialog::eventFilter(watched, event);
}
