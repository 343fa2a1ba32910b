#include "shell/modHelp.h"

#include "platform/ui/Application.h"
#include "platform/ui/MsgBox.h"
#include "platform/win32/Files.h"
#include "shell/frmHelp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace modHelp {

namespace {

const QString kNotInstalled = QStringLiteral("ヘルプがインストールされていません。");

// Takes F1 before any window sees it, so that no control of a dialog (or a
// shortcut of another window) can swallow it. Shift+F1 and the other
// combinations are left to the windows.
class HelpKeyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return ui::guardedOr(true, [&] {
            if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
                return false;
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier ||
                !watched->isWidgetType())
                return false;
            if (event->type() == QEvent::ShortcutOverride) {
                // Claimed as a key press of its own: no shortcut takes it.
                event->accept();
                return true;
            }
            if (key->isAutoRepeat())
                return true;
            const HelpTarget target = HelpTargetOf(static_cast<QWidget *>(watched));
            ShowHelp(target.HelpContextID, target.windowClass);
            return true;
        });
    }
};

} // namespace

void ShowHelp(int32_t HelpContextID, const QString &windowClass)
{
    if (!HelpFile.isEmpty() && win32::FileExists(HelpFile) &&
        frmHelp::instance(HelpFile)->ShowTopic(HelpContextID, windowClass))
        return;
    ui::MsgBox(kNotInstalled, ui::vbOKOnly | ui::vbInformation);
}

HelpTarget HelpTargetOf(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const int32_t id = HelpContextID(w);
        if (id != 0)
            return {id, QString::fromUtf8(w->window()->metaObject()->className())};
    }
    return {};
}

void InstallHelpKey()
{
    static HelpKeyFilter *filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new HelpKeyFilter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace modHelp
