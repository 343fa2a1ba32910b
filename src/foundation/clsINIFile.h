// The per-user settings file "Zel.ini": one read and one write accessor per
// key, the drawing colours and font, and the saved placement of windows.
//
// An object remembers the file's path (modPublic::IniFilePath when it is
// made). Its first read parses the file, and its later reads look their keys
// up in what it parsed, so that one pass over many keys (thousands of
// working-database records) reads the file once; the object reads the file
// again when it has changed since (a write of this process, or the file
// replaced by another). Every write is made at once (or, inside a WriteGroup,
// when the group ends), so objects are cheap and made for each use. A missing
// file, section or key reads as the key's default, and so does a number the
// program never writes (one beyond 32 bits, a window placement beyond any
// window, a font size no font has), which only a hand-edited or damaged file
// holds. A path reads back whole, whatever its length; other text values
// read as their first 255 bytes of code page 932. A failed write is not kept;
// only the setters of the working-database records report it.
#pragma once

#include "foundation/CanvasLimits.h"
#include "foundation/FormPlacement.h"

#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QFont;
namespace win32 {
class ProfileSnapshot;
}

// The nine drawing colours by role, at indexes 1..9 (index 0 is unused), as
// 0x00BBGGRR colour references.
using LineColorArray = std::array<int32_t, 10>;

class clsINIFile
{
public:
    // While a group lives, the writes made through any object of the same
    // file are kept and made together with one rewrite of the file when the
    // group ends (or at Commit): each rewrite waits for the disk twice. A
    // read of a key written in the group makes the group's writes first, so
    // reads always see every write. A working-database record is written at
    // once, with the writes kept so far, so that its setter can tell whether
    // it was stored. A group made while another is alive joins it.
    class WriteGroup
    {
    public:
        WriteGroup();
        explicit WriteGroup(const QString &iniFilePath);
        ~WriteGroup();
        WriteGroup(const WriteGroup &) = delete;
        WriteGroup &operator=(const WriteGroup &) = delete;

        // Makes the writes kept so far; the group goes on. False when the
        // file could not be written or a write not stored.
        bool Commit();

    private:
        friend class clsINIFile;
        struct Pending
        {
            QString section;
            QString key;
            QString value;
        };
        static WriteGroup *active(const QString &iniFilePath);
        bool holds(const QString &section, const QString &key) const;

        QString m_iniFilePath;
        std::vector<Pending> m_pending;
        bool m_joined = false;
    };

    clsINIFile();
    explicit clsINIFile(const QString &iniFilePath);

    // "No colour set" in a LineColor key.
    static constexpr int32_t NoLineColor = 16777216;
    // The built-in colour of a role 1..9.
    static int32_t DefaultLineColor(int32_t index);

    QString LastOpenFile_FullPath() const;
    void setLastOpenFile_FullPath(const QString &PutLastOpenFile_FullPath) const;
    // Folders read with the documents folder as default and a closing "/".
    QString DocumentFileFolder() const;
    void setDocumentFileFolder(const QString &value) const;
    QString TextFileFolder() const;
    void setTextFileFolder(const QString &value) const;
    QString UserDataFolder() const;
    // The installation's picture folders (registry), with a closing "/".
    QString Picture1Folder() const;
    QString Picture2Folder() const;

    // The window's placement from its section's "Window" key (the section is
    // the window's object name without its three-letter prefix). Only a
    // resizable window takes the stored size and state; with NoMinimize a
    // stored minimised state restores it normal. Saving stores the size the
    // window was restored with while it was cut to fit the screen and the
    // user has not resized it (FormPlacement::ToStore).
    // (Templates over the window type, so that this library needs no
    // widgets; the callers are windows.)
    template <typename Window> void LoadWindowPosition(Window *window, bool NoMinimize) const;
    template <typename Window> void SaveWindowPosition(const Window *window) const;

    // A window's placement (FormPlacement.h).
    using WindowPlacement = FormPlacement::Placement;
    // The stored placement of a section; `present` when none is stored.
    WindowPlacement ReadWindowPlacement(const QString &section, const WindowPlacement &present) const;
    void WriteWindowPlacement(const QString &section, const WindowPlacement &placement) const;

    int32_t GridLineCnt() const;
    void setGridLineCnt(int32_t value) const;
    void LoadLineColor(LineColorArray &colors) const;
    void SaveLineColor(const LineColorArray &colors) const;
    void LoadCanvasFont(QFont &font) const;
    void SaveCanvasFont(const QFont &font) const;

    QString MakerName() const;
    void setMakerName(const QString &value) const;
    QString DocumentTempFileName() const;
    void setDocumentTempFileName(const QString &value) const;
    // The working databases kept for crash recovery, one record for each
    // window of the program that has made one (several windows may run at a
    // time): record 1 is the keys DocumentTempFileName and DocumentFileName
    // (read and written by the accessors without a record number), record n
    // above 1 the same keys followed by n. Windows change the records only
    // through WorkingCopyRecords, under the file's lock.
    QString DocumentTempFileName(int32_t record) const;
    QString DocumentFileName(int32_t record) const;
    // The key of a field of a working-database record ("DocumentTempFileName"
    // or "DocumentFileName"), and a path as the file stores it and as a stored
    // value gives it back: for WorkingCopyRecords, which changes the records
    // under the file's lock.
    static QString RecordKey(const QString &key, int32_t record);
    static QString StoredPath(const QString &path);
    static QString PathOfStored(const QString &stored);
    QString FileHistry(int32_t index) const;
    void setFileHistry(int32_t index, const QString &value) const;
    QString IniFilePath() const { return m_iniFilePath; }

    // Why the settings file could not be written, as a message goes on after
    // "設定ファイル '" and the file's path: another window of the program
    // (`programTitle`) held the file, or the file could not be written (its
    // folder full or not writable).
    static QString NotWrittenReason(const QString &programTitle);
    // Tells the user that settings a command of theirs was to store were not
    // stored: `what` says which, and what holds instead. For the commands
    // whose purpose is to store settings; what the program keeps on its own
    // (recent files, window placements) fails quietly.
    void TellNotWritten(const QString &what) const;

    // Print defaults of new projects. A 16-bit value stored out of range
    // reads as the key's default.
    int16_t PaperSizeID() const;
    void setPaperSizeID(int16_t value) const;
    int16_t OrientationID() const;
    void setOrientationID(int16_t value) const;
    int16_t Margin(int16_t index) const;
    void setMargin(int16_t index, int16_t value) const;
    int16_t DateClassID() const;
    void setDateClassID(int16_t value) const;
    QString PrintDate(int16_t index) const;
    void setPrintDate(int16_t index, const QString &value) const;
    QString PrintFontName() const;
    void setPrintFontName(const QString &value) const;
    bool PrintGrid() const;
    void setPrintGrid(bool value) const;
    bool PrintPage() const;
    void setPrintPage(bool value) const;

    int32_t BukkenEditTypeID() const;
    void setBukkenEditTypeID(int32_t value) const;

private:
    // The file as parsed by this object, parsed again when it has changed.
    const win32::ProfileSnapshot &settings(const QString &section, const QString &key) const;
    QString readText(const QString &section, const QString &key, const QString &defaultValue) const;
    int32_t readInt(const QString &section, const QString &key, int32_t defaultValue) const;
    int16_t readInt16(const QString &section, const QString &key, int16_t defaultValue) const;
    void write(const QString &section, const QString &key, const QString &value) const;
    // Writes at once (with the writes a group keeps); true when the file
    // holds the value afterwards.
    bool writeAtOnce(const QString &section, const QString &key, const QString &value) const;
    QString readFolder(const QString &key) const;
    // Paths: stored as they are when code page 932 keeps them, else in a
    // form that reads back whole (clsINIFile_Path.cpp); read whole.
    QString readPath(const QString &section, const QString &key, const QString &defaultValue) const;
    void writePath(const QString &section, const QString &key, const QString &path) const;
    bool writePathAtOnce(const QString &section, const QString &key, const QString &path) const;

    QString m_iniFilePath;
    mutable std::shared_ptr<const win32::ProfileSnapshot> m_settings;
};

// The section of a window's placement: its name without the "frm" prefix.
template <typename Window> QString placementSectionOf(const Window *window)
{
    return window->objectName().mid(3);
}

template <typename Window> void clsINIFile::LoadWindowPosition(Window *window, bool NoMinimize) const
{
    const WindowPlacement p = ReadWindowPlacement(placementSectionOf(window), FormPlacement::Of(window));
    FormPlacement::Apply(window, p, NoMinimize);
}

template <typename Window> void clsINIFile::SaveWindowPosition(const Window *window) const
{
    WriteWindowPlacement(placementSectionOf(window), FormPlacement::ToStore(window));
}
