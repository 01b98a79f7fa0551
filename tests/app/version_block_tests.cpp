// The version block, read back from the built program file without running
// it, as tools/print-version reads it.
#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

std::string PrintVersion() {
    const std::string command = std::string(MORVANE_SOURCE_DIR) + "/tools/print-version " + MORVANE_PROGRAM;
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    std::array<char, 512> chunk{};
    while (std::size_t n = fread(chunk.data(), 1, chunk.size(), pipe)) output.append(chunk.data(), n);
    pclose(pipe);
    return output;
}

TEST(VersionBlock, TheProgramFileCarriesTheBlock) {
    EXPECT_EQ(PrintVersion(),
              "[FixedFileInfo]\n"
              "FileVersion = 2.1.0.0\n"
              "ProductVersion = 2.1.0.0\n"
              "FileFlags = none\n"
              "FileOS = 32-bit Windows\n"
              "FileType = application\n"
              "[VarFileInfo]\n"
              "Translation = 0x0411, 0x04B0\n"
              "[StringFileInfo 041104B0]\n"
              "CompanyName = Morvane developers\n"
              "FileDescription = Morvane\n"
              "FileVersion = 2.1\n"
              "InternalName = MV\n"
              "LegalCopyright = Copyright (C) 2026 Morvane developers\n"
              "OriginalFilename = MV.EXE\n"
              "ProductName = Morvane\n"
              "ProductVersion = 2.1\n");
}

}  // namespace
