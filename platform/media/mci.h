// The media control interface: wave files played through the desktop's sound
// output, addressed by device identifiers.
//
// Threads: mciSendCommandA is called from the window thread, one request at a
// time. Decoding and output run on threads of their own; no caller's code ever
// runs on them.
//
// What blocks: MCI_OPEN (the file is checked and the sound output brought up
// if it is not running), MCI_SET, MCI_STOP (the device is silent when it
// returns) and MCI_CLOSE return their final result. MCI_PLAY returns at once
// unless MCI_WAIT is given.
//
// Notices: an MCI_PLAY with MCI_NOTIFY that returns 0 earns exactly one
// MM_MCINOTIFY (wParam = MCI_NOTIFY_*, lParam = device id), posted to the
// window in dwCallback, never delivered inside the request itself:
//   SUCCESSFUL  the whole file has been handed to the sound output, which is
//               one buffer (about 20 ms) short of its last frame: the next
//               file has that long to be queued behind it;
//   FAILURE     the file could not be read to its end;
//   ABORTED     MCI_STOP or MCI_CLOSE came first;
//   SUPERSEDED  another MCI_PLAY with MCI_NOTIFY came first on that device.
// Once posted, no further notice comes for that play; none is posted after
// MCI_STOP or MCI_CLOSE have returned. A notice for a window that no longer
// exists is dropped.
//
// Gapless: all devices share one sound output. A play that follows a finished
// one starts on the output exactly where the previous file ends, even though
// the previous device has been stopped and closed in between; a stop or close
// after the SUCCESSFUL notice lets that file's last frames play out. One file
// plays at a time: a play while another device is still playing fails with
// MCIERR_WAVE_OUTPUTSINUSE. The output closes by itself shortly after the last
// frame has been heard.
//
// Files: RIFF WAVE (also WAVE_FORMAT_EXTENSIBLE), RF64 and Wave64 holding PCM
// of 8, 16, 24 or 32 bits, 32/64-bit float, mu-law, A-law, IMA or MS ADPCM,
// one to eight channels, any rate. Without MCI_OPEN_TYPE only names ending in
// ".wav" are taken. Every failure returns its own code below; 0 is success.
#pragma once

#include "platform/base/types.h"

using MCIDEVICEID = UINT;
using MCIERROR = DWORD;

MCIERROR mciSendCommandA(MCIDEVICEID device, UINT command, DWORD_PTR flags, DWORD_PTR block);

inline constexpr UINT MM_MCINOTIFY = 0x3B9;

// Commands.
inline constexpr UINT MCI_OPEN = 0x0803;
inline constexpr UINT MCI_CLOSE = 0x0804;
inline constexpr UINT MCI_PLAY = 0x0806;
inline constexpr UINT MCI_STOP = 0x0808;
inline constexpr UINT MCI_SET = 0x080D;

// Flags every command understands.
inline constexpr DWORD MCI_NOTIFY = 0x00000001;
inline constexpr DWORD MCI_WAIT = 0x00000002;
// MCI_PLAY.
inline constexpr DWORD MCI_FROM = 0x00000004;
inline constexpr DWORD MCI_TO = 0x00000008;
// MCI_OPEN.
inline constexpr DWORD MCI_OPEN_ELEMENT = 0x00000200;
inline constexpr DWORD MCI_OPEN_ALIAS = 0x00000400;
inline constexpr DWORD MCI_OPEN_TYPE = 0x00002000;
// MCI_SET.
inline constexpr DWORD MCI_SET_TIME_FORMAT = 0x00000400;

// Time formats of MCI_FROM and MCI_TO.
inline constexpr DWORD MCI_FORMAT_MILLISECONDS = 0;
inline constexpr DWORD MCI_FORMAT_SAMPLES = 9;

// Notice codes, the wParam of MM_MCINOTIFY.
inline constexpr WPARAM MCI_NOTIFY_SUCCESSFUL = 0x0001;
inline constexpr WPARAM MCI_NOTIFY_SUPERSEDED = 0x0002;
inline constexpr WPARAM MCI_NOTIFY_ABORTED = 0x0004;
inline constexpr WPARAM MCI_NOTIFY_FAILURE = 0x0008;

// dwCallback is the window the notice goes to (an HWND), for every block.
struct MCI_GENERIC_PARMS {
    DWORD_PTR dwCallback = 0;
};

struct MCI_OPEN_PARMS {
    DWORD_PTR dwCallback = 0;
    MCIDEVICEID wDeviceID = 0;  // written by a successful open
    const char* lpstrDeviceType = nullptr;
    const char* lpstrElementName = nullptr;
    const char* lpstrAlias = nullptr;
};

struct MCI_SET_PARMS {
    DWORD_PTR dwCallback = 0;
    DWORD dwTimeFormat = 0;
    DWORD dwAudio = 0;
};

struct MCI_PLAY_PARMS {
    DWORD_PTR dwCallback = 0;
    DWORD dwFrom = 0;
    DWORD dwTo = 0;
};

// Results.
inline constexpr MCIERROR MCIERR_INVALID_DEVICE_ID = 257;
inline constexpr MCIERROR MCIERR_UNRECOGNIZED_COMMAND = 261;
inline constexpr MCIERROR MCIERR_HARDWARE = 262;              // no sound output
inline constexpr MCIERROR MCIERR_INVALID_DEVICE_NAME = 263;   // a type other than waveaudio
inline constexpr MCIERROR MCIERR_OUT_OF_MEMORY = 264;
inline constexpr MCIERROR MCIERR_CANNOT_LOAD_DRIVER = 266;    // the media module is missing or broken
inline constexpr MCIERROR MCIERR_MISSING_PARAMETER = 273;
inline constexpr MCIERROR MCIERR_UNSUPPORTED_FUNCTION = 274;  // a flag this device lacks
inline constexpr MCIERROR MCIERR_FILE_NOT_FOUND = 275;
inline constexpr MCIERROR MCIERR_DEVICE_NOT_READY = 276;     // a sound server that gives no stream
inline constexpr MCIERROR MCIERR_INTERNAL = 277;
inline constexpr MCIERROR MCIERR_EXTENSION_NOT_FOUND = 281;
inline constexpr MCIERROR MCIERR_OUTOFRANGE = 282;
inline constexpr MCIERROR MCIERR_BAD_TIME_FORMAT = 293;
inline constexpr MCIERROR MCIERR_INVALID_FILE = 296;          // not a wave file
inline constexpr MCIERROR MCIERR_NULL_PARAMETER_BLOCK = 297;
inline constexpr MCIERROR MCIERR_WAVE_OUTPUTSINUSE = 320;
inline constexpr MCIERROR MCIERR_WAVE_OUTPUTSUNSUITABLE = 326;  // an encoding or layout not played
inline constexpr MCIERROR MCIERR_FILE_READ = 348;             // unreadable: rights, I/O, not a file
// The codes of this driver, above the platform's own.
inline constexpr MCIERROR MCIERR_CUSTOM_DRIVER_BASE = 512;
inline constexpr MCIERROR MCIERR_MALFORMED_FILE = MCIERR_CUSTOM_DRIVER_BASE + 1;  // damaged or truncated
