#include "platform/media/error.h"

#include <iterator>

namespace media {

namespace {

struct KindRow {
    ErrorKind kind;
    ErrorCategory category;
    MCIERROR code;
};

// Every kind has its own code, so that a caller or a test can tell them apart.
constexpr KindRow kinds[] = {
    {ErrorKind::FileNotFound, ErrorCategory::Io, MCIERR_FILE_NOT_FOUND},
    {ErrorKind::FileUnreadable, ErrorCategory::Io, MCIERR_FILE_READ},
    {ErrorKind::NotWave, ErrorCategory::Format, MCIERR_INVALID_FILE},
    {ErrorKind::Malformed, ErrorCategory::Format, MCIERR_MALFORMED_FILE},
    {ErrorKind::UnsupportedEncoding, ErrorCategory::Format, MCIERR_WAVE_OUTPUTSUNSUITABLE},
    {ErrorKind::NoOutput, ErrorCategory::Device, MCIERR_HARDWARE},
    {ErrorKind::ServerWithoutOutput, ErrorCategory::Device, MCIERR_DEVICE_NOT_READY},
    {ErrorKind::OutputBusy, ErrorCategory::Device, MCIERR_WAVE_OUTPUTSINUSE},
    {ErrorKind::UnknownDevice, ErrorCategory::Request, MCIERR_INVALID_DEVICE_ID},
    {ErrorKind::UnknownCommand, ErrorCategory::Request, MCIERR_UNRECOGNIZED_COMMAND},
    {ErrorKind::UnsupportedFlags, ErrorCategory::Request, MCIERR_UNSUPPORTED_FUNCTION},
    {ErrorKind::MissingParameter, ErrorCategory::Request, MCIERR_MISSING_PARAMETER},
    {ErrorKind::NullBlock, ErrorCategory::Request, MCIERR_NULL_PARAMETER_BLOCK},
    {ErrorKind::BadDeviceType, ErrorCategory::Request, MCIERR_INVALID_DEVICE_NAME},
    {ErrorKind::UnknownExtension, ErrorCategory::Request, MCIERR_EXTENSION_NOT_FOUND},
    {ErrorKind::BadTimeFormat, ErrorCategory::Request, MCIERR_BAD_TIME_FORMAT},
    {ErrorKind::OutOfRange, ErrorCategory::Request, MCIERR_OUTOFRANGE},
    {ErrorKind::OutOfMemory, ErrorCategory::Internal, MCIERR_OUT_OF_MEMORY},
    {ErrorKind::Internal, ErrorCategory::Internal, MCIERR_INTERNAL},
};

const KindRow& RowOf(ErrorKind kind) {
    for (const KindRow& row : kinds) {
        if (row.kind == kind) return row;
    }
    return kinds[std::size(kinds) - 1];
}

}  // namespace

ErrorCategory CategoryOf(ErrorKind kind) { return RowOf(kind).category; }

MCIERROR ToMciError(ErrorKind kind) { return RowOf(kind).code; }

}  // namespace media
