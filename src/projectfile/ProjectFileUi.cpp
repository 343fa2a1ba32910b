#include "projectfile/ProjectFileUi.h"

#include "platform/MsgBoxCall.h"

namespace projectfile_ui {

namespace {
const QString CrLf = QStringLiteral("\r\n");
}

void unsupportedDataType(int16_t typeCode)
{
    ui::MsgBox(QStringLiteral("DataType = ") + QString::number(typeCode) +
                   QStringLiteral(" このデータ型はサポートしていません。"),
               ui::vbOKOnly | ui::vbCritical);
}

void changedTexts(const QString &fileName, const QStringList &places)
{
    ui::MsgBox(fileName +
                   QStringLiteral(" の次の値には読み取れない文字があったため、「・」または「?」に置き換えました。") +
                   CrLf + CrLf + ui::MessageList(places, CrLf),
               ui::vbOKOnly | ui::vbExclamation);
}

void tableCopyFailed(const QString &tableName)
{
    ui::MsgBox(tableName + QStringLiteral("のコピー中にエラーが発生しました。"),
               ui::vbOKOnly | ui::vbExclamation);
}

void tableDeleteFailed(const QString &tableName)
{
    ui::MsgBox(tableName + QStringLiteral("の削除中にエラーが発生しました。"),
               ui::vbOKOnly | ui::vbExclamation);
}

bool importRetry(const QString &description)
{
    return ui::MsgBox(description, ui::vbRetryCancel | ui::vbExclamation) == ui::vbRetry;
}

bool confirmConversion(const QString &fileName, const QString &version)
{
    const QString text =
        QStringLiteral("ファイル名: \t") + fileName + CrLf + QStringLiteral("形式: \t") + version + CrLf +
        CrLf + QStringLiteral("開いたファイルは旧バージョンのファイル形式です。最新の形式に変換します。") +
        CrLf + QStringLiteral("変換後は正しい計算結果を表示するために再計算を行ってください。") + CrLf +
        CrLf + QStringLiteral("読み込みを継続しますか?");
    return ui::MsgBox(text, ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton1) == ui::vbYes;
}

void unusableVersion(const QString &fileName, const QString &version, bool isMaster)
{
    const QString text = QStringLiteral("この") + (isMaster ? QStringLiteral("マスターデータ") : QString()) +
                         QStringLiteral("ファイルは使用できないファイルバージョンです。") + CrLf + CrLf +
                         QStringLiteral("ファイル名:\t") + fileName + CrLf + QStringLiteral("バージョン:\t") +
                         version;
    ui::MsgBox(text, ui::vbOKOnly | ui::vbCritical);
}

void upgradeFailed()
{
    ui::MsgBox(QStringLiteral("ファイルのバージョンアップに失敗しましたので、読み込みを中止します。"),
               ui::vbOKOnly | ui::vbCritical);
}

void cleanupFailed(const QString &description)
{
    ui::MsgBox(description, ui::vbOKOnly | ui::vbExclamation);
}

} // namespace projectfile_ui
