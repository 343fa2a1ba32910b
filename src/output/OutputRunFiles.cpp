/*
 * Finds or makes the private folder for an output run's work files and binds a temporary file set
 * to it; Folder signals failure with an empty string and leaves the reason in the last error,
 * which Init turns into a VbError.
 */
#include "output/OutputRunFiles.h"

#include "foundation/clsTemporaryFiles.h"
#include "foundation/modPublic.h"
#include "platform/VbError.h"
#include "platform/win32/Files.h"

namespace OutputRunFiles {

QString Folder()
{
    const QString working = modPublic::CheckedTempFolder();
    if (working.isEmpty())
        return {};
    const QString folder = working + QStringLiteral("ZelOutput/");
    if (!win32::MakePrivateFolder(folder, true))
        return {};
    if (!win32::IsPrivateFolder(folder)) {
        // Set by hand so that Init has a reason to report for a folder that exists but is not
        // private.
        win32::SetLastError(win32::ERROR_ACCESS_DENIED);
        return {};
    }
    return folder;
}

void Init(clsTemporaryFiles &files, clsRegistry *registry)
{
    const QString folder = Folder();
    if (folder.isEmpty()) {
        const VbError reason = win32::LastErrorAsVbError();
        throw VbError(reason.number(), QStringLiteral("ワークフォルダ '") + modPublic::TempFolder +
                                           QStringLiteral("' に出力用の作業フォルダを作成できません。\n(") +
                                           reason.description() + QStringLiteral(")"));
    }
    files.Confine(QStringLiteral("OutputTemporaryFiles"), folder);
    files.Init(registry);
}

} // namespace OutputRunFiles
