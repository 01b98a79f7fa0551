// The version block, read back from the built program file without running
// it, as tools/print-version reads it.
#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>

namespace {

std::string PrintVersion() {
    // The paths go to the shell as variables, so that spaces in them stay.
    setenv("PRINT_VERSION_TOOL", MORVANE_SOURCE_DIR "/tools/print-version", 1);
    setenv("PRINT_VERSION_PROGRAM", MORVANE_PROGRAM, 1);
    std::string output;
    FILE* pipe = popen("\"$PRINT_VERSION_TOOL\" \"$PRINT_VERSION_PROGRAM\"", "r");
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
