// Reader of the master database's text sources.
#include "MasterSource.h"

#include "platform/Cp932.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace mkmaster {

namespace {

// Decodes the file as UTF-8 and accepts both LF and CRLF line ends. Blank and comment lines stay
// in the list, so that index + 1 is the line number callers put in their messages.
QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SourceError(path, 0, QStringLiteral("cannot be read: ") + file.errorString());
    QString text = QString::fromUtf8(file.readAll());
    // A byte order mark left in place would become part of the first word or field name, which
    // would then match nothing.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = text.split(u'\n');
    for (QString &l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    // A final newline leaves an empty piece after the split: "a\nb\n" gives "a", "b" and "".
    // Dropping it leaves the two real lines, and an empty file gives no lines at all.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Used for definition, header, data and ORDER lines alike. Tabs count as blank, so a data line
// whose cells are all empty is skipped and adds no row; a line counts as a comment only when # is
// its very first character.
bool isSkipped(const QString &line)
{
    return line.trimmed().isEmpty() || line.startsWith(u'#');
}

// Splits a definition line into words; a word that starts with a double
// quote runs to the matching closing quote ("" inside stands for one quote).
QStringList words(const QString &line, const QString &file, int lineNo)
{
    // Words come out as they are spelled in the file: a quoted word keeps its outer quotes and its
    // doubled inner ones. `default "a b"` gives the two words `default` and `"a b"`.
    QStringList out;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        while (i < n && line.at(i).isSpace())
            ++i;
        if (i >= n)
            break;
        qsizetype start = i;
        if (line.at(i) == u'"') {
            ++i;
            while (true) {
                if (i >= n)
                    throw SourceError(file, lineNo, QStringLiteral("unterminated quoted text"));
                if (line.at(i) == u'"') {
                    // A doubled quote belongs to the text, so both characters are passed over
                    // together; taken singly, the first would end the word.
                    if (i + 1 < n && line.at(i + 1) == u'"') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
        } else {
            // A quote inside an unquoted word has no special meaning; the word runs to the next
            // white space.
            while (i < n && !line.at(i).isSpace())
                ++i;
        }
        out.append(line.mid(start, i - start));
    }
    return out;
}

// The spelling must match exactly, including case. 0 means an unknown name, which readTableFile
// reports as an error.
int16_t typeCode(const QString &name)
{
    static const std::pair<const char16_t *, int16_t> types[] = {
        {u"Boolean", dao::dbBoolean}, {u"Byte", dao::dbByte},     {u"Integer", dao::dbInteger},
        {u"Long", dao::dbLong},       {u"Single", dao::dbSingle}, {u"Double", dao::dbDouble},
        {u"Date", dao::dbDate},       {u"Text", dao::dbText},     {u"Memo", dao::dbMemo},
    };
    for (const auto &[n, code] : types)
        if (name == QString::fromUtf16(n))
            return code;
    return 0;
}

QString unescape(const QString &cell, const QString &file, int line)
{
    QString out;
    out.reserve(cell.size());
    for (qsizetype i = 0; i < cell.size(); ++i) {
        const QChar c = cell.at(i);
        if (c != u'\\') {
            out += c;
            continue;
        }
        if (i + 1 >= cell.size())
            throw SourceError(file, line, QStringLiteral("a value ends with a lone \\"));
        // Stepping over the escaped character keeps it from being read again: a doubled backslash
        // followed by t gives a backslash and a t, not a tab.
        const QChar e = cell.at(++i);
        if (e == u't')
            out += u'\t';
        else if (e == u'n')
            out += u'\n';
        else if (e == u'\\')
            out += u'\\';
        else
            throw SourceError(file, line, QStringLiteral("unknown escape \\") + e);
    }
    return out;
}

// Empty cells are kept, also at the end of the line, since a cell's position decides its field.
std::vector<QString> splitCells(const QString &line)
{
    std::vector<QString> cells;
    for (const QString &c : line.split(u'\t'))
        cells.push_back(c);
    return cells;
}

// `fields` tells for each cell which field of the definition it belongs to: every field in order
// for a data section, the header's choice for a rows file. A row is appended only after all its
// cells have parsed.
void addDataLine(SourceTable &table, const QString &line, const QString &file, int lineNo,
                 const std::vector<int> &fields)
{
    const std::vector<QString> cells = splitCells(line);
    // The count must match exactly, so trailing Nulls need their tabs: with three fields, a row
    // that fills only the first one ends in two tabs.
    if (cells.size() != fields.size())
        throw SourceError(
            file, lineNo,
            QStringLiteral("%1 values where %2 are expected").arg(cells.size()).arg(fields.size()));
    SourceRow row;
    // The place travels with the row, so that an error the database raises much later, in
    // loadRows, can still name the source line.
    row.file = file;
    row.line = lineNo;
    row.fields = fields;
    for (size_t c = 0; c < cells.size(); ++c)
        row.values.push_back(parseCell(cells[c], table.def.Fields[size_t(fields[c])], file, lineNo));
    table.rows.push_back(std::move(row));
}

} // namespace

namespace {
// Gives "file:12: message", or "file: message" when line is 0, which marks a problem of the file
// as a whole.
QString placed(const QString &file, int line, const QString &message)
{
    return line > 0 ? QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(message)
                    : QStringLiteral("%1: %2").arg(file, message);
}
} // namespace

SourceError::SourceError(const QString &file, int line, const QString &message)
    : std::runtime_error(placed(file, line, message).toStdString()), m_text(placed(file, line, message))
{
}

QVariant parseCell(const QString &cell, const dao::FieldDef &field, const QString &file, int line)
{
    // An empty cell is Null whatever the field's type; whether the field may be Null is not
    // decided here.
    if (cell.isEmpty())
        return {};
    const bool isText = field.Type == dao::dbText || field.Type == dao::dbMemo;
    // Compared before unescaping, as the cell's whole content. It gives a variant holding an empty
    // text, which is distinct from the Null above.
    if (cell == QStringLiteral("\"\"")) {
        if (!isText)
            throw SourceError(file, line, field.Name + QStringLiteral(": \"\" is only for texts"));
        return QString();
    }
    const QString v = unescape(cell, file, line);
    // Builds the exception but leaves the throw to the caller. The message quotes the cell as
    // written in the file, before unescaping, so it can be searched for.
    auto bad = [&](const char16_t *what) {
        return SourceError(file, line,
                           field.Name + QStringLiteral(": \"") + cell + QStringLiteral("\" is not ") +
                               QString::fromUtf16(what));
    };
    bool ok = false;
    switch (field.Type) {
    case dao::dbBoolean:
        if (v == u"True")
            return true;
        if (v == u"False")
            return false;
        throw bad(u"True or False");
    case dao::dbByte:
    case dao::dbInteger:
    case dao::dbLong: {
        // Parsed in 64 bits, so a number too big for the field is still read and gets the range
        // message: 70000 in an Integer field parses, then fails against 32767.
        const qlonglong n = v.toLongLong(&ok);
        if (!ok)
            throw bad(u"a whole number");
        // Byte is unsigned, 0 to 255; Integer is the 16-bit and Long the 32-bit signed range.
        const qlonglong lo = field.Type == dao::dbByte      ? 0
                             : field.Type == dao::dbInteger ? -32768
                                                            : INT32_MIN;
        const qlonglong hi = field.Type == dao::dbByte      ? 255
                             : field.Type == dao::dbInteger ? 32767
                                                            : INT32_MAX;
        if (n < lo || n > hi)
            throw bad(u"within the field's range");
        return n;
    }
    case dao::dbSingle:
    case dao::dbDouble: {
        const double d = v.toDouble(&ok);
        if (!ok)
            throw bad(u"a number");
        return d;
    }
    case dao::dbDate: {
        QDateTime dt = QDateTime::fromString(v, QStringLiteral("yyyy/MM/dd hh:mm:ss"));
        // A date without a time is tried again as midnight: "2001/04/01" fails the first pattern
        // and is then read as "2001/04/01 00:00:00".
        if (!dt.isValid())
            dt =
                QDateTime::fromString(v + QStringLiteral(" 00:00:00"), QStringLiteral("yyyy/MM/dd hh:mm:ss"));
        if (!dt.isValid())
            throw bad(u"a date yyyy/MM/dd hh:mm:ss");
        return dt;
    }
    case dao::dbText: {
        // A definition without a size allows 255 characters.
        const int32_t size = field.Size > 0 ? field.Size : 255;
        if (v.size() > size)
            throw SourceError(
                file, line,
                field.Name + QStringLiteral(": %1 characters, the field holds %2").arg(v.size()).arg(size));
        // Bytes are limited as well as characters: 130 two-byte kanji are within a size of 255 but
        // take 260 bytes, so they are refused.
        if (cp932::byteLength(v) > 255)
            throw SourceError(file, line,
                              field.Name + QStringLiteral(": longer than 255 bytes in code page 932"));
        return v;
    }
    // Memo texts come here and have no length limit.
    default:
        return v;
    }
}

// Works in two states. Until the `data` line each line is a definition, split into words; after it
// each line is a row, split at tabs. Definitions must come in order: the table before its fields,
// a field before an index that uses it, and at least one field before `data`.
SourceTable readTableFile(const QString &path)
{
    SourceTable table;
    table.file = path;
    const QStringList lines = readLines(path);
    bool inData = false;
    std::vector<int> allFields;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const int lineNo = int(n + 1);
        const QString &line = lines.at(n);
        if (isSkipped(line))
            continue;
        if (inData) {
            addDataLine(table, line, path, lineNo, allFields);
            continue;
        }
        const QStringList w = words(line, path, lineNo);
        // There is always a first word, because blank lines were skipped above.
        const QString &key = w.at(0);
        if (key == u"table") {
            if (w.size() != 2)
                throw SourceError(path, lineNo, QStringLiteral("table takes one name"));
            if (!table.def.Name.isEmpty())
                throw SourceError(path, lineNo, QStringLiteral("a second table line"));
            table.def.Name = w.at(1);
        } else if (key == u"field") {
            if (table.def.Name.isEmpty())
                throw SourceError(path, lineNo, QStringLiteral("field before table"));
            if (w.size() < 3)
                throw SourceError(path, lineNo, QStringLiteral("field takes a name and a type"));
            dao::FieldDef fd;
            fd.Name = w.at(1);
            fd.Type = typeCode(w.at(2));
            if (fd.Type == 0)
                throw SourceError(path, lineNo, QStringLiteral("unknown type ") + w.at(2));
            if (table.def.fieldIndex(fd.Name) >= 0)
                throw SourceError(path, lineNo,
                                  QStringLiteral("field ") + fd.Name + QStringLiteral(" twice"));
            // The size a field has without a `size` option: 255 for Text, 0 for the types that
            // take none.
            fd.Size = fd.Type == dao::dbText ? 255 : 0;
            // Options may come in any order. `size` and `default` also consume the next word; when
            // that word is missing, the test fails and the option is reported as unknown.
            for (qsizetype k = 3; k < w.size(); ++k) {
                const QString &opt = w.at(k);
                if (opt == u"size" && k + 1 < w.size()) {
                    bool ok = false;
                    fd.Size = w.at(++k).toInt(&ok);
                    if (!ok || fd.Type != dao::dbText || fd.Size < 1 || fd.Size > 255)
                        throw SourceError(path, lineNo, QStringLiteral("size is 1..255 and only for Text"));
                } else if (opt == u"default" && k + 1 < w.size()) {
                    // Stored just as words() returned it, with any quotes, and not checked against
                    // the field's type.
                    fd.DefaultValue = w.at(++k);
                } else if (opt == u"zerolength") {
                    fd.AllowZeroLength = true;
                } else if (opt == u"required") {
                    fd.Required = true;
                } else {
                    throw SourceError(path, lineNo, QStringLiteral("unknown field option ") + opt);
                }
            }
            table.def.Fields.push_back(fd);
        } else if (key == u"index") {
            if (w.size() < 3)
                throw SourceError(path, lineNo, QStringLiteral("index takes a name and fields"));
            dao::IndexDef ix;
            ix.Name = w.at(1);
            // `primary` and `unique` are flags only before the first field; after that each word
            // is a field name. `index PK primary Code Seq-` makes a primary index on Code
            // ascending and Seq descending.
            for (qsizetype k = 2; k < w.size(); ++k) {
                QString opt = w.at(k);
                if (opt == u"primary" && ix.Fields.empty()) {
                    // A primary index also counts as unique and required, with no need to write
                    // so.
                    ix.Primary = true;
                    ix.Unique = true;
                    ix.Required = true;
                } else if (opt == u"unique" && ix.Fields.empty()) {
                    ix.Unique = true;
                } else {
                    dao::IndexField f;
                    // The trailing minus must come off before the lookup, since it is not part of
                    // the field's name.
                    f.Descending = opt.endsWith(u'-');
                    if (f.Descending)
                        opt.chop(1);
                    f.Name = opt;
                    if (table.def.fieldIndex(f.Name) < 0)
                        throw SourceError(path, lineNo, QStringLiteral("index on unknown field ") + f.Name);
                    ix.Fields.push_back(f);
                }
            }
            if (ix.Fields.empty())
                throw SourceError(path, lineNo, QStringLiteral("index without fields"));
            table.def.Indexes.push_back(ix);
        } else if (key == u"data") {
            if (table.def.Fields.empty())
                throw SourceError(path, lineNo, QStringLiteral("data before any field"));
            inData = true;
            allFields.clear();
            // Data sections have no header, so each row holds all fields in definition order:
            // three fields give 0, 1, 2.
            for (size_t c = 0; c < table.def.Fields.size(); ++c)
                allFields.push_back(int(c));
        } else {
            throw SourceError(path, lineNo, QStringLiteral("unknown line: ") + key);
        }
    }
    if (table.def.Name.isEmpty())
        throw SourceError(path, 0, QStringLiteral("no table line"));
    if (table.def.Fields.empty())
        throw SourceError(path, 0, QStringLiteral("no fields"));
    return table;
}

// The first line that is not skipped is the header. It may name some of the fields, in any order:
// with fields A, B and C, the header "C, A" (tab-separated) gives positions 2 and 0, and B is
// absent from each row. Rows go after those already in the table, so several files can add to one
// table.
void readRowsFile(const QString &path, SourceTable &table)
{
    const QStringList lines = readLines(path);
    std::vector<int> fields;
    bool haveHeader = false;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const int lineNo = int(n + 1);
        const QString &line = lines.at(n);
        if (isSkipped(line))
            continue;
        if (!haveHeader) {
            for (const QString &name : splitCells(line)) {
                const int c = table.def.fieldIndex(name);
                if (c < 0)
                    throw SourceError(path, lineNo,
                                      QStringLiteral("table ") + table.def.Name +
                                          QStringLiteral(" has no field ") + name);
                // Compares positions, so no field can receive two values in one row.
                if (std::find(fields.begin(), fields.end(), c) != fields.end())
                    throw SourceError(path, lineNo,
                                      QStringLiteral("field ") + name + QStringLiteral(" twice"));
                fields.push_back(c);
            }
            haveHeader = true;
            continue;
        }
        addDataLine(table, line, path, lineNo, fields);
    }
}

// The whole trimmed line is the name, so a name may contain spaces. The line order is kept,
// because the tables are later created in it.
std::vector<QString> readOrder(const QString &dir)
{
    const QString path = dir + QStringLiteral("/ORDER");
    std::vector<QString> names;
    const QStringList lines = readLines(path);
    for (qsizetype n = 0; n < lines.size(); ++n) {
        if (isSkipped(lines.at(n)))
            continue;
        const QString name = lines.at(n).trimmed();
        if (std::find(names.begin(), names.end(), name) != names.end())
            throw SourceError(path, int(n + 1), QStringLiteral("table ") + name + QStringLiteral(" twice"));
        names.push_back(name);
    }
    return names;
}

} // namespace mkmaster
