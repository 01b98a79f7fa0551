// The maker's name and copyright line, shared by the About box and the
// version block.
#pragma once

inline constexpr const char kCompanyName[] = "Morvane developers";
inline constexpr const char kCopyrightLine[] = "Copyright (C) 2026 Morvane developers";
