/*
 * Each panel is a QLabel owned by the bar and listed with its key in m_panels, in the order of
 * adding. Lookups by key go through panel(), which throws on an unknown key, while hasPanel()
 * merely answers. addPanel() makes the bar the event filter of each label, and eventFilter() turns
 * their mouse events into signals that carry the key.
 */
#include "platform/ui/StatusBar.h"

#include "platform/VbError.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

namespace ui {

StatusBar::StatusBar(QWidget *parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
}

void StatusBar::addPanel(const QString &key, AutoSize autoSize, int width, Qt::Alignment alignment)
{
    auto *label = new QLabel(this);
    label->setAlignment(alignment);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    // Text such as "<b>" is shown as it stands, not read as markup.
    label->setTextFormat(Qt::PlainText);
    label->installEventFilter(this);
    switch (autoSize) {
    case AutoSize::None:
        label->setFixedWidth(width);
        addWidget(label, 0);
        break;
    case AutoSize::Spring:
        label->setMinimumWidth(width);
        addWidget(label, 1);
        break;
    case AutoSize::Contents:
        label->setMinimumWidth(width);
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        addWidget(label, 0);
        break;
    }
    m_panels.push_back({key, label});
}

QString StatusBar::panelKey(int16_t index) const
{
    // With three panels, 1 to 3 pass and 0 or 4 throws; index 3 reads m_panels[2].
    if (index < 1 || index > panelCount())
        throw VbError(VbErr::ElementNotFound);
    return m_panels[index - 1].key;
}

bool StatusBar::hasPanel(const QString &key) const
{
    return std::any_of(m_panels.begin(), m_panels.end(), [&](const Panel &p) { return p.key == key; });
}

const StatusBar::Panel &StatusBar::panel(const QString &key) const
{
    // Of two panels with the same key, the one added first is found.
    for (const Panel &p : m_panels) {
        if (p.key == key)
            return p;
    }
    throw VbError(VbErr::ElementNotFound, QStringLiteral("パネル \"%1\" がありません。").arg(key));
}

QString StatusBar::panelText(const QString &key) const
{
    return panel(key).label->text();
}

void StatusBar::setPanelText(const QString &key, const QString &text)
{
    panel(key).label->setText(text);
}

QRect StatusBar::panelRect(const QString &key) const
{
    const QLabel *label = panel(key).label;
    // Holds for the current layout only: ask again after the bar is resized.
    return QRect(label->mapTo(this, QPoint(0, 0)), label->size());
}

QLabel *StatusBar::panelLabel(const QString &key) const
{
    return panel(key).label;
}

void StatusBar::Refresh()
{
    repaint();
}

bool StatusBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::MouseButtonRelease) {
        for (const Panel &p : m_panels) {
            if (p.label != watched)
                continue;
            // A left double click comes as press, release, double click, release, so listeners get
            // PanelClick, PanelDblClick, PanelClick.
            if (event->type() == QEvent::MouseButtonDblClick)
                Q_EMIT PanelDblClick(p.key);
            else if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                Q_EMIT PanelClick(p.key);
            break;
        }
    }
    return QStatusBar::eventFilter(watched, event);
}

} // namespace ui
