/*
 * Reads user-given names for numbered things from JSON, and writes them back. The table kParts
 * drives both directions: it ties each top-level key to a map in Names and to the largest number
 * allowed there. ReadNamesFile passes a file's bytes to ReadNames, which keeps the good entries
 * and gathers the bad ones into a single warning. Only input that cannot be read, or is not a JSON
 * object, yields no names at all.
 */
#include "render/Names.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>

namespace korvu {

namespace {

constexpr int32_t kMaxObjectType = 32767; // T is 15 bits
constexpr int32_t kMaxByte = 255;         // door types, tags and sprite numbers are a byte at most
const QString kFileName = QStringLiteral("names.json");
const QString kFolderName = QStringLiteral("korvu");

// One section of the file: its JSON key, the member of Names that holds its entries, and the
// largest number it accepts (the smallest is 0).
struct Part {
    const char* key;
    std::map<int32_t, QString> Names::*names;
    int32_t maximum;
};

// A new map in Names needs a row here: without one, ReadNames reports its key as unknown and
// NamesJson does not write it.
const std::array<Part, 4> kParts = {{{"objectTypes", &Names::objectTypes, kMaxObjectType},
                                     {"doorTypes", &Names::doorTypes, kMaxByte},
                                     {"tags", &Names::tags, kMaxByte},
                                     {"sprites", &Names::sprites, kMaxByte}}};

// A key as the editor's boxes read numbers: decimal, $hex or 0xhex.
std::optional<int32_t> KeyNumber(const QString& key) {
    // "$1F", "0x1F" and "31" all give 31. A minus sign can parse as well, so the caller checks the
    // range.
    const QString trimmed = key.trimmed();
    bool ok = false;
    int32_t value = 0;
    if (trimmed.startsWith(QLatin1Char('$')))
        value = trimmed.mid(1).toInt(&ok, 16);
    else if (trimmed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = trimmed.mid(2).toInt(&ok, 16);
    else
        value = trimmed.toInt(&ok, 10);
    return ok ? std::optional<int32_t>(value) : std::nullopt;
}

} // namespace

// A number without a name gives a null QString, which isEmpty() does not tell from a name stored
// as "".
QString Names::Of(const std::map<int32_t, QString>& part, int32_t number) {
    const auto found = part.find(number);
    return found == part.end() ? QString() : found->second;
}

NamesRead ReadNames(const QByteArray& json, const QString& fileName) {
    NamesRead read;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (document.isNull()) {
        read.warning = QStringLiteral("%1: not a names file (%2 at byte %3); no names are used")
                           .arg(fileName, error.errorString())
                           .arg(error.offset);
        return read;
    }
    if (!document.isObject()) {
        read.warning = QStringLiteral("%1: not a names file (it must be one JSON object); no names are used")
                           .arg(fileName);
        return read;
    }
    const QJsonObject top = document.object();
    QStringList problems;
    // An unknown key is only reported; the known parts are still read below.
    for (const QString& key : top.keys()) {
        const bool known = std::any_of(kParts.begin(), kParts.end(),
                                       [&key](const Part& part) { return key == QLatin1String(part.key); });
        if (!known)
            problems << QStringLiteral("\"%1\" is no part of a names file").arg(key);
    }
    for (const Part& part : kParts) {
        const QString partName = QLatin1String(part.key);
        if (!top.contains(partName))
            continue;
        if (!top.value(partName).isObject()) {
            problems << QStringLiteral("\"%1\" is not an object of numbers and names").arg(partName);
            continue;
        }
        // Two spellings of one number share a slot and the later one wins without a warning: "$10"
        // and "16" both mean 16, and as QJsonObject goes through its keys in sorted order, the
        // name under "16" stays.
        const QJsonObject entries = top.value(partName).toObject();
        for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
            const std::optional<int32_t> number = KeyNumber(entry.key());
            // For a part limited to kMaxByte, "$FF" (255) is taken and "256" is left out.
            if (!number || *number < 0 || *number > part.maximum) {
                problems << QStringLiteral("%1 \"%2\" is not a number 0-%3")
                                .arg(partName, entry.key())
                                .arg(part.maximum);
                continue;
            }
            if (!entry.value().isString()) {
                problems << QStringLiteral("%1 %2: the name is not text").arg(partName, entry.key());
                continue;
            }
            (read.names.*part.names)[*number] = entry.value().toString();
        }
    }
    // A part that is unknown or not an object counts as one entry here, whatever it holds. All
    // three texts go in through one arg call, so a "%1" inside a key is not taken for a place
    // marker.
    if (!problems.isEmpty())
        read.warning = QStringLiteral("%1: %2 left out: %3")
                           .arg(fileName,
                                problems.size() == 1 ? QStringLiteral("1 entry")
                                                     : QStringLiteral("%1 entries").arg(problems.size()),
                                problems.join(QStringLiteral("; ")));
    return read;
}

NamesRead ReadNamesFile(const QString& path) {
    QFile file(path);
    // A file that does not exist is no problem: the result is empty names and no warning, unlike a
    // file that exists but cannot be opened.
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        NamesRead read;
        read.warning =
            QStringLiteral("%1: could not be read (%2); no names are used").arg(path, file.errorString());
        return read;
    }
    return ReadNames(file.readAll(), path);
}

// Numbers are written in decimal, so a key read as "$10" comes back as "16", and entries ReadNames
// left out are not in the output. Empty parts are omitted; with no names at all the result is an
// empty object, which ReadNames accepts.
QByteArray NamesJson(const Names& names) {
    QJsonObject top;
    for (const Part& part : kParts) {
        const std::map<int32_t, QString>& entries = names.*part.names;
        if (entries.empty())
            continue;
        QJsonObject object;
        for (const auto& [number, name] : entries)
            object.insert(QString::number(number), name);
        top.insert(QLatin1String(part.key), object);
    }
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

// GenericDataLocation is shared between applications, hence the folder of our own. This only
// builds the path; it creates neither folder nor file.
QString DefaultNamesPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(kFolderName + QLatin1Char('/') + kFileName);
}

} // namespace korvu
