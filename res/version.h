// The program's version and maker, shared by the About box, the version
// block and the desktop entry. The numbers come from the build (the
// project's version); the texts are fixed here.
#pragma once

#ifndef MORVANE_VERSION_NUMBER
#error "the build defines MORVANE_VERSION_NUMBER (e.g. 2.1.0.0)"
#endif
#ifndef MORVANE_VERSION_TEXT
#error "the build defines MORVANE_VERSION_TEXT (e.g. 2.1)"
#endif

#define MORVANE_COMPANY_NAME "Morvane developers"
#define MORVANE_COPYRIGHT_LINE "Copyright (C) 2026 Morvane developers"

// The Windows resource compiler reads the macros above, not C++.
#ifndef RC_INVOKED
inline constexpr const char kCompanyName[] = MORVANE_COMPANY_NAME;
inline constexpr const char kCopyrightLine[] = MORVANE_COPYRIGHT_LINE;
#endif
