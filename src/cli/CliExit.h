#pragma once
// Exit statuses of korvu-cli.
namespace korvu::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;    // the ROM image or an output file could not be used
inline constexpr int kExitUsage = 2;      // unknown command or option, missing or malformed value
inline constexpr int kExitOutOfSpace = 3; // edit: some cell found no free 32x32 definition

} // namespace korvu::cli
