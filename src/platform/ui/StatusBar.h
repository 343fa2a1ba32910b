// A status bar of keyed panels, as the windows address it: text by the
// panel's key ("Message", "Title" …), the panel's place for the progress bar
// shown beside a status text, and a double click reported with the key.
#pragma once

#include <QStatusBar>
#include <QString>

#include <cstdint>
#include <vector>

class QLabel;

namespace ui {

class StatusBar : public QStatusBar
{
    Q_OBJECT

public:
    // How a panel's width is set: fixed, taking the room left over (several
    // spring panels share it), or following its text.
    enum class AutoSize { None = 0, Spring = 1, Contents = 2 };

    explicit StatusBar(QWidget *parent = nullptr);

    // Adds a panel at the right end; `width` in pixels is its width (None) or
    // its minimum width (Spring, Contents). Keys are compared exactly.
    void addPanel(const QString &key, AutoSize autoSize = AutoSize::None, int width = 96,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

    int16_t panelCount() const { return static_cast<int16_t>(m_panels.size()); }
    // The key of panel `index`, counted from 1. Raises VbError 35601 when there is no such panel.
    QString panelKey(int16_t index) const;
    bool hasPanel(const QString &key) const;

    // The panel's text. An unknown key raises VbError 35601.
    QString panelText(const QString &key) const;
    void setPanelText(const QString &key, const QString &text);
    // The panel's place in the status bar's coordinates (Left and Width of
    // the panel), so that a progress bar can be put inside it.
    QRect panelRect(const QString &key) const;
    // The label that shows the panel, for its font or tool tip.
    QLabel *panelLabel(const QString &key) const;

    // Repaints at once, so that a status text shows during a long operation
    // that does not return to the event loop.
    void Refresh();

Q_SIGNALS:
    void PanelClick(const QString &key);
    void PanelDblClick(const QString &key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Panel
    {
        QString key;
        QLabel *label;
    };
    const Panel &panel(const QString &key) const;

    std::vector<Panel> m_panels;
};

} // namespace ui
