#include "shell/modHelp.h"

#include "platform/ui/MsgBox.h"
#include "platform/win32/Files.h"
#include "platform/win32/Shell.h"

#include <QObject>
#include <QVariant>

namespace modHelp {

namespace {
constexpr const char *kProperty = "HelpContextID";
}

void SetHelpContextID(QObject *obj, int32_t HelpContextID)
{
    if (obj)
        obj->setProperty(kProperty, HelpContextID);
}

int32_t HelpContextID(const QObject *obj)
{
    return obj ? obj->property(kProperty).toInt() : 0;
}

void ShowHelp(int32_t HelpContextID)
{
    Q_UNUSED(HelpContextID);
    if (!HelpFile.isEmpty() && win32::FileExists(HelpFile) && win32::ShellOpenDocument(HelpFile))
        return;
    ui::MsgBox(QStringLiteral("ヘルプがインストールされていません。"), ui::vbOKOnly | ui::vbInformation);
}

} // namespace modHelp
