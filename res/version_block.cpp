// The version block, carried in the program file as data: a section of its
// own that tools read back without running the program (tools/print-version).
// It is text, one "key = value" per line, in the layout of the platform's
// version resource: the fixed part first, then one string table per
// language and code page.
#include "res/version.h"


extern "C" {
// "used" keeps the block although no code reads it.
__attribute__((section(".morvane_version"), used)) const char morvane_version_block[] =
    "[FixedFileInfo]\n"
    "FileVersion = " MORVANE_VERSION_NUMBER "\n"
    "ProductVersion = " MORVANE_VERSION_NUMBER "\n"
    "FileFlags = none\n"
    "FileOS = 32-bit Windows\n"
    "FileType = application\n"
    "[VarFileInfo]\n"
    "Translation = 0x0411, 0x04B0\n"
    "[StringFileInfo 041104B0]\n"
    "CompanyName = " MORVANE_COMPANY_NAME "\n"
    "FileDescription = Morvane\n"
    "FileVersion = " MORVANE_VERSION_TEXT "\n"
    "InternalName = MV\n"
    "LegalCopyright = " MORVANE_COPYRIGHT_LINE "\n"
    "OriginalFilename = MV.EXE\n"
    "ProductName = Morvane\n"
    "ProductVersion = " MORVANE_VERSION_TEXT "\n";
}
