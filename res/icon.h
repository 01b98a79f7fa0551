// The application icon: 32 x 32 pixels in 16 colours, kept as XPM text.
#pragma once

extern const char* const* const kAppIconXpm;
