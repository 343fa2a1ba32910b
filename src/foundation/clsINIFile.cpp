/*
 * Turns typed getters and setters into reads and writes of named keys in one settings file. Reads
 * of the file go through settings(), which first makes a group's writes if the group holds the
 * wanted key, then hands out a parsed snapshot. Writes end in write() or writeAtOnce(), which
 * queue them in the active WriteGroup or pass them straight to the profile functions. The active
 * group is a single pointer shared by the whole process, so objects of the same path meet in it
 * without knowing each other. The picture folders and the user data folder come from elsewhere and
 * ignore the file.
 */
#include "foundation/clsINIFile.h"

#include "foundation/FormPlacement.h"
#include "foundation/clsRegistry.h"
#include "foundation/modPublic.h"
#include "foundation/modStartup.h"
#include "foundation/modUtilityConvert.h"
#include "platform/MsgBoxCall.h"
#include "platform/Vb.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Profile.h"
#include "platform/win32/Shell.h"

#include <QCoreApplication>
#include <QFont>

#include <cmath>
#include <optional>

namespace {

const QString kMain = QStringLiteral("Main");
const QString kCanvasOption = QStringLiteral("CanvasOption");
const QString kInsatu = QStringLiteral("Insatu");
constexpr int32_t kBufferSize = 256;

const QString defaultFontName()
{
    return QStringLiteral("ＭＳ ゴシック");
}

clsRegistry &registry()
{
    return modStartup::EnsureAppRegistry();
}

// The program writes whole numbers within 32 bits only; a larger one comes
// from a hand-edited or damaged file and is no setting. These say whether a
// value begins with such a number (as the profile-integer reader reads it,
// which would wrap it round), and give the 32-bit number a value begins
// with as the drawing colours are read (rounded as CLng rounds), if it has
// one.
bool beginsBeyond32Bits(const QString &value)
{
    qsizetype i = 0;
    while (i < value.size() && (value[i] == u' ' || value[i] == u'\t'))
        ++i;
    const bool negative = i < value.size() && value[i] == u'-';
    if (i < value.size() && (value[i] == u'-' || value[i] == u'+'))
        ++i;
    // The negative side reaches one further: 2147483648 is accepted after a minus sign and refused
    // without one.
    const int64_t limit = negative ? int64_t(1) << 31 : (int64_t(1) << 31) - 1;
    int64_t number = 0;
    for (; i < value.size() && value[i] >= u'0' && value[i] <= u'9'; ++i) {
        number = number * 10 + (value[i].unicode() - u'0');
        // Stopping at the first digit past the limit also keeps the 64-bit sum from overflowing,
        // however many digits follow.
        if (number > limit)
            return true;
    }
    // Text without digits ends here too, as it is not too large; what it reads as is left to the
    // caller's reader.
    return false;
}

std::optional<int32_t> leadingLong(const QString &value)
{
    const std::optional<double> number = modUtilityConvert::LeadingNumber(value);
    if (!number)
        return std::nullopt;
    try {
        return vb::CLng(*number);
    } catch (const VbError &) {
        // A number CLng cannot hold, such as 3000000000, becomes "no number", so the caller takes
        // its default and no error reaches the user.
        return std::nullopt;
    }
}

// The drawing font's size when none usable is stored.
constexpr double kDefaultFontSize = 9;
// The largest font size the desktop offers (32767 twips); a larger one, or
// none above 0, is no size a font can be drawn in.
constexpr double kLargestFontSize = 1638;

// The group writes go to; only the program's thread writes settings.
clsINIFile::WriteGroup *gActiveGroup = nullptr;

} // namespace

clsINIFile::WriteGroup::WriteGroup() : WriteGroup(modPublic::IniFilePath) {}

clsINIFile::WriteGroup::WriteGroup(const QString &iniFilePath) : m_iniFilePath(iniFilePath)
{
    // A joined group never becomes the target of writes, so its own list stays empty and the first
    // group carries out the work.
    m_joined = gActiveGroup != nullptr;
    if (!m_joined)
        gActiveGroup = this;
}

clsINIFile::WriteGroup::~WriteGroup()
{
    // Only the group that set the pointer may clear it. If an inner group did so, the outer one
    // would stop collecting writes halfway.
    if (m_joined)
        return;
    // The result is lost here; code that must know whether the writes were stored calls Commit
    // itself before the group ends.
    Commit();
    gActiveGroup = nullptr;
}

bool clsINIFile::WriteGroup::Commit()
{
    // For a joined group true only means there was nothing to do here: the writes still wait in
    // the outer group.
    if (m_joined || m_pending.empty())
        return true;
    std::vector<win32::ProfileWrite> writes;
    writes.reserve(m_pending.size());
    for (const Pending &p : m_pending)
        writes.push_back({p.section, p.key, p.value});
    // Emptied before the outcome is known, so a batch that fails is dropped and not tried again by
    // the destructor or the next read.
    m_pending.clear();
    return win32::WritePrivateProfileStrings(writes, m_iniFilePath);
}

clsINIFile::WriteGroup *clsINIFile::WriteGroup::active(const QString &iniFilePath)
{
    // Paths are compared as exact text, so a group collects writes only from objects given the
    // same spelling of the path.
    return gActiveGroup && gActiveGroup->m_iniFilePath == iniFilePath ? gActiveGroup : nullptr;
}

bool clsINIFile::WriteGroup::holds(const QString &section, const QString &key) const
{
    for (const Pending &p : m_pending) {
        // Section and key names in a profile file ignore case. A match missed over case would let
        // settings() return the value from before the queued write.
        if (p.section.compare(section, Qt::CaseInsensitive) == 0 && p.key.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Record 1 is the key itself.
QString clsINIFile::RecordKey(const QString &key, int32_t record)
{
    // RecordKey("DocumentFileName", 3) gives "DocumentFileName3", while record 1 gives the bare
    // key.
    return record == 1 ? key : key + QString::number(record);
}

clsINIFile::clsINIFile() : m_iniFilePath(modPublic::IniFilePath) {}

clsINIFile::clsINIFile(const QString &iniFilePath) : m_iniFilePath(iniFilePath) {}

// The values have blue in the high byte, so 0xFF0000 for role 9 is pure blue and 0x808000 for role
// 2 is teal. Roles not listed, and indexes outside 1 to 9, give black.
int32_t clsINIFile::DefaultLineColor(int32_t index)
{
    switch (index) {
    case 2:
        return 0x808000;
    case 7:
        return 0xC0C0C0;
    case 8:
        return 0xFFFFFF;
    case 9:
        return 0xFF0000;
    default:
        return 0;
    }
}

const win32::ProfileSnapshot &clsINIFile::settings(const QString &section, const QString &key) const
{
    WriteGroup *group = WriteGroup::active(m_iniFilePath);
    // Only a read of a queued key forces the rewrite; reading other keys leaves the batch
    // together. The commit has to come before the check below, so that the snapshot is tested
    // against the file as just written.
    if (group && group->holds(section, key))
        group->Commit();
    // Parsing again replaces the snapshot, so a reference returned earlier may then dangle.
    // Callers use it at once and do not hold it across another read.
    if (!m_settings || !m_settings->IsCurrent())
        m_settings =
            std::make_shared<const win32::ProfileSnapshot>(win32::ProfileSnapshot::Read(m_iniFilePath));
    return *m_settings;
}

QString clsINIFile::readText(const QString &section, const QString &key, const QString &defaultValue) const
{
    return settings(section, key).String(section, key, defaultValue, kBufferSize);
}

int32_t clsINIFile::readInt(const QString &section, const QString &key, int32_t defaultValue) const
{
    const win32::ProfileSnapshot &file = settings(section, key);
    // The text is examined before Int() sees it, because 4294967297 would wrap round to 1 and pass
    // for a real setting. A missing key gives empty text, passes this test and gets its default
    // from Int().
    if (beginsBeyond32Bits(file.String(section, key, {}, kBufferSize)))
        return defaultValue;
    return file.Int(section, key, defaultValue);
}

int16_t clsINIFile::readInt16(const QString &section, const QString &key, int16_t defaultValue) const
{
    const int32_t value = readInt(section, key, defaultValue);
    // A hand-edited value beyond 16 bits is no usable setting: take the default
    // rather than fail the print dialog or File > New.
    if (value < INT16_MIN || value > INT16_MAX)
        return defaultValue;
    // The cast is exact after the range test; without it a stored 70000 would come back as 4464.
    return int16_t(value);
}

void clsINIFile::write(const QString &section, const QString &key, const QString &value) const
{
    if (WriteGroup *group = WriteGroup::active(m_iniFilePath)) {
        // The file does not hold the value yet. A later read of the same key through settings()
        // brings it there first.
        group->m_pending.push_back({section, key, value});
        return;
    }
    // The result is dropped, so setters built on this method give no sign of a failed write.
    win32::WritePrivateProfileString(section, key, value, m_iniFilePath);
}

bool clsINIFile::writeAtOnce(const QString &section, const QString &key, const QString &value) const
{
    if (WriteGroup *group = WriteGroup::active(m_iniFilePath)) {
        group->m_pending.push_back({section, key, value});
        // The whole batch goes out, not just this key, which keeps the writes in the order they
        // were made and costs one rewrite.
        group->Commit();
    } else {
        win32::WritePrivateProfileString(section, key, value, m_iniFilePath);
    }
    // Success is judged by reading the key back, through Value() so that a long path is compared
    // whole. A missing key differs even from an empty value. Text with blanks or quotes around it
    // would lose them in the reader and compare unequal, so paths arrive here in their stored
    // form.
    return settings(section, key).Value(section, key) == value;
}

// Call this straight after the failed write: it looks at the last error, which another system call
// may overwrite. The text begins with the quote that closes the path.
QString clsINIFile::NotWrittenReason(const QString &programTitle)
{
    // A lock held by another window is not a file that cannot be written.
    return win32::GetLastError() == win32::ERROR_SHARING_VIOLATION
               ? QStringLiteral("' を起動中の別の%1のウィンドウが使用中のため").arg(programTitle)
               : QStringLiteral("' に書き込めないため");
}

void clsINIFile::TellNotWritten(const QString &what) const
{
    ui::MsgBox(QStringLiteral("設定ファイル '") + m_iniFilePath +
                   NotWrittenReason(QCoreApplication::applicationName()) + QStringLiteral("、") + what,
               ui::vbOKOnly | ui::vbExclamation);
}

QString clsINIFile::readFolder(const QString &key) const
{
    // The documents folder is used only when the key has no value; a stored folder is returned
    // without testing that it exists.
    QString folder = readPath(kMain, key, registry().GetSpecialFolderPath(win32::CSIDL_PERSONAL));
    // The closing slash lets callers append a file name directly.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// Shares its key with DocumentFileName(1), so the last opened file and the document of record 1
// are one entry, and setting one changes the other.
QString clsINIFile::LastOpenFile_FullPath() const
{
    return DocumentFileName(1);
}

void clsINIFile::setLastOpenFile_FullPath(const QString &PutLastOpenFile_FullPath) const
{
    writePathAtOnce(kMain, QStringLiteral("DocumentFileName"), PutLastOpenFile_FullPath);
}

QString clsINIFile::DocumentFileFolder() const
{
    return readFolder(QStringLiteral("DocumentFileFolder"));
}

void clsINIFile::setDocumentFileFolder(const QString &value) const
{
    writePath(kMain, QStringLiteral("DocumentFileFolder"), value);
}

QString clsINIFile::TextFileFolder() const
{
    return readFolder(QStringLiteral("TextFileFolder"));
}

void clsINIFile::setTextFileFolder(const QString &value) const
{
    writePath(kMain, QStringLiteral("TextFileFolder"), value);
}

QString clsINIFile::UserDataFolder() const
{
    return modPublic::UserDataFolder;
}

QString clsINIFile::Picture1Folder() const
{
    // Key mode 0 puts the registry object's version key in front of SetupKey(), so the folder is
    // looked up for the version set there.
    return clsRegistry::AddBackslash(registry().GetRegString(
        win32::HKEY_LOCAL_MACHINE, clsRegistry::SetupKey(), QStringLiteral("Picture1Folder"), {}, 0));
}

QString clsINIFile::Picture2Folder() const
{
    return clsRegistry::AddBackslash(registry().GetRegString(
        win32::HKEY_LOCAL_MACHINE, clsRegistry::SetupKey(), QStringLiteral("Picture2Folder"), {}, 0));
}

clsINIFile::WindowPlacement clsINIFile::ReadWindowPlacement(const QString &section,
                                                            const WindowPlacement &present) const
{
    // The present placement, turned into text, serves as the default, so a missing key reads back
    // as the present one. Text that FromText rejects ends at the same placement.
    const QString value = readText(section, QStringLiteral("Window"), FormPlacement::ToText(present));
    return FormPlacement::FromText(value).value_or(present);
}

void clsINIFile::WriteWindowPlacement(const QString &section, const WindowPlacement &placement) const
{
    write(section, QStringLiteral("Window"), FormPlacement::ToText(placement));
}

int32_t clsINIFile::GridLineCnt() const
{
    return readInt(kCanvasOption, QStringLiteral("GridLineCnt"), modCanvas::GridLineCntMax / 2);
}

void clsINIFile::setGridLineCnt(int32_t value) const
{
    write(kCanvasOption, QStringLiteral("GridLineCnt"), QString::number(value));
}

void clsINIFile::LoadLineColor(LineColorArray &colors) const
{
    // 16777216 is 0x1000000, one above the largest 24-bit colour, so it cannot clash with a real
    // one. As the read default it sends a missing key and a stored "no colour" down the same path.
    const QString unset = QString::number(NoLineColor);
    for (int32_t n = 1; n <= 9; ++n) {
        const QString text = readText(kCanvasOption, QStringLiteral("LineColor") + QString::number(n), unset);
        const std::optional<int32_t> color = text == unset ? std::nullopt : leadingLong(text);
        // Text that does not start with a number gets the built-in colour as well. Index 0 of the
        // array is left untouched.
        colors[n] = color.value_or(DefaultLineColor(n));
    }
}

void clsINIFile::SaveLineColor(const LineColorArray &colors) const
{
    // The colours are stored as given, so roles that were unset when loaded become fixed numbers
    // after a save. Outside a WriteGroup this loop makes nine separate writes.
    for (int32_t n = 1; n <= 9; ++n)
        write(kCanvasOption, QStringLiteral("LineColor") + QString::number(n), QString::number(colors[n]));
}

void clsINIFile::LoadCanvasFont(QFont &font) const
{
    font.setFamily(readText(kCanvasOption, QStringLiteral("FontName"), defaultFontName()));
    const std::optional<double> size =
        modUtilityConvert::LeadingNumber(readText(kCanvasOption, QStringLiteral("FontSize"), QStringLiteral("9")));
    // "10.5" is taken as it stands, while "0", "2000" or text without a number gives 9.
    font.setPointSizeF(size && *size > 0 && *size <= kLargestFontSize ? *size : kDefaultFontSize);
    font.setBold(readInt(kCanvasOption, QStringLiteral("FontBold"), 0) != 0);
    font.setItalic(readInt(kCanvasOption, QStringLiteral("FontItalic"), 0) != 0);
}

void clsINIFile::SaveCanvasFont(const QFont &font) const
{
    write(kCanvasOption, QStringLiteral("FontName"), font.family());
    // Four decimals are enough for a point size and drop binary noise, so 10.50000001 is stored as
    // 10.5. A font sized in pixels reports -1, which LoadCanvasFont later reads as 9.
    const double size = std::round(font.pointSizeF() * 10000.0) / 10000.0;
    write(kCanvasOption, QStringLiteral("FontSize"), vb::CStr(size));
    write(kCanvasOption, QStringLiteral("FontBold"), font.bold() ? QStringLiteral("1") : QStringLiteral("0"));
    write(kCanvasOption, QStringLiteral("FontItalic"),
          font.italic() ? QStringLiteral("1") : QStringLiteral("0"));
}

QString clsINIFile::MakerName() const
{
    return readText(kMain, QStringLiteral("MakerName"), {});
}

void clsINIFile::setMakerName(const QString &value) const
{
    write(kMain, QStringLiteral("MakerName"), value);
}

QString clsINIFile::DocumentTempFileName() const
{
    return DocumentTempFileName(1);
}

void clsINIFile::setDocumentTempFileName(const QString &value) const
{
    // Goes to the file even while a group is open, so the record is already there if the program
    // ends before the group does.
    writePathAtOnce(kMain, QStringLiteral("DocumentTempFileName"), value);
}

QString clsINIFile::DocumentTempFileName(int32_t record) const
{
    return readPath(kMain, RecordKey(QStringLiteral("DocumentTempFileName"), record), {});
}

QString clsINIFile::DocumentFileName(int32_t record) const
{
    return readPath(kMain, RecordKey(QStringLiteral("DocumentFileName"), record), {});
}

QString clsINIFile::FileHistry(int32_t index) const
{
    // The number is added for index 1 too, unlike in RecordKey: the first entry is "FileHistry1".
    return readPath(kMain, QStringLiteral("FileHistry") + QString::number(index), {});
}

void clsINIFile::setFileHistry(int32_t index, const QString &value) const
{
    writePath(kMain, QStringLiteral("FileHistry") + QString::number(index), value);
}

int16_t clsINIFile::PaperSizeID() const
{
    return readInt16(kInsatu, QStringLiteral("PaperSizeID"), 0);
}

void clsINIFile::setPaperSizeID(int16_t value) const
{
    write(kInsatu, QStringLiteral("PaperSizeID"), QString::number(value));
}

int16_t clsINIFile::OrientationID() const
{
    return readInt16(kInsatu, QStringLiteral("OrientationID"), 1);
}

void clsINIFile::setOrientationID(int16_t value) const
{
    write(kInsatu, QStringLiteral("OrientationID"), QString::number(value));
}

int16_t clsINIFile::Margin(int16_t index) const
{
    // Margins 1 and 3 default to 21, margin 2 to 12 and any other index to 9. The index is not
    // checked and simply becomes part of the key.
    const int16_t defaultValue = index == 1 || index == 3 ? 21 : index == 2 ? 12 : 9;
    return readInt16(kInsatu, QStringLiteral("Margin") + QString::number(index), defaultValue);
}

void clsINIFile::setMargin(int16_t index, int16_t value) const
{
    write(kInsatu, QStringLiteral("Margin") + QString::number(index), QString::number(value));
}

int16_t clsINIFile::DateClassID() const
{
    return readInt16(kInsatu, QStringLiteral("DateClassID"), 0);
}

void clsINIFile::setDateClassID(int16_t value) const
{
    write(kInsatu, QStringLiteral("DateClassID"), QString::number(value));
}

QString clsINIFile::PrintDate(int16_t index) const
{
    return readText(kInsatu, QStringLiteral("Date") + QString::number(index), {});
}

void clsINIFile::setPrintDate(int16_t index, const QString &value) const
{
    // Stored as plain text without the marked form used for paths, so characters outside code page
    // 932 are not protected, and reading stops at the length limit of readText.
    write(kInsatu, QStringLiteral("Date") + QString::number(index), value);
}

QString clsINIFile::PrintFontName() const
{
    return readText(kInsatu, QStringLiteral("FontName"), defaultFontName());
}

void clsINIFile::setPrintFontName(const QString &value) const
{
    write(kInsatu, QStringLiteral("FontName"), value);
}

bool clsINIFile::PrintGrid() const
{
    // Only 1 means on; a stored 2 reads as off, whereas FontBold and FontItalic take any number
    // but 0 as on.
    return readInt(kInsatu, QStringLiteral("Grid"), 0) == 1;
}

void clsINIFile::setPrintGrid(bool value) const
{
    write(kInsatu, QStringLiteral("Grid"), value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool clsINIFile::PrintPage() const
{
    // A missing key means on, since the default is 1.
    return readInt(kInsatu, QStringLiteral("PrintPage"), 1) == 1;
}

void clsINIFile::setPrintPage(bool value) const
{
    write(kInsatu, QStringLiteral("PrintPage"), value ? QStringLiteral("1") : QStringLiteral("0"));
}

int32_t clsINIFile::BukkenEditTypeID() const
{
    // Any 32-bit number is returned as stored, so callers must cope with an unknown type.
    return readInt(kMain, QStringLiteral("BukkenEditTypeID"), 1);
}

void clsINIFile::setBukkenEditTypeID(int32_t value) const
{
    write(kMain, QStringLiteral("BukkenEditTypeID"), QString::number(value));
}
