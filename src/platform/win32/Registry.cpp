/*
 * Keeps a registry in two text files, one hive for HKEY_CURRENT_USER and one for
 * HKEY_LOCAL_MACHINE. A registry call splits its key path into levels, parses the whole hive file
 * into a tree of Key nodes and works on that tree; a call that changes it then formats the full
 * tree and replaces the file. No tree outlives its call, so the next call sees what the file holds
 * by then; only the path overrides last. Parsing and formatting must stay inverses of each other:
 * a line the parser cannot read marks the hive damaged, and a damaged hive can be read but is not
 * saved.
 */
#include "platform/win32/Registry.h"

#include "platform/win32/Files.h"
#include "platform/win32/Shell.h"

#include <QFile>

#include <map>
#include <memory>
#include <vector>

namespace win32 {

namespace {

// An empty name stands for the key's default value, which the file writes as @ instead of a quoted
// name.
struct NamedValue
{
    QString name;
    RegValue value;
};

struct Key
{
    QString name;
    // Keyed by the case-folded name, which also gives the enumeration order.
    std::map<QString, std::unique_ptr<Key>> subkeys;
    // Kept in the order in which they were added, which is also their order in the file and in
    // RegEnumValues. Names are unique without regard to case because both places that append look
    // the name up with value() first.
    std::vector<NamedValue> values;

    // The name must be folded here exactly as in addSubkey and in the two delete functions, or a
    // stored key would not be found again.
    Key *subkey(const QString &subName) const
    {
        const auto it = subkeys.find(subName.toCaseFolded());
        return it == subkeys.end() ? nullptr : it->second.get();
    }

    // Returns the existing key when the name differs only in case, and that key keeps its first
    // spelling: adding "software" after "Software" changes nothing. Each Key is held by its own
    // unique_ptr, so pointers to other keys stay valid while siblings are added.
    Key *addSubkey(const QString &subName)
    {
        std::unique_ptr<Key> &slot = subkeys[subName.toCaseFolded()];
        if (!slot) {
            slot = std::make_unique<Key>();
            slot->name = subName;
        }
        return slot.get();
    }

    // The result points into the vector, so it must not be used after a value is added to the key
    // or erased from it.
    NamedValue *value(const QString &valueName)
    {
        for (NamedValue &v : values) {
            if (v.name.compare(valueName, Qt::CaseInsensitive) == 0)
                return &v;
        }
        return nullptr;
    }
};

struct Hive
{
    Key root;
    // Set when part of the file could not be read or understood. The tree then lacks that part,
    // and saving it would erase the part from the file, so saveHive refuses.
    bool damaged = false;
};

struct HiveLocation
{
    QString userOverride;
    QString machineOverride;
};

HiveLocation &locations()
{
    // Built on the first call and shared by hivePath and setHivePath; an empty text means that no
    // override is set.
    static HiveLocation l;
    return l;
}

bool isKnownRoot(HKEY root)
{
    return root == HKEY_CURRENT_USER || root == HKEY_LOCAL_MACHINE;
}

// Key paths stand in the file unquoted, one to a line, so a line break or other control character
// in a name could not be read back. The length counts UTF-16 units, and an empty name passes,
// though splitPath never hands one over.
bool validKeyName(const QString &name)
{
    if (name.size() > MaxKeyNameLength)
        return false;
    for (QChar c : name) {
        if (c.unicode() < 0x20)
            return false;
    }
    return true;
}

// The levels of a key path; std::nullopt when a level cannot be a key name.
std::optional<QStringList> splitPath(const QString &keyPath)
{
    // Empty levels are dropped, so "\A\\B\" gives A and B. An empty path gives an empty list,
    // which stands for the root of the hive and is not an error.
    QStringList levels = keyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    for (const QString &level : levels) {
        if (!validKeyName(level))
            return std::nullopt;
    }
    return levels;
}

// ---- the hive file's text ----

QString quote(const QString &text)
{
    // Two more than the text for the enclosing quotes; escapes may still make the result longer.
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

// Reads a quoted text at pos (which must be at the opening quote) and moves
// pos past the closing quote.
bool unquote(QStringView line, qsizetype &pos, QString &out)
{
    // On failure pos and out may be left partly changed, so callers must drop both.
    if (pos >= line.size() || line[pos] != QLatin1Char('"'))
        return false;
    out.clear();
    for (++pos; pos < line.size(); ++pos) {
        const QChar c = line[pos];
        if (c == QLatin1Char('"')) {
            ++pos;
            return true;
        }
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        if (++pos >= line.size())
            return false;
        switch (line[pos].unicode()) {
        case '\\':
            out += QLatin1Char('\\');
            break;
        case '"':
            out += QLatin1Char('"');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'u': {
            bool ok = false;
            // pos is at the "u" here and the digits are the four characters after it. Adding 4
            // below puts pos on the last digit, and the loop's own step then moves past it.
            const ushort code = line.mid(pos + 1, 4).toUShort(&ok, 16);
            if (!ok || pos + 4 >= line.size())
                return false;
            out += QChar(code);
            pos += 4;
            break;
        }
        default:
            return false;
        }
    }
    // The line ended before a closing quote.
    return false;
}

QString hexBytes(const QByteArray &bytes)
{
    QStringList parts;
    parts.reserve(bytes.size());
    for (char b : bytes)
        parts.append(QStringLiteral("%1").arg(uchar(b), 2, 16, QLatin1Char('0')));
    return parts.join(QLatin1Char(','));
}

std::optional<QByteArray> parseHexBytes(QStringView text)
{
    QByteArray bytes;
    // Nothing after the prefix is a value of zero bytes, which is how hexBytes writes one. An
    // empty part between commas, as in "01,,02", is refused instead.
    if (text.trimmed().isEmpty())
        return bytes;
    for (QStringView part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const uint b = part.trimmed().toUInt(&ok, 16);
        if (!ok || b > 0xFF)
            return std::nullopt;
        bytes.append(char(b));
    }
    return bytes;
}

// Chooses the form that parseValue turns back into the same type and content. A REG_DWORD whose
// data is not four bytes long falls through to hex(N), which keeps its bytes as they are; a dword
// of 10 is written as dword:0000000a.
QString formatValue(const RegValue &v)
{
    if (v.type == REG_SZ)
        return quote(v.text);
    // The quoted text is added after arg() has run, so a "%1" inside the value is not taken for a
    // placeholder.
    if (RegValue::isTextType(v.type))
        return QStringLiteral("str(%1):").arg(v.type) + quote(v.text);
    if (v.type == REG_DWORD && v.data.size() == 4)
        return QStringLiteral("dword:%1").arg(uint32_t(v.toDword()), 8, 16, QLatin1Char('0'));
    if (v.type == REG_BINARY)
        return QStringLiteral("hex:") + hexBytes(v.data);
    return QStringLiteral("hex(%1):").arg(v.type) + hexBytes(v.data);
}

// Reads "(N):" at pos for str(N) and hex(N).
bool parseTypeNumber(QStringView line, qsizetype &pos, uint32_t &type)
{
    if (pos >= line.size() || line[pos] != QLatin1Char('('))
        return false;
    const qsizetype close = line.indexOf(QLatin1Char(')'), pos);
    if (close < 0 || close + 1 >= line.size() || line[close + 1] != QLatin1Char(':'))
        return false;
    bool ok = false;
    type = line.mid(pos + 1, close - pos - 1).toUInt(&ok);
    // Moves past "):" to the first character of the data: in str(2):"x" the bracket closes at 5
    // and the data begins at 7.
    pos = close + 2;
    return ok;
}

// Expects data without blanks around it. Anything left over after a closing quote, or an unknown
// prefix, makes the whole value unreadable.
std::optional<RegValue> parseValue(QStringView data)
{
    RegValue v;
    qsizetype pos = 0;
    if (data.startsWith(QLatin1Char('"'))) {
        v.type = REG_SZ;
        if (!unquote(data, pos, v.text) || !data.mid(pos).trimmed().isEmpty())
            return std::nullopt;
        return v;
    }
    if (data.startsWith(QStringLiteral("str("))) {
        pos = 3;
        // Text types are accepted only as str(N) and the others only as hex(N), so a text value
        // always has its content in text and never in data.
        if (!parseTypeNumber(data, pos, v.type) || !RegValue::isTextType(v.type) ||
            !unquote(data, pos, v.text) || !data.mid(pos).trimmed().isEmpty())
            return std::nullopt;
        return v;
    }
    if (data.startsWith(QStringLiteral("dword:"))) {
        bool ok = false;
        const QStringView digits = data.mid(6).trimmed();
        const uint32_t n = digits.toUInt(&ok, 16);
        // More than eight digits are refused even when the extra ones are leading zeros.
        if (!ok || digits.size() > 8)
            return std::nullopt;
        return RegValue::dword(int32_t(n));
    }
    std::optional<QByteArray> bytes;
    if (data.startsWith(QStringLiteral("hex:"))) {
        v.type = REG_BINARY;
        bytes = parseHexBytes(data.mid(4));
    } else if (data.startsWith(QStringLiteral("hex("))) {
        pos = 3;
        if (!parseTypeNumber(data, pos, v.type) || RegValue::isTextType(v.type))
            return std::nullopt;
        bytes = parseHexBytes(data.mid(pos));
    }
    // Reached with no bytes when no prefix matched or a hex list was malformed.
    if (!bytes)
        return std::nullopt;
    v.data = *bytes;
    return v;
}

// Goes on after a line it cannot read, so the rest of the file stays readable while damaged blocks
// saving. Comment lines are skipped and not kept in the tree, so the next save drops them.
Hive parseHive(const QString &text)
{
    Hive hive;
    Key *current = nullptr;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringView trimmed = QStringView(line).trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')))
            continue;
        // Only the first and last characters are tested, so a key name may itself contain "]". A
        // value line cannot be mistaken for a key line, as it begins with @ or a quote.
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            const std::optional<QStringList> levels =
                splitPath(trimmed.mid(1, trimmed.size() - 2).toString());
            // Cleared before the path is judged: after a bad key line, the values below it must
            // not land in the key before it.
            current = nullptr;
            if (!levels) {
                hive.damaged = true;
                continue;
            }
            // "[]" has no levels and so selects the root. A key line that appears twice selects
            // the same key again, and the values of both are merged.
            current = &hive.root;
            for (const QString &level : *levels)
                current = current->addSubkey(level);
            continue;
        }
        // A value line: @ or a quoted name, "=", the data.
        qsizetype pos = 0;
        QString name;
        if (trimmed.startsWith(QLatin1Char('@'))) {
            pos = 1;
        } else if (!unquote(trimmed, pos, name)) {
            hive.damaged = true;
            continue;
        }
        while (pos < trimmed.size() && trimmed[pos].isSpace())
            ++pos;
        std::optional<RegValue> value;
        if (pos < trimmed.size() && trimmed[pos] == QLatin1Char('='))
            value = parseValue(trimmed.mid(pos + 1).trimmed());
        // A well-formed value with no key above it counts as damage too, since it belongs nowhere.
        if (!value || !current) {
            hive.damaged = true;
            continue;
        }
        // Of two values with the same name the later one wins, but it keeps the place and spelling
        // of the first.
        if (NamedValue *existing = current->value(name))
            existing->value = *value;
        else
            current->values.push_back({name, *value});
    }
    return hive;
}

// Writes each key before its subkeys, in the map's order: [a], [a\x], then [b]. A key without
// values still gets its line, which is all that keeps it in existence. The values of the key
// passed in are not written here; for the root, formatHive does that.
void formatKey(const Key &key, const QString &path, QString &out)
{
    for (const auto &[folded, sub] : key.subkeys) {
        const QString subPath = path.isEmpty() ? sub->name : path + QLatin1Char('\\') + sub->name;
        out += QLatin1Char('[') + subPath + QStringLiteral("]\n");
        for (const NamedValue &v : sub->values) {
            out += (v.name.isEmpty() ? QStringLiteral("@") : quote(v.name)) + QLatin1Char('=') +
                   formatValue(v.value) + QLatin1Char('\n');
        }
        formatKey(*sub, subPath, out);
    }
}

QString formatHive(const Hive &hive)
{
    QString out =
        QStringLiteral("; Registry hive: one [key path] line per key, then its \"name\"=value lines.\n");
    // The root has no name, so "[]" must stand before its values; without it parseHive would have
    // no key for them and would mark the hive damaged.
    if (!hive.root.values.empty()) {
        out += QStringLiteral("[]\n");
        for (const NamedValue &v : hive.root.values) {
            out += (v.name.isEmpty() ? QStringLiteral("@") : quote(v.name)) + QLatin1Char('=') +
                   formatValue(v.value) + QLatin1Char('\n');
        }
    }
    formatKey(hive.root, QString(), out);
    return out;
}

// ---- reading and writing a hive ----

std::optional<Hive> loadHive(HKEY root)
{
    if (!isKnownRoot(root)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return std::nullopt;
    }
    QFile file(hivePath(root));
    // A hive that was never written is empty, not an error; the first save creates the file.
    if (!file.exists())
        return Hive{};
    // The file exists but cannot be opened. Marking the empty tree damaged lets lookups go on as
    // if nothing were stored, yet keeps a later save from replacing the file with that empty tree.
    if (!file.open(QIODevice::ReadOnly)) {
        Hive hive;
        hive.damaged = true;
        return hive;
    }
    return parseHive(QString::fromUtf8(file.readAll()));
}

bool saveHive(HKEY root, const Hive &hive)
{
    if (hive.damaged) {
        SetLastError(ERROR_REGISTRY_CORRUPT);
        return false;
    }
    const QString path = hivePath(root);
    const QString folder = path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
    // Only the user's hive gets its folder created; for the machine hive the folder must already
    // exist. A path without "/" leaves folder empty, and there is nothing to create.
    if (root == HKEY_CURRENT_USER && !folder.isEmpty() && !CreateFolder(folder))
        return false;
    return WriteFileAtomically(path, formatHive(hive).toUtf8());
}

// No levels gives the root itself, so the result is nullptr only when a named level is missing.
Key *findKey(Key &root, const QStringList &levels)
{
    Key *key = &root;
    for (const QString &level : levels) {
        key = key->subkey(level);
        if (!key)
            return nullptr;
    }
    return key;
}

// Loads a hive and finds a key in it; nullptr with the error left when either fails.
struct Lookup
{
    std::optional<Hive> hive;
    std::optional<QStringList> levels;
    // Points into the tree that hive owns, so it must not be used once that Lookup is gone.
    Key *key = nullptr;
};

Lookup lookup(HKEY root, const QString &keyPath)
{
    Lookup l;
    // The path is checked before the hive is loaded, so a bad path reports ERROR_INVALID_PARAMETER
    // without the file being read.
    l.levels = splitPath(keyPath);
    if (!l.levels) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return l;
    }
    l.hive = loadHive(root);
    if (!l.hive)
        return l;
    l.key = findKey(l.hive->root, *l.levels);
    if (!l.key)
        SetLastError(ERROR_FILE_NOT_FOUND);
    return l;
}

} // namespace

RegValue RegValue::string(const QString &text, uint32_t type)
{
    RegValue v;
    // A type that is not text is replaced by REG_SZ, because formatValue writes text only for text
    // types and would lose it otherwise.
    v.type = isTextType(type) ? type : REG_SZ;
    v.text = text;
    return v;
}

RegValue RegValue::dword(int32_t value)
{
    RegValue v;
    v.type = REG_DWORD;
    const uint32_t u = uint32_t(value);
    v.data = QByteArray(4, '\0');
    // Lowest byte first, whatever the processor's own order: 0x12345678 is stored as 78 56 34 12.
    // toDword puts the bytes together in the same order.
    for (int i = 0; i < 4; ++i)
        v.data[i] = char((u >> (8 * i)) & 0xFF);
    return v;
}

RegValue RegValue::binary(const QByteArray &bytes)
{
    RegValue v;
    v.type = REG_BINARY;
    v.data = bytes;
    return v;
}

bool RegValue::isTextType(uint32_t type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

int32_t RegValue::toDword() const
{
    // Also 0 for a value of another type or length, so a caller that must tell this from a stored
    // 0 has to check type and data itself.
    if (type != REG_DWORD || data.size() != 4)
        return 0;
    uint32_t u = 0;
    // The cast to uchar matters: a char of 0x80 or more may be negative, and widening it would set
    // all the higher bits.
    for (int i = 0; i < 4; ++i)
        u |= uint32_t(uchar(data[i])) << (8 * i);
    return int32_t(u);
}

// The override comes first, then the environment variable, then the default place. This is worked
// out anew on each call, so a change takes effect at the next registry call.
QString hivePath(HKEY root)
{
    if (root == HKEY_CURRENT_USER) {
        if (!locations().userOverride.isEmpty())
            return locations().userOverride;
        const QString env = qEnvironmentVariable("ZEL_USER_HIVE");
        if (!env.isEmpty())
            return env;
        return GetSpecialFolderPath(CSIDL_APPDATA) + QStringLiteral("/Pelmo/user.reg");
    }
    if (root == HKEY_LOCAL_MACHINE) {
        if (!locations().machineOverride.isEmpty())
            return locations().machineOverride;
        const QString env = qEnvironmentVariable("ZEL_MACHINE_HIVE");
        if (!env.isEmpty())
            return env;
        return ProgramFolder() + QStringLiteral("machine.reg");
    }
    return {};
}

// An empty path removes the override; a root other than the two known ones is ignored.
void setHivePath(HKEY root, const QString &filePath)
{
    if (root == HKEY_CURRENT_USER)
        locations().userOverride = filePath;
    else if (root == HKEY_LOCAL_MACHINE)
        locations().machineOverride = filePath;
}

bool RegKeyExists(HKEY root, const QString &keyPath)
{
    return lookup(root, keyPath).key != nullptr;
}

bool RegCreateKey(HKEY root, const QString &keyPath)
{
    const std::optional<QStringList> levels = splitPath(keyPath);
    if (!levels) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::optional<Hive> hive = loadHive(root);
    if (!hive)
        return false;
    // An existing key is a success without a write, so this also succeeds on a damaged hive.
    if (findKey(hive->root, *levels))
        return true;
    Key *key = &hive->root;
    for (const QString &level : *levels)
        key = key->addSubkey(level);
    return saveHive(root, *hive);
}

bool RegDeleteKey(HKEY root, const QString &keyPath)
{
    Lookup l = lookup(root, keyPath);
    if (!l.key)
        return false;
    // The root cannot be deleted, nor can a key that still has subkeys; RegDeleteTree is for
    // those. Values do not prevent deletion and go with the key.
    if (l.levels->isEmpty() || !l.key->subkeys.empty()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    QStringList parentLevels = *l.levels;
    const QString name = parentLevels.takeLast();
    // The parent is sure to be found, as lookup has just walked through it to the key. The erase
    // frees the key, so l.key dangles from here on.
    findKey(l.hive->root, parentLevels)->subkeys.erase(name.toCaseFolded());
    return saveHive(root, *l.hive);
}

bool RegDeleteTree(HKEY root, const QString &keyPath)
{
    Lookup l = lookup(root, keyPath);
    if (!l.key)
        return false;
    if (l.levels->isEmpty()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    QStringList parentLevels = *l.levels;
    const QString name = parentLevels.takeLast();
    // Erasing the one map entry destroys the whole branch, since each key owns its subkeys.
    findKey(l.hive->root, parentLevels)->subkeys.erase(name.toCaseFolded());
    return saveHive(root, *l.hive);
}

std::optional<RegValue> RegQueryValue(HKEY root, const QString &keyPath, const QString &valueName)
{
    Lookup l = lookup(root, keyPath);
    if (!l.key)
        return std::nullopt;
    if (const NamedValue *v = l.key->value(valueName))
        return v->value;
    // The same code as for a missing key, so the error alone does not tell which of the two was
    // missing.
    SetLastError(ERROR_FILE_NOT_FOUND);
    return std::nullopt;
}

bool RegSetValue(HKEY root, const QString &keyPath, const QString &valueName, const RegValue &value)
{
    const std::optional<QStringList> levels = splitPath(keyPath);
    if (!levels) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::optional<Hive> hive = loadHive(root);
    if (!hive)
        return false;
    Key *key = &hive->root;
    // Missing keys along the path are created, so callers need not call RegCreateKey first.
    // Nothing reaches the file unless the save below succeeds.
    for (const QString &level : *levels)
        key = key->addSubkey(level);
    if (NamedValue *existing = key->value(valueName))
        existing->value = value;
    else
        key->values.push_back({valueName, value});
    return saveHive(root, *hive);
}

bool RegDeleteValue(HKEY root, const QString &keyPath, const QString &valueName)
{
    Lookup l = lookup(root, keyPath);
    if (!l.key)
        return false;
    auto &values = l.key->values;
    // Searches by hand because erase needs an iterator, which Key::value does not give. A key that
    // loses its last value remains.
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it->name.compare(valueName, Qt::CaseInsensitive) == 0) {
            values.erase(it);
            return saveHive(root, *l.hive);
        }
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
}

// Each call reads the hive again, and index counts subkeys in folded-name order. Deleting key 0
// moves key 1 down to 0, so a loop that deletes as it goes must not also advance the index.
std::optional<QString> RegEnumKey(HKEY root, const QString &keyPath, uint32_t index)
{
    const QStringList names = RegEnumKeys(root, keyPath);
    if (index >= uint32_t(names.size())) {
        // ERROR_NO_MORE_ITEMS is set only when the key is there; otherwise the error that the
        // failed lookup left stands.
        if (RegKeyExists(root, keyPath))
            SetLastError(ERROR_NO_MORE_ITEMS);
        return std::nullopt;
    }
    return names[index];
}

// An empty list means either no subkeys or a failed lookup; RegKeyExists tells them apart.
QStringList RegEnumKeys(HKEY root, const QString &keyPath)
{
    QStringList names;
    Lookup l = lookup(root, keyPath);
    if (l.key) {
        for (const auto &[folded, sub] : l.key->subkeys)
            names.append(sub->name);
    }
    return names;
}

QStringList RegEnumValues(HKEY root, const QString &keyPath)
{
    QStringList names;
    Lookup l = lookup(root, keyPath);
    if (l.key) {
        // The default value appears as an empty name.
        for (const NamedValue &v : l.key->values)
            names.append(v.name);
    }
    return names;
}

} // namespace win32
