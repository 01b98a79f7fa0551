// The texts the play device and the play queue show.
#pragma once

inline constexpr char kPlayCaption[] = "Play(&P)";
inline constexpr char kStopCaption[] = "Stop(&S)";
inline constexpr char kOpenErrorText[] = "オープンエラー - このプログラムには, 波形出力装置が必要です.";
inline constexpr char kTimeFormatErrorText[] = "タイム設定エラー";
