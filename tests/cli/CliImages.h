#pragma once
// The images the korvu-cli tests run on, written by the image writer.
#include "gamedata/RomWriter.h"
#include "view/DocumentView.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

namespace korvu::clitest {

// The demo image, written once per test process.
const std::vector<uint8_t>& DemoImage();

// A small content with known values in room kKnownRoom; the rest empty.
inline constexpr int32_t kKnownRoom = 7;
RomContent KnownContent();

// A content whose 4096 definitions are all named by some room (tiles 0-7 in every combination), so
// saving a new combination finds no room: 16x16 tiles 0-9 exist.
RomContent FullContent();

std::vector<uint8_t> Write(const RomContent& content, bool copierHeader = false);

// A view opened on `bytes` in-process, as korvu-cli opens its file.
std::shared_ptr<DocumentView> OpenSession(const std::vector<uint8_t>& bytes, const std::string& fileName);

// A PNG as korvu-cli wrote it, or a null image.
QImage ReadPng(const QString& path);

} // namespace korvu::clitest
