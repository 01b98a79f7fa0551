// The font a dialog template names, and the dialog units it gives. Inside the
// window system only: this header names Qt types.
#pragma once

#include <QFont>

namespace window_system {

// Maps the Japanese desktop fonts the templates name to an installed
// proportional Japanese gothic (fontconfig resolves neither name here).
// Called once when the window system starts.
void InstallFontSubstitutions();

QFont DialogFont(const char* name, int points);

// Pixels per dialog unit, times four across and eight down: the average
// width of the 52 Latin letters of the font, rounded, and the font's height.
struct BaseUnits {
    int x = 0;
    int y = 0;
    int ToPixelsX(int dlu) const { return dlu * x / 4; }
    int ToPixelsY(int dlu) const { return dlu * y / 8; }
};
BaseUnits DialogBaseUnits(const QFont& font);

}  // namespace window_system
