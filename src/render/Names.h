#pragma once
// The user's names for what the image format only numbers: object types, door types, and the user's own
// names for room tags and sprites over the built-in ones. They live in a file of the user's
// (DefaultNamesPath: names.json in KORVU's folder of the user's data, ~/.local/share/korvu on Linux),
// empty until the user writes it, read by the editor at start and by korvu-cli. Format, a JSON object:
//
//   {
//     "objectTypes": { "6": "Pot", "$1A": "Torch" },
//     "doorTypes":   { "0": "Open" },
//     "tags":        { "30": "Falls in" },
//     "sprites":     { "0x1A": "Green frog" }
//   }
//
// Each part is optional; a key is a number as every box reads it (97, $61, 0x61) in the part's range
// (object types 0-32767, door types 0-255, tags and sprites 0-255); a value is the name. The file is read
// with Qt's JSON reader, which is why this lies in the lowest level that links Qt: the editor and
// korvu-cli both include it.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>

namespace korvu {

struct Names {
    std::map<int32_t, QString> objectTypes, doorTypes, tags, sprites;

    bool empty() const { return objectTypes.empty() && doorTypes.empty() && tags.empty() && sprites.empty(); }
    // The name of `number` in `part`, or an empty string.
    static QString Of(const std::map<int32_t, QString>& part, int32_t number);
};

// What reading a names file gave: the names it holds, and at most one warning naming the file and what is
// wrong with it (a file that is no JSON object gives no names; entries that are wrong are left out and
// the rest kept).
struct NamesRead {
    Names names;
    QString warning;
};

NamesRead ReadNames(const QByteArray& json, const QString& fileName);
// A file that is not there holds no names and is no error.
NamesRead ReadNamesFile(const QString& path);
// The names as the file holds them, in the format above (numbers in decimal, parts that are empty left
// out).
QByteArray NamesJson(const Names& names);
// names.json in KORVU's folder of the user's data.
QString DefaultNamesPath();

} // namespace korvu
